#include "battle/ActionTimer.hpp"
#include "battle/battle_fixture.hpp"
#include "content/Ability.hpp"
#include "content/MatchRobot.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "core/GameData.hpp"
#include "core/StringUtils.hpp"
#include "core/UserAuthentication.hpp"
#include "effects/MatchScreens.hpp"
#include "help/HelpEntry.hpp"
#include "platform/http_fake.hpp"
#include "platform/runtime.hpp"
#include "ui/Cutscene.hpp"
#include "ui/cutsceneCloseButton.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace vz::test {
namespace {

// Whole matches played through taps: the player's side spells the first dictionary word its
// tiles allow and releases it over the opponent's robot, or reloads from the panel; the computer
// plays its side.
class WholeMatchTest : public BattleFixture {
protected:
    // The positions that spell the word from the player's usable tiles, or none.
    static std::vector<int> spell(const TileBoard& board, const std::string& word) {
        std::vector<int> taken;
        for (char letter : word) {
            int found = -1;
            for (int position = 0; position < TileBoard::TILE_COUNT && found < 0; ++position) {
                const auto& tile = board.GetTile(position);
                if (!tile || tile->isVacant || (tile->owner() != 0 && tile->owner() != 2)) continue;
                if (std::find(taken.begin(), taken.end(), position) != taken.end()) continue;
                if (board.GetTileLetter(position, true) == std::string(1, letter)) found = position;
            }
            if (found < 0) return {};
            taken.push_back(found);
        }
        return taken;
    }
    static void dismissHelp() {
        for (int card = 0; card < 20 && HelpSystem::isActive(); ++card)
            HelpSystem::activeCard()->dismissHelp();
    }
    // A release over the robot, high enough above the word row to count, and clear of the
    // other robot.
    void releaseOver(BattleScreen& screen, const pf::DisplayObjectPtr& robot,
                     const pf::DisplayObjectPtr& other) {
        dismissHelp();
        const auto box = robot->getBounds(nullptr);
        const auto avoid = other->getBounds(nullptr);
        const double rowTop = screen.currentWordboard->getBounds(nullptr).y;
        double x = box.x + box.width / 2;
        if (x >= avoid.x && x <= avoid.x + avoid.width) {
            x = box.x < avoid.x ? (box.x + avoid.x) / 2
                                : (avoid.x + avoid.width + box.x + box.width) / 2;
        }
        const double y = std::max(box.y + 1, std::min(box.y + box.height / 2, rowTop - 60));
        clickAt(x, y);
    }
    // One action of the player's turn; answers the move asked for, "A" or "R".
    std::string playersTurn(BattleScreen& screen) {
        auto board = std::dynamic_pointer_cast<TileBoard>(screen.currentTileboard);
        auto row = std::dynamic_pointer_cast<WordBoard>(screen.currentWordboard);
        for (const std::string word : {"CAT", "DOG", "AT", "GO", "TO"}) {
            const auto positions = spell(*board, word);
            if (positions.empty()) continue;
            for (int position : positions) {
                dismissHelp();
                tap(*board->GetTile(position));
            }
            dismissHelp();
            // A power of the opponent may forbid the word (too short, say): take it back.
            if (screen.currentWord != word || !screen.legalWordCheck(*screen.playerCharacter)) {
                if (row->length() > 0) tap(*row->tileArray().front());
                continue;
            }
            releaseOver(screen, screen.enemyMecha, screen.playerMecha);
            return "A";
        }
        releaseOver(screen, screen.playerMecha, screen.enemyMecha);
        advance(600);
        dismissHelp();
        tap(*screen.reloadButton);
        return "R";
    }
    // The computer uses no power of its own choosing, so that every turn ends with one word or
    // one reload.
    static void withoutComputerPowers(BattleScreen& screen) {
        for (const auto& power : screen.enemyCharacter->abilities()) {
            if (power) power->aiOdds = 0;
        }
    }
    struct Turns {
        int player = 0, computer = 0;
        // The moves the player asked for, in order.
        std::vector<std::string> asked;
    };
    // Plays the match through its movie, dialogues and turns, and taps the end panel's continue
    // button, until the screen hands back.
    Turns playToTheEnd(BattleScreen& screen, const EventLog& ends) {
        Turns turns;
        bool wasPlayers = screen.currentTurn();
        for (int tick = 0; tick < 20000 && ends.entries.empty(); ++tick) {
            runFrames(3);
            dismissHelp();
            if (screen.currentTurn() != wasPlayers) {
                wasPlayers = screen.currentTurn();
                ++(wasPlayers ? turns.player : turns.computer);
            }
            auto panel = screen.activeEndMatchScreen;
            if (panel->parent() && panel->currentFrame() >= EndMatchScreen::HOLD_FRAME) {
                tapPart(*panel, "continueButton");
            } else if (screen.workingCutscene && screen.workingCutscene->parent()) {
                if (tick % 10 == 0) tap(*screen.workingCutscene->closeButton());
            } else if (screen.currentDialog && screen.currentDialog->parent() &&
                       screen.currentDialog->visible()) {
                if (tick % 10 == 0) {
                    if (auto area = screen.currentDialog->getChildByName("clickArea")) tap(*area);
                }
            } else if (screen.outcome().empty() && screen.currentTurn() &&
                       screen.allowInterfaceActions && screen.currentWord.empty() &&
                       tick % 20 == 0) {
                turns.asked.push_back(playersTurn(screen));
            }
        }
        return turns;
    }
    struct Played {
        std::shared_ptr<BattleScreen> screen;
        std::size_t handedBack = 0;
    };
    // A seeded quick match of Vadodo against Mel (its powers in play) with the player left at
    // little health, played through taps to its end; answers how often the screen handed back.
    Played playAtLittleHealthAgainstMel(unsigned seed) {
        seeded.seed(seed);
        pf::runtime().setRandomSource(
            [this] { return std::uniform_real_distribution<double>(0, 1)(seeded); });
        begins.entries.clear();
        Played played{startStoredSkirmish("vadodo", "mel")};
        if (!played.screen) return played;
        EventLog ends;
        ends.listen(*root, BattleScreen::END_GAME_SCREEN);
        BattleScreen& screen = *played.screen;
        screen.enemyMinLength = 2;
        screen.enemyMinScore = 0;
        screen.playerCharacter->curHealth = 40;
        playToTheEnd(screen, ends);
        played.handedBack = ends.entries.size();
        return played;
    }
    std::mt19937 seeded;
    // The record's words and reloads alternate sides from the player's, and the player's are
    // the ones it asked for: a turn taken from the player shows as a move it never made.
    static void expectAlternatingTurns(const GameData& record, const Turns& turns) {
        std::vector<std::string> endings;
        for (const auto& move : record.gameMoves) {
            if (move.action == TurnData::ACTION_ATTACK || move.action == TurnData::ACTION_RELOAD)
                endings.push_back(move.action);
        }
        std::string sequence;
        for (const auto& move : endings)
            sequence += move;
        ASSERT_FALSE(turns.asked.empty());
        EXPECT_GE(endings.size(), turns.asked.size() * 2 - 1) << sequence;
        EXPECT_LE(endings.size(), turns.asked.size() * 2) << sequence;
        for (std::size_t k = 0; k < turns.asked.size() && 2 * k < endings.size(); ++k) {
            EXPECT_EQ(endings[2 * k], turns.asked[k])
                << "the player's move " << k << " of the record " << sequence;
        }
    }
};

TEST_F(WholeMatchTest, SeededSkirmishesRunFromTheFirstTurnToTheEndPanelAndHandBack) {
    struct Case {
        unsigned seed;
        double level;
    };
    for (const Case& c : {Case{1, 1.0}, Case{2, 1.5}, Case{3, 0.8}, Case{4, 1.0}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " level " + std::to_string(c.level));
        std::mt19937 engine(c.seed);
        pf::runtime().setRandomSource(
            [&engine] { return std::uniform_real_distribution<double>(0, 1)(engine); });
        Startup::SKIRMISH_DIFFICULTY = c.level;
        begins.entries.clear();
        auto screen = startStoredSkirmish();
        ASSERT_NE(screen, nullptr);
        EventLog ends;
        ends.listen(*root, BattleScreen::END_GAME_SCREEN);
        // The tiny dictionaries hold words of 2 and 3 letters: the computer may play them.
        screen->enemyMinLength = 2;
        screen->enemyMinScore = 0;
        withoutComputerPowers(*screen);
        const Turns turns = playToTheEnd(*screen, ends);
        ASSERT_EQ(ends.entries.size(), 1u) << "the match ended and handed back";
        EXPECT_FALSE(screen->outcome().empty());
        EXPECT_GT(turns.computer, 1);
        EXPECT_GT(turns.player, 1);
        expectAlternatingTurns(*screen->gameData, turns);
        advance(4000);
        ASSERT_NE(root->mainMenu(), nullptr);
        ASSERT_EQ(root->mainMenu()->parent(), root.get()) << "back at the menu";
    }
}

// A player left with little health loses to the computer's words (Mel's powers in play), and
// the lost match ends at its panel and hands back like a won one.
TEST_F(WholeMatchTest, AQuickMatchLostToTheComputerEndsAtTheEndPanelAndHandsBack) {
    int defeats = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played played = playAtLittleHealthAgainstMel(seed);
        ASSERT_NE(played.screen, nullptr);
        ASSERT_EQ(played.handedBack, 1u) << "the match ended and handed back";
        defeats += played.screen->outcome() == "defeat";
        advance(4000);
    }
    EXPECT_GE(defeats, 4);
}

} // namespace
} // namespace vz::test

