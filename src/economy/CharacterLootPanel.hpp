#pragma once

#include "art/TimelineClip.hpp"

#include <memory>
#include <string>

namespace vz {

class Character;

// The three upgrade slots of the character chosen on the champion select, which gives it (the art
// characterLootPanel, upgradeIcon0 to 2), shown as copies of the equipped tiles. A tap opens
// UPGRADES for that character, or says why it cannot.
class CharacterLootPanel : public art::TimelineClip {
public:
    static inline const std::string NEED_LOGIN =
        "Upgrades are only available when you are logged in to Vocabrazor.\n\nTo create your "
        "free Vocabrazor account, return to the main menu and select the \"Log In\" button in "
        "the lower right.";
    // The panel on stage, or none.
    static inline std::weak_ptr<CharacterLootPanel> activeCharacterLootPanel;
    static void resetShared();

    CharacterLootPanel();

    // The character whose slots are shown; none hides the panel at its next update.
    void setCharacter(std::shared_ptr<Character> character);
    // Shows the character's equipped tiles, or hides the panel when it has none.
    void updateLootIcons();

private:
    void eventAddedToStage();
    void eventRemovedFromStage();
    void eventTap();

    std::shared_ptr<Character> character_;
};

} // namespace vz
