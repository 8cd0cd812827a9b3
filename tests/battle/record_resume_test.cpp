/*
 * Checks that a match can be left and taken up again from its stored text. The plain tests hand
 * records straight to the recorder, to see which it refuses and where a replay would begin. The
 * fixture tests play or store a skirmish, start it from the menu and look at the screen, the moves
 * and the stored text that result. They rely on moves being stored as they are made, and on a
 * resume applying them without adding or saving them again.
 */
#include "record_fixture.hpp"

namespace vz::test {
namespace {

// The record's own checks: what a stored, peer or server text must pass before it touches the
// board.
TEST(MatchRecorderTest, BadRecordsAreRefusedWithTheirReason) {
    // Accepted as it stands, so each refusal below comes from what was changed in it. It also
    // marks two limits: 35 is the last position of the 36-tile board, and a seed may be negative.
    GameData good;
    good.startingPlayer = "vadodo";
    TurnData move;
    move.action = "A";
    move.actionData = "0,7,35";
    good.gameMoves.push_back(move);
    move.action = "1";
    move.actionData = "-42";
    good.gameMoves.push_back(move);
    std::string problem;
    ASSERT_TRUE(MatchRecorder::readRecord(good.serialize(), problem)) << problem;

    struct Case {
        const char* name;
        std::string action, data;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"position past the board", "A", "3,36", "outside the board"},
        {"negative position", "A", "-1", "outside the board"},
        {"position not a number", "A", "3,x", "outside the board"},
        {"empty word", "A", "", "outside the board"},
        {"seed not a number", "0", "12abc", "not a number"},
        {"empty seed", "2", "", "not a number"},
        {"unknown action", "Q", "0", "unknown action"},
        {"empty action", "", "", "unknown action"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the second move is damaged. The first stays valid, so the check has to look past
        // it.
        GameData bad = good;
        bad.gameMoves[1].action = c.action;
        bad.gameMoves[1].actionData = c.data;
        EXPECT_FALSE(MatchRecorder::readRecord(bad.serialize(), problem));
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
    for (const std::string& text : {std::string(), std::string("moves"), std::string("a,b;c")}) {
        EXPECT_FALSE(MatchRecorder::readRecord(text, problem)) << text.substr(0, 20);
    }
    // 35 tags fall one short of the 36 tiles. The second text has all 36, so its length passes and
    // the refusal has to come from the predicate, which accepts only n.
    GameData board = good;
    board.startingConfiguration = std::string(35, 'n');
    EXPECT_FALSE(MatchRecorder::readRecord(board.serialize(), problem));
    board.startingConfiguration = std::string(35, 'n') + "?";
    EXPECT_FALSE(
        MatchRecorder::readRecord(board.serialize(), problem, [](char tag) { return tag == 'n'; }));
    EXPECT_NE(problem.find("tile type"), std::string::npos);
}

// The expected start is the index where the last mover's unbroken run begins: for me, you, you,
// you that is 1. With a winner set the match is shown from 0, unless a loss is being confirmed,
// when the run counts again. -1 means there is nothing to replay, as in a local match or one with
// no moves.
TEST(MatchRecorderTest, TheReplayBeginsAtTheLastMoversFinalRun) {
    // Builds one reload per name, in order, so the cases differ only in movers and winner.
    auto record = [](std::vector<std::string> movers, std::string winner = "") {
        GameData data;
        data.winner = std::move(winner);
        for (auto& mover : movers) {
            TurnData move;
            move.action = "R";
            move.playerID = mover;
            data.gameMoves.push_back(move);
        }
        return data;
    };
    struct Case {
        const char* name;
        GameData data;
        bool online, confirmLoss;
        std::int32_t start;
    };
    const std::vector<Case> cases = {
        {"local matches never replay", record({"", ""}), false, false, -1},
        {"no moves", record({}), true, false, -1},
        {"the opponent's last three", record({"me", "you", "you", "you"}), true, false, 1},
        {"one mover throughout", record({"you", "you"}), true, false, 0},
        {"a finished match in full", record({"me", "you", "you"}, "me"), true, false, 0},
        {"confirming a loss", record({"me", "you", "you"}, "you"), true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchRecorder::replayStart(c.data, c.online, c.confirmLoss), c.start);
    }
}

TEST_F(RecordFixture, ASkirmishLeftAfterThreeMovesResumesAsItWasWithNothingRecordedTwice) {
    GameData record = skirmishHeader();
    storeSkirmish(record.serialize());
    auto screen = startSkirmish();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->currentTurn());
    auto board = std::dynamic_pointer_cast<TileBoard>(screen->currentTileboard);
    // Energy bursts pay for the first power; the burst's screen is not part of this battle.
    const double cost = screen->playerCharacter->getAbilityByIndex(0)->cost;
    // Energy handed over directly is unknown to the record, so each gift of a quarter of the
    // maximum is also saved as an E move. Otherwise the resumed match would lack the energy that
    // paid for the power.
    for (int burst = 0; burst < 2; ++burst) {
        giveEnergy(*screen, std::ceil(screen->playerCharacter->maxEnergy / 4));
        screen->saveGameData("E", "0", board->GetAllLetters({0, 1, 2}, true, true));
    }
    ASSERT_GE(screen->playerCharacter->curEnergy, cost);
    const std::string before = tags(*screen);
    tap(*screen->playerPower1);
    runFrames(30);
    const std::size_t moves = screen->gameData->gameMoves.size();
    // The two bursts and the power itself.
    ASSERT_EQ(moves, 3u);
    const TurnData& power = screen->gameData->gameMoves.back();
    EXPECT_EQ(power.action, "0");
    // The seed is stored so that applying the power again makes the same choices; the comparison
    // of the boards after the resume depends on it.
    EXPECT_GT(TurnData::readInteger(power.actionData), 0) << "the activation's seed";
    EXPECT_NE(tags(*screen), before) << "the power changed the board";
    EXPECT_TRUE(screen->turnActionMade);
    const std::string text = stored();
    EXPECT_EQ(text, screen->gameData->serialize()) << "stored after every move";

    // Copied out now, because the first screen is gone by the time the resumed one is compared.
    const std::string board1 = tags(*screen);
    const double health = screen->playerCharacter->curHealth;
    const double energy = screen->playerCharacter->curEnergy;
    const double enemyHealth = screen->enemyCharacter->curHealth;
    saveAndQuit(screen);
    // Drops the test's hold on the first match before the second is started from the stored text.
    screen.reset();

    auto resumed = startSkirmish();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->gameData->gameMoves.size(), moves) << "nothing re-recorded";
    // Compares the whole text, so a move saved again or a changed header would show even if the
    // count of moves were right.
    EXPECT_EQ(stored(), text) << "nothing stored twice";
    EXPECT_EQ(tags(*resumed), board1);
    EXPECT_DOUBLE_EQ(resumed->playerCharacter->curHealth, health);
    EXPECT_DOUBLE_EQ(resumed->playerCharacter->curEnergy, energy);
    EXPECT_DOUBLE_EQ(resumed->enemyCharacter->curHealth, enemyHealth);
    EXPECT_TRUE(resumed->turnActionMade);
    EXPECT_FALSE(resumed->isLoadingData);
    EXPECT_FALSE(resumed->replayMode) << "local records are never replayed";
}

// A match left on the computer's turn just after it used a power that forces an attack (Vivi's
// Nitro Punch) resumes with that power applied again, and the computer then ends its turn.
TEST_F(RecordFixture, AMatchLeftJustAfterTheComputersForcingPowerResumesWithItsTurnGoingOn) {
    storeSkirmish(skirmishHeader().serialize());
    auto screen = startSkirmish();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->enemyCharacter->getAbilityByIndex(0)->forcesAttack);
    // Refers into the screen's own data, and the lambda below reads both, so neither may be used
    // once the screen is reset.
    const auto& moves = screen->gameData->gameMoves;
    const auto leftAfterThePunch = [&] {
        return !screen->currentTurn() && !moves.empty() && moves.back().action == "0";
    };
    std::string leftAt;
    for (int tick = 0; tick < 4000 && leftAt.empty(); ++tick) {
        // Set again on each round, so that a change made by the match does not last. Low limits
        // for words, odds of 1 for the first power and 0 for the others steer the computer towards
        // the power under test.
        screen->enemyMinLength = 2;
        screen->enemyMinScore = 0;
        for (int index = 0; index < 3; ++index) {
            if (auto power = screen->enemyCharacter->getAbilityByIndex(index))
                power->aiOdds = index == 0 ? 1 : 0;
        }
        runFrames(3);
        dismissHelp();
        // Taken in the same round in which the power first shows as the last move, which also ends
        // the loop.
        if (leftAfterThePunch()) leftAt = stored();
        // On the player's turn a reload passes play to the computer. Trying on every 20th round
        // leaves 60 frames between taps for the turn to change.
        if (screen->currentTurn() && screen->allowInterfaceActions && tick % 20 == 0) {
            screen->showReloadButton();
            tap(*screen->reloadButton);
        }
    }
    ASSERT_FALSE(leftAt.empty()) << "the computer used its power";
    saveAndQuit(screen);
    screen.reset();
    // Quitting lets the clock run on, so the computer may have moved and saved again. The text
    // from just after the power is put back over whatever is stored now.
    storeSkirmish(leftAt);