namespace vz::test {
namespace {

TEST_F(WholeMatchTest, AWonCampaignMissionLeadsToTheNextMission) {
    tapPart(*root->mainMenu(), "startButton");
    advance(1500);
    ASSERT_NE(root->characterSelect(), nullptr);
    Startup::getCharacter("mel")->unlockCost = 0;
    chooseChampion("mel");
    advance(1500);
    auto first = BattleScreen::current();
    ASSERT_NE(first, nullptr);
    const auto level = Startup::CURRENT_LEVEL;
    EventLog ends;
    ends.listen(*root, BattleScreen::END_GAME_SCREEN);
    begins.listen(*first, BattleScreen::BEGIN_MATCH);
    for (int frame = 0; frame < 3000 && begins.entries.empty(); ++frame) {
        runFrames(1);
        if (frame % 30 != 29) continue;
        if (first->workingCutscene && first->workingCutscene->parent()) {
            tap(*first->workingCutscene->closeButton());
        } else if (first->currentDialog && first->currentDialog->parent()) {
            if (auto area = first->currentDialog->getChildByName("clickArea")) tap(*area);
        }
    }
    ASSERT_FALSE(begins.entries.empty());
    // The opponent is one word from defeat, so that the mission is won.
    first->enemyCharacter->setCurHealth(1);
    const Turns turns = playToTheEnd(*first, ends);
    ASSERT_EQ(ends.entries.size(), 1u)
        << turns.player << "/" << turns.computer << " '" << first->outcome() << "' "
        << first->currentTurn() << " step '" << first->actionTimer().armedStep() << "' word '"
        << first->currentWord << "' " << first->playerCharacter->curHealth << "/"
        << first->enemyCharacter->curHealth << " open " << first->allowInterfaceActions << " panel "
        << (first->activeEndMatchScreen->parent() != nullptr) << " dialog "
        << (first->currentDialog && first->currentDialog->parent());
    EXPECT_EQ(first->outcome(), "victory");
    advance(3000);
    auto second = BattleScreen::current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Startup::CURRENT_LEVEL, level + 1);
    EXPECT_EQ(second->parent(), root.get());
}

} // namespace
} // namespace vz::test

