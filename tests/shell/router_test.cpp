/*
 * Boots the game over a private data folder and drives it by clicks, events and simulated time,
 * then checks which screens hang under the root. Many screen changes run through a transition, so
 * tests wait with settle() before they look. Progress lives in two places that must agree: static
 * members of Startup for the running match, and stored keys that end in the pilot's name. The
 * online tests add a login and a fake server on top of the same boot.
 */
#include "battle/BattleScreen.hpp"
#include "content/Achievement.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/GameData.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "frontend/Databank.hpp"
#include "frontend/MainTitle.hpp"
#include "help/HelpEntry.hpp"
#include "help/HelpSystem.hpp"
#include "online/MultiplayerMenu.hpp"
#include "platform/file_loader.hpp"
#include "platform/http_fake.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/text_fonts.hpp"
#include "shell/GameClasses.hpp"
#include "shell/GameState.hpp"
#include "support/first_launch.hpp"
#include "support/harness.hpp"
#include "ui/CursorClass.hpp"
#include "ui/Cutscene.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"
#include "ui/TransitionAnimation.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using pf::Value;

// Missions are numbered from 0, so a file of six has 5 as its last level; a count of 0 gives an
// empty list.
std::string missionsFile(int count) {
    std::ostringstream out;
    out << "<character>\n    <missions>\n";
    for (int i = 0; i < count; ++i)
        out << "        <mission opponent=\"rival" << i << "\"/>\n";
    out << "    </missions>\n</character>\n";
    return out.str();
}

// The game booted to its main menu over a data folder of its own: the real core data with a
// tall-screen layout section added, and two pilots with campaigns (vadodo of six missions,
// zavizoda of two); every other pilot's file is missing.
class RouterTest : public RuntimeFixture {
protected:
    void SetUp() override {
        folder = testFolder("vz-router");
        fs::path data = folder / "data";
        fs::create_directories(data / "characters");
        // The fonts register once per process, from the data folder in use then: the build's.
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        pf::textContext();
        fs::copy(fs::path(VZ_TEST_DATA_DIR) / "mobileCutscenes", data / "mobileCutscenes",
                 fs::copy_options::recursive);
        std::ifstream in(fs::path(VZ_TEST_DATA_DIR) / "core.xml");
        std::string core((std::istreambuf_iterator<char>(in)), {});
        // The section goes in front of the last closing tag; without such a tag insert() would
        // throw and the set-up would fail.
        core.insert(core.rfind("</core>"),
                    "<UI target=\"iOS_640x1136\"><gameScreen tall=\"true\"/></UI>\n");
        // The unnamed stream closes at the end of its statement, so the file is complete before
        // the boot reads it. The same holds for the two pilot files.
        std::ofstream(data / "core.xml") << core;
        std::ofstream(data / "characters" / "vadodo.xml") << missionsFile(6);
        std::ofstream(data / "characters" / "zavizoda.xml") << missionsFile(2);
        // From here on files come from the private folder, so this switch has to follow the font
        // registration and precede the boot.
        pf::FileLoader::setDataFolder(data.string());
        pf::SharedObject::setStorageFolder((folder / "storage").string());
        storeLaunchedBefore();
        resetGameState();
        registerGameClasses();
        root = std::make_shared<Startup>();
        stage().addChild(root);
        root->boot();
        advance(4000);
        ASSERT_TRUE(shown(root->mainMenu()));
    }
    void TearDown() override {
        root.reset();
        stage().removeChildren();
        // The shared objects are closed while their folder still exists, before remove_all deletes
        // the files.
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(folder);
        RuntimeFixture::TearDown();
    }

