#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace vz {

// The cursor of the replay of recorded moves: the positions of the shown word still to spell,
// the board's letters to set at the next step, and the waits between the shown steps.
class Replay {
public:
    // After a shown power, the next step; after a word's step, its first letter.
    static constexpr double POWER_STEP_DELAY = 1500;
    static constexpr double FIRST_LETTER_DELAY = 2500;
    // The wait before a replayed last word is fired.
    static constexpr double LAST_WORD_SUBMIT_DELAY = 3000;
    // The wait before a shown word is fired, after its last letter.
    static double submitDelay(std::size_t letters);

    // A shown word's positions, joined by ","; a piece that is not a position is dropped.
    void beginWord(const std::string& positions);
    // The next position to spell, or none when the word is spelled.
    std::optional<std::int32_t> nextTile();

    // The letters after the move being shown, set on the board at the next step; empty for none.
    std::string newLetters;

private:
    std::deque<std::int32_t> tiles_;
};

} // namespace vz