namespace vz::test {
namespace {

// A skirmish against every robot class of the roster, with the real robots, plays from its first
// turn to the end panel without a stall or a script error, and its turns alternate.
class RobotOpponentMatchTest : public WholeMatchTest,
                               public ::testing::WithParamInterface<const char*> {
protected:
    RobotOpponentMatchTest() { withLibraryRobots = true; }
    static std::string stateOf(const pf::DisplayObjectPtr& mecha) {
        auto robot = dynamic_cast<const MatchRobot*>(mecha.get());
        auto clip = dynamic_cast<const pf::MovieClip*>(mecha.get());
        return robot && clip ? robot->currentState() + "@" + std::to_string(clip->currentFrame())
                             : "none";
    }
};

TEST_P(RobotOpponentMatchTest, PlaysToTheEndPanelAndHandsBack) {
    std::mt19937 engine(11);
    pf::runtime().setRandomSource(
        [&engine] { return std::uniform_real_distribution<double>(0, 1)(engine); });
    auto screen = startStoredSkirmish("vadodo", GetParam());
    ASSERT_NE(screen, nullptr);
    EventLog ends;
    ends.listen(*root, BattleScreen::END_GAME_SCREEN);
    screen->enemyMinLength = 2;
    screen->enemyMinScore = 0;
    withoutComputerPowers(*screen);
    const Turns turns = playToTheEnd(*screen, ends);
    ASSERT_EQ(ends.entries.size(), 1u)
        << "against " << GetParam() << ": outcome '" << screen->outcome() << "' player's turn "
        << screen->currentTurn() << " step '" << screen->actionTimer().armedStep() << "' word '"
        << screen->currentWord << "' robots '" << stateOf(screen->playerCharacter->madeMecha())
        << "' '" << stateOf(screen->enemyCharacter->madeMecha()) << "' health "
        << screen->playerCharacter->curHealth << "/" << screen->enemyCharacter->curHealth
        << " open " << screen->allowInterfaceActions;
    EXPECT_FALSE(screen->outcome().empty());
    expectAlternatingTurns(*screen->gameData, turns);
}

INSTANTIATE_TEST_SUITE_P(EveryRobot, RobotOpponentMatchTest,
                         ::testing::Values("vadodo", "gideondebug", "devil", "chandra",
                                           "rudodaroda", "vivi", "duruvu", "sabinemkii", "zezazur",
                                           "mel", "zanwu", "zavizoda", "darkzavizoda", "dizadevi",
                                           "theobardep", "theodouble", "empath", "rezuva"));

// A logged-in player whose data server is gone, or answers only errors, loses a quick match to
// the computer's words (Mel's robot and powers, the player at little health): the match still
// ends at its panel and hands back.
class LoggedInMatchTest : public RobotOpponentMatchTest {
protected:
    // Logged in from the menu, as a player does.
    void logIn() {
        pf::setTransport(server);
        UserAuthentication::AUTH_SERVER = "http://data.test/1.0.0/";
        UserAuthentication::username = "pilot";
        UserAuthentication::passwordHash = UserAuthentication::hashPassword("secret");
        UserAuthentication::hasAuthenticated = true;
    }
    void TearDown() override {
        WholeMatchTest::TearDown();
        pf::setTransport(nullptr);
        UserAuthentication::AUTH_SERVER.clear();
        UserAuthentication::username.clear();
        UserAuthentication::passwordHash.clear();
        UserAuthentication::hasAuthenticated = false;
    }
    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
};

TEST_F(LoggedInMatchTest, ALostQuickMatchEndsAtItsPanelWhateverTheServerAnswers) {
    const std::string scripts[] = {
        UserAuthentication::MP_STATUS_SCRIPT, UserAuthentication::CREDITS_SCRIPT,
        UserAuthentication::CLOUD_SAVE_SCRIPT, UserAuthentication::LOOT_LOAD_SCRIPT};
    logIn();
    for (const bool answersErrors : {false, true}) {
        SCOPED_TRACE(answersErrors ? "the server answers errors" : "no server");
        for (const auto& script : scripts) {
            if (answersErrors) server->answer(UserAuthentication::AUTH_SERVER + script, 500, "");
        }
        const Played played = playAtLittleHealthAgainstMel(3);
        ASSERT_NE(played.screen, nullptr);
        const auto& screen = played.screen;
        ASSERT_EQ(played.handedBack, 1u)
            << "outcome '" << screen->outcome() << "' step '" << screen->actionTimer().armedStep()
            << "' health " << screen->playerCharacter->curHealth;
        EXPECT_EQ(screen->outcome(), "defeat");
        EXPECT_FALSE(server->requests().empty()) << "the logged-in game asked its server";
        advance(4000);
    }
}

} // namespace
} // namespace vz::test