    // Shown means being a direct child of the root, not being visible or uncovered. A null pointer
    // counts as not shown, so a negative check also passes for a screen that was never made.
    bool shown(const std::shared_ptr<pf::DisplayObject>& o) const {
        return o && o->parent() == root.get();
    }
    // The cast yields the exact parameter type of the overload above, which then wins over the
    // template, so the call does not recurse.
    template <class T> bool shown(const std::shared_ptr<T>& o) const {
        return shown(std::static_pointer_cast<pf::DisplayObject>(o));
    }
    // Clicks the middle of the bounds instead of calling a handler, so something lying on top of
    // that point can take the click.
    void tap(const pf::DisplayObject& o) {
        auto b = o.getBounds(nullptr);
        clickAt(b.x + b.width / 2, b.y + b.height / 2);
    }
    // A failed ASSERT leaves just this helper; the calling test runs on.
    void tapPart(const pf::DisplayObjectContainer& screen, const std::string& name) {
        auto part = screen.getChildByName(name);
        ASSERT_NE(part, nullptr) << name;
        tap(*part);
    }
    void menu(const std::string& button) { tapPart(*root->mainMenu(), button); }
    // Picks a champion on the champion select and starts with it.
    void choose(const std::string& pilot) {
        auto& select = *root->characterSelect()->activeDisplay;
        // The set-up's help cards lie over the portraits until they are dismissed.
        for (int card = 0; card < 10 && HelpSystem::isActive(); ++card) {
            // A card gets a second on screen before it is dismissed. The limit of ten keeps the
            // loop from hanging if a card does not go away.
            advance(1000);
            HelpSystem::activeCard()->dismissHelp();
        }
        tapPart(select, pilot);
        tapPart(select, "startButton");
    }
    // Long enough for a cover, the one-frame wait of the menu and an uncovering.
    void settle() { advance(1500); }
    Value stored(const std::string& key) { return Startup::CURRENT_DATA->loadData(key); }
    void store(const std::string& key, Value value) { Startup::CURRENT_DATA->saveData(key, value); }

    // Needs the main menu on screen. It ends in the match when the pilot has missions, and
    // otherwise still on the champion select.
    void startCampaign(const std::string& pilot) {
        menu("startButton");
        settle();
        ASSERT_TRUE(shown(root->characterSelect()->activeDisplay));
        choose(pilot);
        settle();
    }
    // Ends the running match as a victory, a defeat, or by leaving for the menu.
    void endMatch(const std::string& how) {
        ASSERT_NE(BattleScreen::CURRENT_GAME, nullptr);
        if (how == "quit") {
            BattleScreen::CURRENT_GAME->eventReturnToMainMenu();
        } else {
            BattleScreen::current()->endMatch(how);
        }
        settle();
    }

    fs::path folder;
    std::shared_ptr<Startup> root;
};

TEST_F(RouterTest, TheCampaignResumesAtTheStoredMissionAndAdvancesOnlyOnVictories) {
    // Level 4 is the fifth of six missions, so one victory leads to level 5 without finishing the
    // campaign.
    store("LOCAL_CURRENT_LEVEL_vadodo", 4);
    store("LOCAL_CURRENT_VICTORIES_vadodo", 3);
    store("LOCAL_CURRENT_DATA_vadodo", "moves");
    menu("startButton");
    settle();
    EXPECT_FALSE(shown(root->mainMenu()));
    ASSERT_TRUE(shown(root->characterSelect()->activeDisplay));
    EXPECT_EQ(TransitionAnimation::ACTIVE_TRANSITION, nullptr) << "the champion select uncovers";
    choose("vadodo");
    settle();
    auto first = BattleScreen::current();
    ASSERT_TRUE(shown(first));
    EXPECT_TRUE(first->visible());
    EXPECT_FALSE(shown(root->characterSelect()->activeDisplay));
    EXPECT_EQ(Startup::CURRENT_LEVEL, 4);
    EXPECT_EQ(Startup::CURRENT_VICTORY_COUNT, 3);
    EXPECT_EQ(stored("LOCAL_CURRENT_LEVEL_vadodo"), Value(4));

    endMatch("victory");
    auto second = BattleScreen::current();
    ASSERT_TRUE(shown(second));
    // The variable first still holds the old screen, so the new one cannot have the same address
    // and disposed() can still be asked.
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->disposed());
    EXPECT_FALSE(shown(first));
    EXPECT_EQ(Startup::CURRENT_LEVEL, 5);
    EXPECT_EQ(stored("LOCAL_CURRENT_LEVEL_vadodo"), Value(5));
    // The data stored for the match is removed and the timer set to -1, so nothing of the finished
    // mission is left for the next one to resume.
    EXPECT_TRUE(stored("LOCAL_CURRENT_DATA_vadodo").isNull());
    EXPECT_EQ(stored("LOCAL_CURRENT_TIMER_vadodo"), Value(-1));

    endMatch("defeat");
    EXPECT_NE(BattleScreen::CURRENT_GAME, second);
    EXPECT_EQ(Startup::CURRENT_LEVEL, 5) << "a defeat replays the same mission";
    EXPECT_EQ(stored("LOCAL_CURRENT_LEVEL_vadodo"), Value(5));
    fs::path shots = fs::path(VZ_BINARY_DIR) / "snapshots";
    fs::create_directories(shots);
    // The test checks that the picture was written, not what it shows.
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "router-battle.png").string()));
}

