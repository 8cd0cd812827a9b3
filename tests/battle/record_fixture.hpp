/*
 * Lets a test store a skirmish record as text, start the match from the main menu, charge its
 * powers and leave it through the pause menu. The text under the skirmish key links two starts:
 * what the first match saves there is what the second resumes. A match has to be quit before the
 * next is started, since each start begins at the main menu.
 */
#pragma once

#include "battle/ActionTimer.hpp"
#include "battle/MatchRecorder.hpp"
#include "battle/PowerButton.hpp"
#include "battle/Replay.hpp"
#include "battle_fixture.hpp"
#include "help/HelpEntry.hpp"

#include <cmath>

namespace vz::test {

// A skirmish of vadodo against vivi in the foundry, started from a stored record.
class RecordFixture : public BattleFixture {
protected:
    void storeSkirmish(const std::string& text) { store(GameData::SKIRMISH_KEY, text); }
    GameData skirmishHeader() {
        GameData record;
        record.startingPlayer = "vadodo";
        record.secondPlayer = "vivi";
        record.stageID = "foundry";
        record.gameID = 7;
        return record;
    }
    // A value that is not text reads as an empty string, so a dropped record can be compared like
    // any other.
    std::string stored() {
        const pf::Value value = Startup::CURRENT_DATA->loadData(GameData::SKIRMISH_KEY);
        return value.isString() ? value.asString() : std::string();
    }
    // Returns null if no screen came up or if 400 rounds of 3 frames passed without a turn
    // beginning. Dialogs met on the way are tapped away.
    std::shared_ptr<BattleScreen> startSkirmish() {
        begins.entries.clear();
        tapPart(*root->mainMenu(), "skirmishButton");
        auto screen = awaitScreen();
        if (!screen) return nullptr;
        for (int step = 0; step < 400 && begins.entries.empty(); ++step) {
            runFrames(3);
            if (screen->currentDialog && screen->currentDialog->parent()) {
                if (auto area = screen->currentDialog->getChildByName("clickArea")) tap(*area);
            }
        }
        dismissHelp();
        advance(1500);
        return begins.entries.empty() ? nullptr : screen;
    }
    // A failed ASSERT leaves only this helper, not the calling test. The caller's pointer still
    // keeps the old screen alive afterwards.
    void saveAndQuit(const std::shared_ptr<BattleScreen>& screen) {
        dismissHelp();
        advance(1000);
        tap(*screen->pauseButton);
        auto menu = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(screen->currentPauseMenu);
        ASSERT_NE(menu, nullptr);
        tapPart(*menu, "backToMainMenuButton");
        advance(2500);
        ASSERT_EQ(BattleScreen::CURRENT_GAME, nullptr);
    }
    // Another card may follow the one dismissed, hence the loop; ten rounds bound it.
    void dismissHelp() {
        for (int card = 0; card < 10 && HelpSystem::isActive(); ++card) {
            advance(1000);
            HelpSystem::activeCard()->dismissHelp();
        }
    }
    // Energy as the readouts hand it to the player's buttons.
    void giveEnergy(BattleScreen& screen, double amount) {
        screen.playerCharacter->adjustEnergy(amount);
        for (const auto& widget : {screen.playerPower1, screen.playerPower2, screen.playerPower3}) {
            std::dynamic_pointer_cast<PowerButton>(widget)->setNewEnergyLevel(
                screen.playerCharacter->curEnergy);
        }
        // Gives the buttons time to light up, which can itself raise a help card.
        runFrames(30);
        dismissHelp();
    }
    // A tile tagged n with the letter a gives "na,", or "na_," when vacant. Order counts, so two
    // differing tiles that swap places change the text.
    static std::string tags(const BattleScreen& screen) {
        std::string all;
        auto board = std::dynamic_pointer_cast<TileBoard>(screen.currentTileboard);
        for (const auto& tile : board->tileArray())
            all += tile->tag + tile->currentLetter + (tile->isVacant ? "_" : "") + ",";
        return all;
    }
};

} // namespace vz::test