namespace vz::test {
namespace {

// The recorded moves of a played skirmish, replayed on a second copy from the same opening,
// leave both robots with the health they had.
TEST_F(WholeMatchTest, AReplayedSkirmishEndsWithTheHealthOfThePlayedOne) {
    std::mt19937 engine(5);
    pf::runtime().setRandomSource(
        [&engine] { return std::uniform_real_distribution<double>(0, 1)(engine); });
    auto played = startStoredSkirmish();
    ASSERT_NE(played, nullptr);
    played->enemyMinLength = 2;
    played->enemyMinScore = 0;
    EventLog ends;
    ends.listen(*root, BattleScreen::END_GAME_SCREEN);
    const auto idleOnPlayersTurn = [](const BattleScreen& screen) {
        return screen.currentTurn() && screen.allowInterfaceActions && screen.currentWord.empty() &&
               screen.actionTimer().armedStep().empty();
    };
    for (int tick = 0; tick < 20000 && played->gameData->gameMoves.size() < 16; ++tick) {
        runFrames(3);
        if (HelpSystem::isActive()) HelpSystem::activeCard()->dismissHelp();
        if (tick % 20 == 0 && idleOnPlayersTurn(*played)) playersTurn(*played);
    }
    for (int tick = 0; tick < 2000 && !idleOnPlayersTurn(*played); ++tick)
        runFrames(3);
    ASSERT_TRUE(played->outcome().empty());
    const GameData record = *played->gameData;
    ASSERT_GE(record.gameMoves.size(), 16u);
    const double playerHealth = played->playerCharacter->curHealth;
    const double enemyHealth = played->enemyCharacter->curHealth;
    ASSERT_LT(enemyHealth, played->enemyCharacter->maxHealth) << "words hit";
    tap(*played->pauseButton);
    tapPart(*std::dynamic_pointer_cast<pf::DisplayObjectContainer>(played->currentPauseMenu),
            "backToMainMenuButton");
    advance(2500);
    played.reset();

    GameData opening = record;
    opening.gameMoves.clear();
    store("LOCAL_CURRENT_DATA_SKIRMISH", opening.serialize());
    begins.entries.clear();
    tapPart(*root->mainMenu(), "skirmishButton");
    auto replayed = awaitScreen();
    ASSERT_NE(replayed, nullptr);
    for (int step = 0; step < 400 && begins.entries.empty(); ++step)
        runFrames(3);
    replayed->gameData->gameMoves = record.gameMoves;
    replayed->replayMode = true;
    replayed->currentReplayIndex = -1;
    replayed->setTimerAction("stepThroughReplay", 1);
    for (int tick = 0; tick < 20000 && replayed->replayMode; ++tick) {
        runFrames(3);
        if (HelpSystem::isActive()) HelpSystem::activeCard()->dismissHelp();
    }
    ASSERT_FALSE(replayed->replayMode) << "the replay ran to its end";
    EXPECT_DOUBLE_EQ(replayed->playerCharacter->curHealth, playerHealth);
    EXPECT_DOUBLE_EQ(replayed->enemyCharacter->curHealth, enemyHealth);
    EXPECT_EQ(replayed->gameData->gameMoves.size(), record.gameMoves.size())
        << "a replay records nothing";
}

} // namespace
} // namespace vz::test