TEST_F(RouterTest, WinningTheLastMissionPlaysTheClosingMovieThenTheCreditsThenTheMenu) {
    store("LOCAL_CURRENT_LEVEL_vadodo", 5);
    startCampaign("vadodo");
    ASSERT_EQ(Startup::CURRENT_LEVEL, 5);
    // Holds the movie to play next: victoryVadodo now, CREDITS while that one runs, and empty
    // while the credits run.
    Startup::CLOSING_ANIMATION = "victoryVadodo";
    endMatch("victory");
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr) << "no battle screen is made for the credits";
    // -1 marks a completed campaign. The new start at the end of this test turns it into level 0,
    // while the victory count of 1 is kept.
    EXPECT_EQ(stored("LOCAL_CURRENT_LEVEL_vadodo"), Value(-1));
    EXPECT_EQ(stored("LOCAL_CURRENT_VICTORIES_vadodo"), Value(1));
    EXPECT_EQ(stored(Achievement::TRACKING_PREFIX + "spFinish"), Value(1));
    auto closing = root->creditsMovie();
    ASSERT_TRUE(shown(closing));
    EXPECT_EQ(Startup::CLOSING_ANIMATION, "CREDITS");
    // Eleven seconds outlast the closing movie, and nineteen more outlast the credits; the menu
    // must not appear between the two.
    advance(11000);
    auto credits = root->creditsMovie();
    ASSERT_TRUE(shown(credits));
    EXPECT_NE(credits, closing);
    EXPECT_EQ(Startup::CLOSING_ANIMATION, "");
    EXPECT_FALSE(shown(root->mainMenu()));
    advance(19000);
    EXPECT_EQ(root->creditsMovie(), nullptr);
    EXPECT_TRUE(shown(root->mainMenu()));

    startCampaign("vadodo");
    EXPECT_EQ(Startup::CURRENT_LEVEL, 0) << "a completed campaign starts again from its first";
    EXPECT_EQ(Startup::CURRENT_VICTORY_COUNT, 1);
}

TEST_F(RouterTest, ChoosingTheDecoyPlaysTheCampaignOfZavizoda) {
    menu("startButton");
    settle();
    auto& select = *root->characterSelect()->activeDisplay;
    EXPECT_EQ(select.getChildByName("zavizoda"), nullptr);
    fs::path shots = fs::path(VZ_BINARY_DIR) / "snapshots";
    fs::create_directories(shots);
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "router-champion-select.png").string()));
    choose("turbot");
    settle();
    // Picking turbot swaps in zavizoda and stores the flag. With nothing stored for that pilot,
    // level and victories start from 0.
    EXPECT_EQ(Startup::CURRENT_CHARACTER, "zavizoda");
    EXPECT_TRUE(Startup::TURBOT_DEKE);
    EXPECT_EQ(stored("turbotDeke"), Value(true));
    EXPECT_EQ(Startup::CURRENT_LEVEL, 0);
    EXPECT_EQ(Startup::CURRENT_VICTORY_COUNT, 0);
    EXPECT_TRUE(shown(BattleScreen::CURRENT_GAME));
}