    auto resumed = startSkirmish();
    ASSERT_NE(resumed, nullptr);
    const std::size_t recorded = resumed->gameData->gameMoves.size();
    // Runs one frame at a time and stops as soon as the turn comes back; 3000 frames bound the
    // wait if it does not.
    for (int frame = 0; frame < 3000 && !resumed->currentTurn(); ++frame) {
        runFrames(1);
        dismissHelp();
    }
    EXPECT_TRUE(resumed->currentTurn())
        << "the computer ended its turn; step '" << resumed->actionTimer().armedStep() << "'";
    EXPECT_GT(resumed->gameData->gameMoves.size(), recorded) << "with a move after the power";
}

TEST_F(RecordFixture, ASecondPressOfAOnceATurnPowerAndAPressOnAnUnpaidPowerAreRefused) {
    storeSkirmish(skirmishHeader().serialize());
    auto screen = startSkirmish();
    ASSERT_NE(screen, nullptr);
    // Buttons count from 1 and recorded actions from 0, so a press on the third that went through
    // would be stored as action 2.
    tap(*screen->playerPower3);
    EXPECT_TRUE(screen->gameData->gameMoves.empty()) << "energy short: nothing happens";
    screen->playerCharacter->adjustHealth(-1000);
    giveEnergy(*screen, screen->playerCharacter->maxEnergy);
    // Both presses come five frames apart in the same turn, and only the first may leave a move.
    for (int press = 0; press < 2; ++press) {
        tap(*screen->playerPower3);
        runFrames(5);
    }
    ASSERT_EQ(screen->gameData->gameMoves.size(), 1u);
    EXPECT_EQ(screen->gameData->gameMoves[0].action, "2");
}

