#pragma once

#include "art/TimelineClip.hpp"

#include <string>

namespace vz {

// The word-check window (library clip wordQueryWindow): it shows the word being spelled, and its
// two buttons tell the data server whether that word should count as a word. An answer empties
// the window and hides it.
class WordQuery : public art::TimelineClip {
public:
    // The roll-over glow of both buttons.
    static constexpr std::uint32_t GLOW_COLOUR = 0xFFFFFF;
    static constexpr double GLOW_STRENGTH = 100;
    static constexpr int GLOW_SIZE = 3;

    WordQuery();

    // Shows the word in upper case.
    void updateQueryWord(const std::string& word);
    void toggleQueryWindow();

private:
    void answer(bool isWord);
    std::string shownWord() const;
};

} // namespace vz