TEST_F(RouterTest, ACampaignWithoutMissionsDoesNotStartAndALevelPastTheEndResumesTheLast) {
    menu("startButton");
    settle();
    auto select = root->characterSelect()->activeDisplay;
    // There is no file for vivi in the private folder, so the campaign has no missions: the
    // champion select stays and a notice is added to the root.
    choose("vivi");
    settle();
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr);
    EXPECT_TRUE(shown(select));
    std::shared_ptr<ModalDialog> notice;
    for (const auto& child : root->children()) {
        if (auto d = std::dynamic_pointer_cast<ModalDialog>(child)) notice = d;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->messageText()->text().find(Startup::CAMPAIGN_UNAVAILABLE), std::string::npos);
    tap(*notice);
    EXPECT_FALSE(shown(notice));

    // Level 40 is past the six missions and is brought down to 5. The choice is made on the same
    // select screen, which still works after the refusal.
    store("LOCAL_CURRENT_LEVEL_vadodo", 40);
    choose("vadodo");
    settle();
    EXPECT_EQ(Startup::CURRENT_LEVEL, 5);
    EXPECT_TRUE(shown(BattleScreen::CURRENT_GAME));
}

// Stored numbers at and beyond the 32-bit limits, or not numbers at all, resume a campaign within
// its missions and keep the victory count at its end of the range.
struct StoredNumbers {
    double level, victories;
    std::int32_t resumedLevel, victoryCount;
};

class RouterStoredNumbersTest : public RouterTest,
                                public ::testing::WithParamInterface<StoredNumbers> {};

TEST_P(RouterStoredNumbersTest, ResumeWithinTheCampaign) {
    const auto c = GetParam();
    store("LOCAL_CURRENT_LEVEL_vadodo", c.level);
    store("LOCAL_CURRENT_VICTORIES_vadodo", c.victories);
    startCampaign("vadodo");
    EXPECT_EQ(Startup::CURRENT_LEVEL, c.resumedLevel);
    EXPECT_EQ(Startup::CURRENT_VICTORY_COUNT, c.victoryCount);
    // A victory finishes the campaign just at the last level. Adding 1.0 calculates in double, so
    // the expected value itself cannot overflow; a count already at 2147483647 stays there.
    if (c.resumedLevel == 5) {
        endMatch("victory");
        const double next = c.victoryCount == INT32_MAX ? INT32_MAX : c.victoryCount + 1.0;
        EXPECT_EQ(stored("LOCAL_CURRENT_VICTORIES_vadodo"), Value(next))
            << "a finished campaign counts up to the limit, not past it";
    }
}

constexpr double BIG = 1e300;
// One more than the largest 32-bit integer, while its negative is exactly the smallest. NaN lies
// at neither end and is expected to read as 0 for both numbers.
constexpr double TWO_TO_31 = 2147483648.0;
INSTANTIATE_TEST_SUITE_P(Limits, RouterStoredNumbersTest,
                         ::testing::Values(StoredNumbers{BIG, BIG, 5, INT32_MAX},
                                           StoredNumbers{-BIG, -BIG, 0, INT32_MIN},
                                           StoredNumbers{std::nan(""), std::nan(""), 0, 0},
                                           StoredNumbers{TWO_TO_31, TWO_TO_31, 5, INT32_MAX},
                                           StoredNumbers{-TWO_TO_31, TWO_TO_31 - 1, 0, INT32_MAX}));

TEST_F(RouterTest, AStoredSkirmishResumesAndItsEndReturnsToTheMenu) {
    GameData record;
    record.startingPlayer = "mel";
    record.secondPlayer = "vivi";
    record.stageID = "foundry";
    record.gameID = 4321;
    // With a record stored, no new skirmish is drawn: its players, stage and gameID turn up in the
    // Startup fields checked below.
    store("LOCAL_CURRENT_DATA_SKIRMISH", record.serialize());
    store("LOCAL_CURRENT_DATA_mel", "campaign");
    menu("skirmishButton");
    settle();
    EXPECT_TRUE(Startup::IS_QUICK_GAME);
    EXPECT_EQ(Startup::CURRENT_CHARACTER, "mel");
    EXPECT_EQ(Startup::SKIRMISH_OPPONENT, "vivi");
    EXPECT_EQ(Startup::SKIRMISH_CITY, "foundry");
    EXPECT_EQ(Startup::SKIRMISH_ID, 4321);
    EXPECT_EQ(Startup::CURRENT_LEVEL, 0);
    EXPECT_TRUE(shown(BattleScreen::CURRENT_GAME));
    EXPECT_FALSE(shown(root->mainMenu()));
    endMatch("victory");
    EXPECT_TRUE(shown(root->mainMenu()));
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr);
    // The end of the skirmish resets the timer of mel but leaves that pilot's campaign data alone,
    // since the skirmish has its own data key.
    EXPECT_EQ(stored("LOCAL_CURRENT_TIMER_mel"), Value(-1));
    EXPECT_EQ(stored("LOCAL_CURRENT_DATA_mel"), Value("campaign"));
}