TEST_F(RecordFixture, ACorruptedSavedSkirmishIsDroppedAndTheMatchStartsFresh) {
    GameData header = skirmishHeader();
    const std::string base = header.serialize();
    // The first four are a valid header plus one move, written as letters, data, action and a
    // blank last field. In ABC:1,99:A: the position 99 lies past 35; in the others x is no
    // position, seed is no number and Z is no action. The remaining texts break the structure
    // itself.
    const std::vector<std::string> bad = {
        base + ";ABC:1,99:A:", base + ";ABC:x:A:", base + ";ABC:seed:0:",
        base + ";ABC:0:Z:",    "garbage",          std::string(300, ';'),
        base + ";::::::::",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text.substr(0, 40));
        storeSkirmish(text);
        testing::internal::CaptureStderr();
        auto screen = startSkirmish();
        // The capture is closed before the ASSERT below, which may leave the test. Google Test
        // allows one stderr capture at a time, so one left open would break the next.
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(screen, nullptr);
        EXPECT_NE(err.find("cannot be resumed"), std::string::npos);
        EXPECT_TRUE(screen->gameData->gameMoves.empty());
        // Full health and an empty move list show that no part of the refused record was applied.
        EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, screen->playerCharacter->maxHealth);
        EXPECT_EQ(stored(), "") << "the bad record is gone";
        // Returns to the main menu, where the next text's match is started.
        saveAndQuit(screen);
    }
}

} // namespace
} // namespace vz::test