namespace vz::test {
namespace {

// A new player's first campaign mission, vadodo against spenser's basic robot.
class FirstCampaignTest : public WholeMatchTest {
protected:
    FirstCampaignTest() { withLibraryRobots = true; }
};

TEST_F(FirstCampaignTest, TheFirstMissionShowsItsTilesAndItsTurnsAlternateToTheEnd) {
    tapPart(*root->mainMenu(), "startButton");
    advance(1500);
    ASSERT_NE(root->characterSelect(), nullptr);
    chooseChampion("vadodo");
    advance(1500);
    auto screen = BattleScreen::current();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->gameXML.attribute("opponent").value_or(""), "spenser");
    EventLog ends;
    ends.listen(*root, BattleScreen::END_GAME_SCREEN);
    begins.listen(*screen, BattleScreen::BEGIN_MATCH);
    for (int frame = 0; frame < 3000 && begins.entries.empty(); ++frame) {
        runFrames(1);
        if (frame % 30 != 29) continue;
        if (screen->workingCutscene && screen->workingCutscene->parent()) {
            tap(*screen->workingCutscene->closeButton());
        } else if (screen->currentDialog && screen->currentDialog->parent()) {
            if (auto area = screen->currentDialog->getChildByName("clickArea")) tap(*area);
        }
    }
    ASSERT_FALSE(begins.entries.empty());

    // Each tile shows the face of the type the mission's layout gives its place.
    const auto layout = StringUtils::split(screen->gameXML.child("tiles").text(), ',');
    ASSERT_EQ(layout.size(), 36u);
    auto board = std::dynamic_pointer_cast<TileBoard>(screen->currentTileboard);
    std::set<std::string> faces;
    for (int position = 0; position < TileBoard::TILE_COUNT; ++position) {
        const std::string tag = StringUtils::trim(layout[static_cast<std::size_t>(position)]);
        const auto type = Tile::findTypeElement("tile", "tag", tag).attribute("id");
        const auto& tile = board->GetTile(position);
        EXPECT_EQ(tile->tag, tag) << position;
        EXPECT_EQ(tile->currentLabel(), type.value_or("")) << position;
        faces.insert(tile->currentLabel());
    }
    EXPECT_GE(faces.size(), 5u) << "corners, both sides' rows and the rich tiles";

    withoutComputerPowers(*screen);
    const Turns turns = playToTheEnd(*screen, ends);
    ASSERT_EQ(ends.entries.size(), 1u) << turns.player << "/" << turns.computer;
    EXPECT_FALSE(screen->outcome().empty());
    expectAlternatingTurns(*screen->gameData, turns);
    for (int position = 0; position < TileBoard::TILE_COUNT; ++position) {
        EXPECT_EQ(board->GetTile(position)->tag,
                  StringUtils::trim(layout[static_cast<std::size_t>(position)]))
            << "refills keep the types, at " << position;
    }
}

} // namespace
} // namespace vz::test