TEST_F(RouterTest, NewSkirmishDrawsWidenWithTheChallengeLevel) {
    // 0.9999 picks the last entry of a list shorter than 10000, and it gives the ID 999900, which
    // is 0.9999 of a million.
    rt.setRandomSource([] { return 0.9999; });
    // At 1 both fighters come from the playable list, at 1.6 the opponent comes from the wider
    // one, and at 2 both do.
    struct Case {
        double difficulty;
        const char* player;
        const char* opponent;
    };
    // The last entry of each list: "mel" of the playable ones, "crowd2" of all but support.
    for (const Case& c :
         {Case{1, "mel", "mel"}, Case{1.6, "mel", "crowd2"}, Case{2, "crowd2", "crowd2"}}) {
        Startup::SKIRMISH_DIFFICULTY = c.difficulty;
        menu("skirmishButton");
        settle();
        EXPECT_EQ(Startup::CURRENT_CHARACTER, c.player) << c.difficulty;
        EXPECT_EQ(Startup::SKIRMISH_OPPONENT, c.opponent) << c.difficulty;
        EXPECT_EQ(Startup::SKIRMISH_ID, 999900);
        EXPECT_FALSE(Startup::SKIRMISH_CITY.empty());
        endMatch("defeat");
        ASSERT_TRUE(shown(root->mainMenu())) << c.difficulty;
    }
    // The character t is playable but support, so a draw among playable ones has nobody left and
    // returns an empty ID. Without that restriction n is drawn, although it is not playable.
    auto none =
        platform::parseXml(R"(<core><characters><character id="t" support="true" playable="true"/>
                           <character id="n" playable="false"/></characters></core>)");
    EXPECT_EQ(Startup::SelectRandomCharacterID(none.root, true), "");
    EXPECT_EQ(Startup::SelectRandomCharacterID(none.root), "n");
}

// Draws over the whole range of the random source never pick a support character; screens name
// characters by their names.
TEST_F(RouterTest, SkirmishDrawsLeaveOutSupportCharactersAndNamesComeFromTheTemplates) {
    std::set<std::string> drawn;
    for (int i = 0; i < 1000; ++i) {
        // The lambda takes i by value because the source stays installed after the loop pass that
        // made it. Steps of 0.001 are fine enough to reach every entry of a list shorter than
        // 1000.
        rt.setRandomSource([i] { return i / 1000.0; });
        drawn.insert(Startup::SelectRandomCharacterID(root->coreData()));
    }
    EXPECT_FALSE(drawn.contains("gideondebug"));
    EXPECT_FALSE(drawn.contains("turbot"));
    EXPECT_TRUE(drawn.contains("crowd2") && drawn.contains("vadodo"));
    EXPECT_EQ(Startup::getCharacterName("gideondebug"), "Gideon Debug");
    EXPECT_EQ(Startup::getCharacterName("crowd1"), "Crowd");
    // An ID without a template comes back unchanged.
    EXPECT_EQ(Startup::getCharacterName("nobody"), "nobody");
}

class OnlineRouterTest : public RouterTest {
protected:
    void SetUp() override {
        // The base set-up resets the game state and boots, so the login and the server are set
        // after it.
        RouterTest::SetUp();
        UserAuthentication::hasAuthenticated = true;
        UserAuthentication::username = "pilot";
        // The data server takes every challenge: an accepted one is answered with its record.
        UserAuthentication::AUTH_SERVER = "https://data.test/";
        // The reply is built when the request arrives, from MULTIPLAYER_DATA at that moment. Empty
        // data gives a bare "OK;", which ends in the message that the challenge was issued; with a
        // record behind it the match starts.
        server->answer("https://data.test/newGame.php",
                       [](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
                           return pf::HttpReply{.status = 200,
                                                .body = "OK;" + Startup::MULTIPLAYER_DATA};
                       });
        pf::setTransport(server);
    }
    void TearDown() override {
        pf::setTransport(nullptr);
        RouterTest::TearDown();
    }
    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    // The returned pointer keeps the lobby alive after the root drops it, so a test can still ask
    // where it is.
    std::shared_ptr<MultiplayerMenu> openLobby() {
        menu("multiplayerButton");
        settle();
        return root->multiplayerMenu();
    }
};

