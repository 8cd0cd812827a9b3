/*
 * Measures when a replayed word is spelled and fired, and checks the rule for the wait before the
 * shot. The first test swaps a live skirmish's moves for a single word, switches it to replay and
 * advances the clock by the millisecond, noting when each effect first appears. The second asks
 * the replay class directly, with no battle around it.
 */
#include "record_fixture.hpp"

namespace vz::test {
namespace {

using ReplayTest = RecordFixture;

// A shown 4-letter word: its step, the first letter 2500 ms later, one letter every 400 ms, and
// the shot 400 + 2000 ms after the last letter. The word is not in the local dictionary and
// still fires.
TEST_F(ReplayTest, AShownWordIsSpelledAndFiredOnTheReplaysClock) {
    storeSkirmish(skirmishHeader().serialize());
    auto screen = startSkirmish();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->currentTurn());
    auto board = std::dynamic_pointer_cast<TileBoard>(screen->currentTileboard);
    std::vector<int> positions;
    // Takes the first four tiles that have an owner and are not vacant. The count matters, as the
    // word's length sets the wait before the shot.
    for (const auto& tile : board->tileArray()) {
        if (tile->owner() >= 0 && !tile->isVacant && positions.size() < 4) {
            positions.push_back(tile->currentPosition);
        }
    }
    ASSERT_EQ(positions.size(), 4u);
    TurnData word;
    word.action = "A";
    for (int p : positions)
        word.actionData += (word.actionData.empty() ? "" : ",") + std::to_string(p);
    word.newLetters = board->GetAllLetters({0, 1, 2}, true, true);
    screen->gameData->gameMoves = {word};
    screen->replayMode = true;
    // -1 lies before the first move, so the first step lands on index 0, the word.
    screen->currentReplayIndex = -1;
    const double health = screen->enemyCharacter->curHealth;
    auto row = std::dynamic_pointer_cast<WordBoard>(screen->currentWordboard);

    screen->setTimerAction("stepThroughReplay", 1);
    // The clock runs in 1 ms slices; each event is stamped when first seen.
    double now = 0, step = -1, fired = -1;
    std::vector<double> letters;
    // -1 means not seen yet. From the step to the shot should take about 2500 + 3 * 400 + 2400 =
    // 6100 ms, well inside the 10000 allowed.
    while (now < 10000 && fired < 0) {
        advance(1);
        now += 1;
        if (step < 0 && screen->actionTimer().armedStep() == "replayClicks") step = now;
        // Notes at most one letter per slice, which is enough for letters that come 400 ms apart.
        if (row->length() > static_cast<std::int32_t>(letters.size())) letters.push_back(now);
        // The shot is recognised by its effect, the enemy's first loss of health.
        if (screen->enemyCharacter->curHealth < health) fired = now;
    }
    ASSERT_GE(step, 0);
    ASSERT_EQ(letters.size(), 4u);
    ASSERT_GE(fired, 0) << "the word is fired though the dictionary lacks it";
    const double frame = 40;
    EXPECT_NEAR(letters[0] - step, 2500, frame);
    for (std::size_t i = 1; i < letters.size(); ++i)
        EXPECT_NEAR(letters[i] - letters[i - 1], 400, frame) << i;
    EXPECT_NEAR(fired - letters[3], 400 + 2000, frame);
    EXPECT_TRUE(screen->gameData->gameMoves.size() == 1u) << "a shown word is not recorded";
}

TEST(ReplayDelayTest, TheShotWaitsByTheWordsLength) {
    struct Case {
        std::size_t letters;
        double wait;
    };
    for (const Case& c : std::vector<Case>{{2, 1000}, {3, 1000}, {4, 2000}, {5, 3000}, {9, 3000}}) {
        EXPECT_DOUBLE_EQ(Replay::submitDelay(c.letters), c.wait) << c.letters;
    }
    EXPECT_DOUBLE_EQ(Replay::LAST_WORD_SUBMIT_DELAY, 3000);
    Replay replay;
    // The board ends at position 35, so 40 is skipped. Each call hands out the next piece, and the
    // end of the word gives no value.
    replay.beginWord("3,40,7");
    EXPECT_EQ(replay.nextTile(), 3);
    EXPECT_EQ(replay.nextTile(), 7) << "pieces off the board are dropped";
    EXPECT_EQ(replay.nextTile(), std::nullopt);
}

} // namespace
} // namespace vz::test
