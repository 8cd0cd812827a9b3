/*
 * Runs the computer's turn on the real battle screen, from the hand-over by SwitchPlayers until
 * the turn is back with the player. The cases write the board with layOut, so they know which word
 * can be spelled, and fix the random source, so they know which powers are used. The turn is then
 * stepped frame by frame in virtual time, and the word row, the health and the recorded moves are
 * read along the way. A second fixture adds the library robots to test a power that repeats a
 * word.
 */
#include "battle/ActionTimer.hpp"
#include "battle/ComputerOpponent.hpp"
#include "battle/battle_fixture.hpp"
#include "content/GameMain.hpp"
#include "content/TileBoard.hpp"
#include "help/HelpEntry.hpp"
#include "platform/runtime.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// The computer's turn on the real screen: a skirmish at the player's first turn whose board
// the case writes, then handed to the computer.
class EnemyTurnTest : public BattleFixture {
protected:
    // Null when the skirmish did not start. The random source is replaced last, so starting the
    // match and clearing its help cards still use the earlier one.
    std::shared_ptr<BattleScreen> playersTurn() {
        auto screen = startStoredSkirmish();
        if (!screen) return nullptr;
        for (int card = 0; card < 10 && HelpSystem::isActive(); ++card) {
            advance(1000);
            HelpSystem::activeCard()->dismissHelp();
        }
        advance(1000);
        // Draws that never pass a power's odds.
        pf::runtime().setRandomSource([] { return 0.99; });
        return screen;
    }
    // The opponent's usable tiles read "Z" but for the word laid out from position 7 on.
    void layOut(BattleScreen& screen, const std::string& word) {
        // With "CAT", positions 7, 8 and 9 read C, A and T and the other usable tiles read Z.
        // Tiles with an owner other than 0 or 1 are skipped, so a letter that falls on one is
        // lost.
        auto board = std::dynamic_pointer_cast<TileBoard>(screen.currentTileboard);
        for (int position = 0; position < TileBoard::TILE_COUNT; ++position) {
            const auto& tile = board->GetTile(position);
            if (!tile || (tile->owner() != 0 && tile->owner() != 1)) continue;
            // Wraps to a huge value below position 7, which is harmless because the position is
            // tested before the index is used.
            const auto index = static_cast<std::size_t>(position - 7);
            const std::string letter =
                position >= 7 && index < word.size() ? word.substr(index, 1) : "Z";
            // The new letter brings its own value but keeps the owner the tile already had.
            board->setLetter(letter, screen.myGame->GetLetterValue(letter),
                             screen.myGame->currentOwners[static_cast<std::size_t>(position)],
                             position, false);
        }
    }
    // Runs frame by frame and notes the virtual time of every change of the word row's length,
    // until the turn is back with the player.
    std::vector<std::pair<std::size_t, double>> watchSpelling(BattleScreen& screen) {
        // For "CAT" the list reads 1, 2, 3 and then 0 when the word is fired. A word replaced by
        // another of the same length leaves no entry. After 600 frames the watch gives up, so
        // callers check the size of the list first.
        std::vector<std::pair<std::size_t, double>> changes;
        std::size_t length = screen.currentWord.size();
        for (int frame = 0; frame < 600 && !screen.currentTurn(); ++frame) {
            runFrames(1);
            if (screen.currentWord.size() == length) continue;
            length = screen.currentWord.size();
            changes.emplace_back(length, pf::runtime().now());
        }
        return changes;
    }
    // In milliseconds. Changes are noticed at the end of a frame of about 17 ms, so a measured gap
    // can be off by a frame or two.
    static constexpr double FRAME_SLACK = 40;
};

TEST_F(EnemyTurnTest, AThreeLetterWordIsSpelledLetterByLetterAndFiredASecondAfterItsLast) {
    auto screen = playersTurn();
    ASSERT_NE(screen, nullptr);
    // Lowered so that a word as short and cheap as CAT qualifies.
    screen->enemyMinLength = 3;
    screen->enemyMinScore = 0;
    layOut(*screen, "CAT");
    const auto health = screen->playerCharacter->curHealth;
    screen->SwitchPlayers();
    EXPECT_EQ(screen->actionTimer().armedStep(), "startEnemyTurn");
    EXPECT_EQ(screen->actionTimer().delay(), ComputerOpponent::DEFAULT_BUILD_DELAY)
        << "without a word the computer's turn opens after the word-build delay";
    const auto changes = watchSpelling(*screen);
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[2].first, 3u);
    // 333 is a second shared by three letters; the four letters of GOAT further down come every
    // 250.
    EXPECT_NEAR(changes[1].second - changes[0].second, 333, FRAME_SLACK);
    EXPECT_NEAR(changes[2].second - changes[1].second, 333, FRAME_SLACK);
    EXPECT_EQ(changes[3].first, 0u) << "fired";
    EXPECT_NEAR(changes[3].second - changes[2].second, 1000, FRAME_SLACK);
    EXPECT_LT(screen->playerCharacter->curHealth, health);
    EXPECT_TRUE(screen->currentTurn());
}