TEST_F(OnlineRouterTest, AnIssuedChallengeIsAcknowledgedThenTheMenuReturns) {
    auto lobby = openLobby();
    ASSERT_TRUE(shown(lobby));
    EXPECT_TRUE(shown(root->mainMenu())) << "the lobby opens over the menu";
    EXPECT_EQ(lobby->communicating()->parent(), lobby.get()) << "it asks for the matches at once";
    EXPECT_EQ(TransitionAnimation::ACTIVE_TRANSITION, nullptr);
    Startup::MULTIPLAYER_DATA.clear();
    lobby->dispatchEvent(pf::Event(MultiplayerMenu::CHOOSE_PLAYER));
    EXPECT_EQ(TransitionAnimation::ACTIVE_TRANSITION, nullptr) << "no transition to the select";
    EXPECT_FALSE(shown(lobby));
    auto select = root->characterSelect()->activeDisplay;
    ASSERT_TRUE(shown(select));
    choose("vadodo");
    // Two frames are enough for the request to be answered and the dialog to appear; no transition
    // has to finish first.
    runFrames(2);
    auto dialog = root->routerDialog();
    ASSERT_TRUE(shown(dialog));
    EXPECT_NE(dialog->messageText()->text().find(Startup::CHALLENGE_ISSUED), std::string::npos);
    settle();
    EXPECT_TRUE(shown(dialog)) << "the message waits for its tap";
    // The tap starts the way back but does not remove the dialog, which goes together with the
    // champion select when the root is cleared.
    tap(*dialog);
    EXPECT_TRUE(shown(dialog)) << "and stays until the root is cleared";
    settle();
    EXPECT_TRUE(shown(root->mainMenu()));
    EXPECT_FALSE(shown(dialog));
    EXPECT_FALSE(shown(select));
}

TEST_F(OnlineRouterTest, AnAcceptedChallengeStartsTheMatchAndItsEndBuildsANewMenu) {
    // Held so that the new menu cannot reuse its address, which would spoil the comparison at the
    // end.
    auto oldMenu = root->mainMenu();
    auto lobby = openLobby();
    Startup::MULTIPLAYER_DATA.clear();
    lobby->dispatchEvent(pf::Event(MultiplayerMenu::CHOOSE_PLAYER));
    Startup::MULTIPLAYER_DATA = "a challenge record";
    Tile::INVERT_OWNED_TILES = true;
    choose("vadodo");
    settle();
    ASSERT_TRUE(shown(BattleScreen::CURRENT_GAME));
    EXPECT_EQ(root->mainMenu(), nullptr) << "an online match drops the menu";
    EXPECT_TRUE(shown(root->characterSelect()->activeDisplay)) << "it stays beneath the battle";
    EXPECT_FALSE(Tile::INVERT_OWNED_TILES);
    endMatch("victory");
    ASSERT_TRUE(shown(root->mainMenu()));
    EXPECT_NE(root->mainMenu(), oldMenu);
    // An online match leaves neither a timer nor match data under the pilot's local keys.
    EXPECT_TRUE(stored("LOCAL_CURRENT_TIMER_" + Startup::CURRENT_CHARACTER).isNull());
    EXPECT_TRUE(stored("LOCAL_CURRENT_DATA_" + Startup::CURRENT_CHARACTER).isNull());
}

