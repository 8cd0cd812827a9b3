/*
 * Plays stored skirmishes to an end and checks what that end leaves behind: the outcome, the end
 * panel, the saved data and the level of the next skirmish. The level rule is first checked alone
 * on bare characters. The other cases start from playSkirmish, then finish by a win, by the clock
 * running out or by quitting. Two event logs tell the endings apart: a finished match is heard on
 * the root, a return to the menu on the battle screen.
 */
#include "battle/TurnTimer.hpp"
#include "battle/battle_fixture.hpp"
#include "content/Achievement.hpp"
#include "effects/MatchScreens.hpp"
#include "help/HelpEntry.hpp"
#include "platform/text_field.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

std::unique_ptr<Character> side(double health, double maxHealth) {
    auto c = std::make_unique<Character>();
    c->maxHealth = maxHealth;
    c->curHealth = health;
    return c;
}

// The expected values fit a step of 0.2 times a health share. A win with 25 of 100 left adds 0.2 *
// 0.25 = 0.05; a forfeit against 50 of 100 takes 0.2 * 0.5 = 0.1, whatever the player's own 80.
// The floor is 0.2, so 0.25 - 0.2 is held there.
TEST(SkirmishLevelTest, RisesByThePlayersShareFallsByTheOpponentsAndNeverBelowAFifth) {
    struct Case {
        double level;
        bool forfeited;
        double player, opponent, expected;
    };
    for (const Case& c : {Case{1.0, false, 25, 0, 1.05},  // won at a quarter of its health
                          Case{0.3, false, 0, 100, 0.2},  // lost to a full opponent: 0.1 held
                          Case{1.0, true, 80, 50, 0.9},   // forfeit against half health
                          Case{0.25, true, 80, 100, 0.2}, // forfeit, held at the floor
                          Case{1.0, false, 50, 40, 1.0}}) // nobody at 0: no change
    {
        EXPECT_NEAR(BattleScreen::nextSkirmishLevel(c.level, c.forfeited, *side(c.player, 100),
                                                    *side(c.opponent, 100)),
                    c.expected, 1e-9)
            << c.level << (c.forfeited ? " forfeit" : "");
    }
}

// A stored skirmish of mel against vivi, played to the player's first turn.
class EndMatchTest : public BattleFixture {
protected:
    // Null means the stored skirmish did not start, so callers assert on the result before using
    // it. The logs are hooked once the help cards are gone, ahead of whatever ending the test
    // triggers.
    std::shared_ptr<BattleScreen> playSkirmish() {
        auto screen = startStoredSkirmish();
        if (!screen) return nullptr;
        // The bound of 10 keeps a card that stays active from hanging the test.
        for (int card = 0; card < 10 && HelpSystem::isActive(); ++card) {
            advance(1000);
            HelpSystem::activeCard()->dismissHelp();
        }
        advance(1000);
        ends.listen(*root, BattleScreen::END_GAME_SCREEN);
        leaves.listen(*screen, BattleScreen::RETURN_TO_MENU);
        return screen;
    }
    // Taps through a closing dialogue until the end panel waits on its continue button.
    void awaitPanel(const std::shared_ptr<BattleScreen>& screen) {
        // The panel is picked up once, before the waiting starts, so call this after the match has
        // its outcome.
        auto panel = screen->activeEndMatchScreen;
        for (int frame = 0; frame < 1200; ++frame) {
            runFrames(1);
            if (panel->parent() && panel->currentFrame() >= EndMatchScreen::HOLD_FRAME) return;
            // Taps on frames 29, 59 and so on, which leaves the dialogue half a second to react
            // between taps.
            if (frame % 30 == 29 && screen->currentDialog && screen->currentDialog->parent()) {
                if (auto area = screen->currentDialog->getChildByName("clickArea")) tap(*area);
            }
        }
        // FAIL returns from this helper alone; the calling test carries on after it.
        FAIL() << "the end panel never came";
    }
    std::string panelText(const BattleScreen& screen) {
        auto texts = screen.activeEndMatchScreen->child<pf::DisplayObjectContainer>("endGameText");
        return texts ? texts->child<pf::TextField>("displayText")->text() : "";
    }
    // The cast pointer dies on return, so the reference is good only while the screen still owns
    // its timer.
    TurnTimer& clock(const BattleScreen& screen) {
        return *std::dynamic_pointer_cast<TurnTimer>(screen.currentTurnTimer);
    }
    EventLog ends, leaves;
};