TEST_F(EnemyTurnTest, AWordThePlayersDictionaryRefusesIsDroppedAndTheTurnEndsWithAReload) {
    auto screen = playersTurn();
    ASSERT_NE(screen, nullptr);
    layOut(*screen, "GOAT");
    const auto health = screen->playerCharacter->curHealth;
    screen->SwitchPlayers();
    // Only the opponent's own dictionary would hold it.
    auto& computer = screen->computerOpponent();
    // Overwrites the computer's choice while the build delay still runs, so the turn opens with
    // this word already picked.
    computer.aiWordChosen = "GOAT";
    computer.enemyAttackWord = "GOAT";
    const auto changes = watchSpelling(*screen);
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[3].first, 4u);
    EXPECT_NEAR(changes[3].second - changes[2].second, 250, FRAME_SLACK);
    EXPECT_TRUE(screen->currentTurn()) << "the reload handed the turn back";
    // Unchanged health shows that the word was spelled out but not fired.
    EXPECT_EQ(screen->playerCharacter->curHealth, health);
    EXPECT_TRUE(computer.aiWordChosen.empty());
}

TEST_F(EnemyTurnTest, ThePauseMenuHoldsTheSpellingUntilItCloses) {
    auto screen = playersTurn();
    ASSERT_NE(screen, nullptr);
    screen->enemyMinLength = 3;
    screen->enemyMinScore = 0;
    layOut(*screen, "CAT");
    screen->SwitchPlayers();
    // Stops on the first letter, so the menu opens in the middle of the word.
    for (int frame = 0; frame < 300 && screen->currentWord.empty(); ++frame)
        runFrames(1);
    ASSERT_EQ(screen->currentWord, "C");
    screen->addChild(screen->currentPauseMenu);
    // Without the hold, the two missing letters and the firing would need about 333 + 333 + 1000
    // ms, well within this wait.
    advance(3000);
    EXPECT_EQ(screen->currentWord, "C");
    EXPECT_FALSE(screen->currentTurn());
    screen->removeChild(screen->currentPauseMenu.get());
    // Less than one 333 ms letter gap: the A shows that the wait did not start over, and the T
    // cannot have followed yet.
    advance(150);
    EXPECT_EQ(screen->currentWord, "CA") << "on the next tick after it closed";
}

// Duruvu's own robot as the opponent, whose Gemini Cannon fires its last word again.
class GeminiCannonTest : public EnemyTurnTest {
protected:
    // Set in the constructor because googletest runs SetUp only after it, so the flag is in place
    // by then.
    GeminiCannonTest() { withLibraryRobots = true; }
    // Runs frame by frame, closing help cards as the player would, until done or 20 s passed.
    template <class Done> void runUntil(Done done) {
        // Running out of frames is not reported, so callers assert the condition themselves
        // afterwards.
        for (int frame = 0; frame < 1200 && !done(); ++frame) {
            runFrames(1);
            if (HelpSystem::isActive()) HelpSystem::activeCard()->dismissHelp();
        }
    }
};

TEST_F(GeminiCannonTest, TheComputersPowerFiresItsLastWordAgainInsteadOfTheWordItChose) {
    auto screen = startStoredSkirmish("mel", "duruvu");
    ASSERT_NE(screen, nullptr);
    for (int card = 0; card < 10 && HelpSystem::isActive(); ++card) {
        advance(1000);
        HelpSystem::activeCard()->dismissHelp();
    }
    advance(1000);
    // The odds: only the Gemini Cannon, and only once the computer has a word to fire again.
    pf::runtime().setRandomSource([] { return 0.5; });
    Character& duruvu = *screen->enemyCharacter;
    ASSERT_EQ(duruvu.getAbilityByIndex(0)->powerName, "Gemini Cannon");
    for (int index : {0, 1, 2})
        duruvu.getAbilityByIndex(index)->aiOdds = 0;
    screen->enemyMinLength = 3;
    screen->enemyMinScore = 0;
    layOut(*screen, "CAT");
    screen->SwitchPlayers();
    runUntil([&] { return screen->currentTurn(); });
    const auto& moves = screen->gameData->gameMoves;
    ASSERT_EQ(moves.size(), 1u);
    // A copy, since the move list grows during the rest of the test.
    const TurnData first = moves.back();
    ASSERT_EQ(first.action, "A");

    // Full energy makes the power affordable, and the drop checked below shows that it was paid
    // for.
    duruvu.getAbilityByIndex(0)->aiOdds = 1;
    duruvu.curEnergy = duruvu.maxEnergy;
    const double health = screen->playerCharacter->curHealth;
    // The board now offers another word, so CAT in the row can only come from the power.
    layOut(*screen, "DOG");
    screen->SwitchPlayers();
    // Stops as soon as the power is recorded, while the word still waits in the row; the firing
    // follows as a third move.
    runUntil([&] { return moves.size() >= 2; });
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves.back().action, "0") << "the power is recorded";
    EXPECT_EQ(screen->currentWord, "CAT") << "its last word stands in the row";
    EXPECT_LT(duruvu.curEnergy, duruvu.maxEnergy);
    runFrames(2);
    auto* band = dynamic_cast<pf::Sprite*>(screen->wordChargeEffect.get());
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->graphics().empty()) << "the row glows while the word waits to fire";

    runUntil([&] { return screen->currentTurn(); });
    ASSERT_TRUE(screen->currentTurn());
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves.back().action, "A");
    EXPECT_EQ(moves.back().actionData, first.actionData) << "the tiles of the last word";
    EXPECT_LT(screen->playerCharacter->curHealth, health);
}

} // namespace
} // namespace vz::test