TEST_F(OnlineRouterTest, AMatchOpenedFromTheLobbyStartsBehindAnInputBlocker) {
    auto lobby = openLobby();
    Startup::IS_MULTIPLAYER_GAME = false;
    lobby->dispatchEvent(pf::Event(MultiplayerMenu::START_TOURNAMENT));
    EXPECT_TRUE(Startup::IS_MULTIPLAYER_GAME);
    // The blocker is fully transparent, so it is in the display list during the transition without
    // hiding what lies beneath.
    auto blocker = root->getChildByName("inputBlocker");
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->alpha(), 0);
    settle();
    EXPECT_TRUE(shown(BattleScreen::CURRENT_GAME));
    EXPECT_FALSE(shown(lobby));
    EXPECT_EQ(root->multiplayerMenu(), nullptr);
}

TEST_F(RouterTest, AnAccountInUseElsewhereStopsTheMatchSavingAndShowsTheNotice) {
    startCampaign("vadodo");
    auto battle = BattleScreen::current();
    ASSERT_NE(battle, nullptr);
    root->dataReloadReturnToMainMenu();
    // Checked before any time passes: saving stops at once, not when the battle is disposed of
    // during the transition.
    EXPECT_FALSE(battle->safeToSave);
    settle();
    EXPECT_TRUE(battle->disposed());
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr);
    EXPECT_TRUE(shown(root->mainMenu()));
    auto dialog = root->routerDialog();
    ASSERT_TRUE(shown(dialog));
    EXPECT_NE(dialog->messageText()->text().find("MULTIPLE ACTIVE GAMES DETECTED!"),
              std::string::npos);
    // While this is set, an account save leads to no upload; the tap on the notice releases it.
    EXPECT_TRUE(Startup::REQUIRE_CLOUD_LOAD);
    tap(*dialog);
    EXPECT_FALSE(Startup::REQUIRE_CLOUD_LOAD);
}

TEST_F(RouterTest, LeavingAMatchOrTheDatabankReturnsToTheMenuAndStaleReportsAreIgnored) {
    startCampaign("vadodo");
    auto battle = BattleScreen::current();
    endMatch("quit");
    EXPECT_TRUE(shown(root->mainMenu()));
    EXPECT_TRUE(battle->disposed());
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr);
    // The disposed battle reports its end once more. Acting on that report would start another
    // battle while the menu is up.
    battle->dispatchEvent(pf::Event(BattleScreen::END_GAME_SCREEN, true));
    settle();
    EXPECT_TRUE(shown(root->mainMenu()));
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr);

    menu("databankButton");
    settle();
    ASSERT_TRUE(shown(root->databank()));
    EXPECT_FALSE(shown(root->mainMenu()));
    root->eventShowDatabankFromMainMenu();
    EXPECT_TRUE(shown(root->databank())) << "a repeated request changes nothing";
    runFrames(1);
    tap(*root->databank()->activeTitleBar()->backButton());
    settle();
    EXPECT_TRUE(shown(root->mainMenu()));
    EXPECT_FALSE(shown(root->databank()));
}

TEST_F(RouterTest, ALaterRequestDuringTheSameTransitionBuildsNoSecondBattle) {
    menu("startButton");
    settle();
    choose("vadodo");
    // 500 ms falls after the battle was made but before the uncovering ends. A second transition
    // request at that moment must not run the finished screen change again.
    advance(500);
    auto battle = BattleScreen::current();
    ASSERT_NE(TransitionAnimation::ACTIVE_TRANSITION, nullptr) << "still uncovering";
    TransitionAnimation::addTransition();
    settle();
    EXPECT_EQ(BattleScreen::CURRENT_GAME, battle);
    EXPECT_EQ(Startup::CURRENT_LEVEL, 0);
    EXPECT_FALSE(battle->disposed());
}

TEST_F(RouterTest, TheOnlineBattleTakesTheScreenSizeLayoutWhenThereIsOne) {
    EXPECT_EQ(root->getCurrentUIXML().attribute("target").value_or(""), "iOS");
    // 640x1136 matches the section added in SetUp, while 640x960 has no section and falls back to
    // the plain iOS layout.
    Startup::STAGE_WIDTH = 640;
    Startup::STAGE_HEIGHT = 1136;
    EXPECT_EQ(root->getCurrentUIXML().attribute("target").value_or(""), "iOS_640x1136");
    Startup::STAGE_HEIGHT = 960;
    EXPECT_EQ(root->getCurrentUIXML().attribute("target").value_or(""), "iOS");
}

} // namespace
} // namespace vz::test
