#pragma once

#include "content/GameDictionary.hpp"
#include "platform/event_dispatcher.hpp"
#include "platform/timer.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// The word engine of one match: both sides' dictionaries, the starting tile layout, word tests,
// letters and scores, and the word finder of the computer opponent, which works in 10 ms slices
// and then raises WORDS_FOUND.
class GameMain : public platform::EventDispatcher {
public:
    static inline const std::string WORDS_FOUND = "WORDS_FOUND";
    static inline const std::string DICTIONARY_FOLDER = "dict/";
    static inline const std::string DEFAULT_DICTIONARY = "dictionary.dat";
    static inline const std::string DEFAULT_LAYOUT =
        "-1,1,1,1,1,-1, -1,0,0,0,0,-1, -1,0,0,0,0,-1, -1,0,0,0,0,-1, -1,0,0,0,0,-1, "
        "-1,2,2,2,2,-1";
    static constexpr std::size_t BOARD_SIZE = 36;
    static constexpr std::size_t MAX_PREFIXES = 100;
    static constexpr int MAX_STEPS_PER_PREFIX = 500;
    static constexpr double SLICE_MS = 10;
    // Stands for a letter already taken, and for a visit past a prefix's step limit.
    static constexpr char TAKEN = '!';

    explicit GameMain(const std::string& playerFile = DEFAULT_DICTIONARY,
                      const std::string& opponentFile = DEFAULT_DICTIONARY,
                      const std::string& layout = DEFAULT_LAYOUT);

    // Failed as soon as either dictionary failed (or was dropped by cleanup).
    LoadStatus IsLoaded() const;
    std::string GetRandomLetter() const;
    std::int32_t GetLetterValue(const std::string& letter) const;
    bool TestWord(const std::string& word) const;

    // Starts listing the words that the letters (upper case, in board order) can spell in the
    // dictionary, all beginning with requiredFirst when it is not empty, and returns at once.
    // WORDS_FOUND follows on a later tick. A search still running is abandoned.
    void FindAllWords(const std::string& letters, std::shared_ptr<GameDictionary> dictionary,
                      const std::string& requiredFirst = "");

    // Letter values times the multiplier of each position (the last one beyond the list; none
    // counts as 1), the running total truncated toward zero after each letter.
    static std::int32_t CalculateScore(const std::string& word,
                                       const std::vector<double>& multipliers);

    // Drops the dictionaries and the layout; the dictionaries stay cached for later matches.
    void cleanup();

    std::shared_ptr<GameDictionary> myDictionary;
    std::shared_ptr<GameDictionary> enemyDictionary;
    // One tile tag per board position, row by row.
    std::vector<std::string> currentOwners;
    // The words of the last search, prefix by prefix, with "!" where a prefix was cut.
    std::vector<std::string> foundWords;

private:
    void onSearchTick();
    void searchPrefix(std::string& prefix, std::string& remaining,
                      const std::optional<WordNode>& node, bool isWord);

    std::string letters_;
    std::string requiredFirst_;
    std::shared_ptr<GameDictionary> dictionary_;
    std::vector<std::string> prefixes_;
    int steps_ = 0;
    platform::Timer timer_{SLICE_MS};
};

} // namespace vz
