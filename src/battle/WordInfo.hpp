#pragma once

#include "ui/ButtonClass.hpp"

#include <memory>
#include <string>

namespace vz {

// One entry of the end panel's list of fired words (library clip wordSummaryButton): the word
// and its damage, in the player's look on frame 1 or the opponent's on frame "red". Filling it
// reports the word to the data server once; a tap opens the word's definition page.
class WordInfo : public ButtonClass {
public:
    // While set, entries send no word record: the words a stored record applies again, and those
    // shown before the player's first tap to fire.
    static inline bool DISABLE_SEND_DATA = false;
    static void resetShared();

    WordInfo();

    // colourLabel ("blue" or "red") chooses nothing by itself: the side (1 the player's word,
    // 0 the opponent's) chooses the look.
    void setValues(const std::string& colourLabel, const std::string& word,
                   const std::string& score, int side, const std::string& spellerId,
                   const std::string& targetId);

    const std::string& word() const { return word_; }
    void setWord(const std::string& value);
    const std::string& score() const { return score_; }
    void setScore(const std::string& value);
    const std::string& player() const { return player_; }
    void setPlayer(const std::string& value) { player_ = value; }
    const std::string& workingHash() const { return workingHash_; }
    void setWorkingHash(const std::string& value) { workingHash_ = value; }

private:
    void eventAddedToDisplay();
    void eventClicked();
    void showText(const std::string& field, const std::string& text);

    std::string word_, score_, player_, workingHash_;
};

} // namespace vz