TEST_F(EndMatchTest, AWonSkirmishRaisesItsLevelAndHandsBackOnceThroughTheEndPanel) {
    auto screen = playSkirmish();
    ASSERT_NE(screen, nullptr);
    Startup::SKIRMISH_DIFFICULTY = 1.0;
    // A quarter of the health left is worth 0.2 * 0.25 = 0.05, which gives the 1.05 checked below.
    screen->playerCharacter->setCurHealth(screen->playerCharacter->maxHealth / 4);
    screen->enemyCharacter->setCurHealth(0);
    screen->endgameState("victory");
    screen->endgameState("defeat");
    EXPECT_EQ(screen->outcome(), "victory") << "the first outcome stands";
    EXPECT_EQ(panelText(*screen), "VICTORY");
    EXPECT_TRUE(clock(*screen).hasExpired());
    EXPECT_EQ(robot(screen->playerMecha)->playerState, "victory");
    awaitPanel(screen);
    EXPECT_EQ(screen->enemyCharacter->curHealth, 0);

    tapPart(*screen->activeEndMatchScreen, "continueButton");
    for (int frame = 0; frame < 10; ++frame) {
        runFrames(1);
        TransitionAnimation::addTransition(); // other screen changes asked while it covers
    }
    advance(3000);
    // One entry, although ten more transitions were requested while the first was running.
    EXPECT_EQ(ends.entries.size(), 1u);
    EXPECT_TRUE(leaves.entries.empty());
    EXPECT_NEAR(Startup::SKIRMISH_DIFFICULTY, 1.05, 1e-9);
    EXPECT_NEAR(Startup::CURRENT_DATA->loadData("skirmishDifficulty").asNumber(0), 1.05, 1e-9);
    EXPECT_NEAR(
        Startup::CURRENT_DATA->loadData(Achievement::TRACKING_PREFIX + "qmRating").asNumber(0),
        1.05, 1e-9);
    EXPECT_TRUE(Startup::CURRENT_DATA->loadData("LOCAL_CURRENT_DATA_SKIRMISH").isNull());
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr);
}

TEST_F(EndMatchTest, TheClockRunningOutOnThePlayersTurnForfeitsAndTheLevelIsNotStored) {
    auto screen = playSkirmish();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->currentTurn());
    Startup::SKIRMISH_DIFFICULTY = 1.0;
    // Saving a known 1.0 lets the last check tell the saved level from the live one, which drops
    // to 0.9.
    store("skirmishDifficulty", 1.0);
    screen->enemyCharacter->setCurHealth(screen->enemyCharacter->maxHealth / 2);
    clock(*screen).setTurnTimerByAmount(2);
    // Half a second more than the clock has left, so it runs out while the turn is still the
    // player's.
    advance(2500);
    EXPECT_EQ(screen->outcome(), "defeat");
    EXPECT_TRUE(screen->isForfeit());
    EXPECT_EQ(screen->playerCharacter->curHealth, 0);
    EXPECT_EQ(panelText(*screen), "DEFEAT");
    EXPECT_EQ(robot(screen->playerMecha)->played.back(), "die");
    auto reading = [&](const char* field) {
        return clock(*screen).child<pf::TextField>(field)->text();
    };
    EXPECT_EQ(reading("timerLeft") + reading("timerSeparator") + reading("timerRight"), "00.00");
    EXPECT_TRUE(clock(*screen).visible()) << "the ended match keeps its reading";
    EXPECT_EQ(TurnTimer::storedSeconds(), -1);

    awaitPanel(screen);
    tapPart(*screen->activeEndMatchScreen, "continueButton");
    advance(3000);
    EXPECT_EQ(ends.entries.size(), 1u);
    EXPECT_NEAR(Startup::SKIRMISH_DIFFICULTY, 0.9, 1e-9);
    EXPECT_NEAR(Startup::CURRENT_DATA->loadData("skirmishDifficulty").asNumber(0), 1.0, 1e-9);
}

TEST_F(EndMatchTest, SaveAndQuitStopsTheClockSoTheSavedMatchNeverForfeits) {
    auto screen = playSkirmish();
    ASSERT_NE(screen, nullptr);
    clock(*screen).setTurnTimerByAmount(1);
    tap(*screen->pauseButton);
    auto menu = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(screen->currentPauseMenu);
    ASSERT_NE(menu, nullptr);
    tapPart(*menu, "backToMainMenuButton");
    for (int frame = 0; frame < 10; ++frame) {
        runFrames(1);
        TransitionAnimation::addTransition();
    }
    // Three times what the clock had left: a timer still running would have set an outcome by now.
    advance(3000);
    EXPECT_EQ(screen->outcome(), "");
    EXPECT_EQ(leaves.entries.size(), 1u);
    EXPECT_TRUE(screen->hasBeenEnded);
    EXPECT_TRUE(ends.entries.empty());
    EXPECT_EQ(root->mainMenu()->parent(), root.get());
}

} // namespace
} // namespace vz::test
