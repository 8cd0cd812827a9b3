#include "battle/OnlineWait.hpp"
#include "content/Achievement.hpp"
#include "content/GameMain.hpp"
#include "economy/IAP.hpp"
#include "platform/application.hpp"
#include "platform/http_fake.hpp"
#include "platform/text_field.hpp"
#include "record_fixture.hpp"

namespace vz::test {
namespace {

const std::string DATA = "https://data.test/1.0.0/";
const std::string RECORD = DATA + "record.php";
const std::string STATUS = DATA + "mpStatus.php";
const std::string GAMES = DATA + "getGames.php";
const std::string HASH(40, 'a');
const std::string ME = "pilot one", THEM = "pilot two";
// The foundry's board: the opponent's row on top, the player's at the bottom, no vacant tile.
const std::string BOARD = "rrrrrrnFnnFnnSnnSnnSnnSnnFnnFnbbbbbb";
const std::string LETTERS = "CATZZZ" + std::string(24, 'Z') + "DOGZZZ";

TEST(OnlineWaitTest, ReadsTheServersRepliesAndSignsTheMove) {
    UserAuthentication::AUTH_SERVER = DATA;
    UserAuthentication::SALT = "pepper";
    UserAuthentication::username = ME;
    UserAuthentication::passwordHash = HASH;
    const OnlineWait::Move move{.move = "M:0,1:A:pilot one",
                                .opponent = THEM,
                                .gameID = 41,
                                .actionIndex = 3,
                                .forfeit = "0"};
    const std::string signature = OnlineWait::signature(move);
    EXPECT_EQ(signature, UserAuthentication::hashPassword("pilot one_" + HASH +
                                                          "_M:0,1:A:pilot one_41_pilot two_"));
    EXPECT_EQ(OnlineWait::moveAddress(move), RECORD + "?p=pilot%20one&a=" + HASH +
                                                 "&d=M%3A0%2C1%3AA%3Apilot%20one&f=pilot%20two&h=" +
                                                 signature + "&i=41&v=15&x=3&z=0");

    struct Count {
        std::string reply;
        std::int32_t count;
    };
    for (const Count& c : {Count{"3", 3}, Count{"0", 0}, Count{"", 0}, Count{"fail", 0},
                           Count{"2 ", 0}, Count{"-4", 0}, Count{"99999999999", 0}}) {
        EXPECT_EQ(OnlineWait::moveCount(c.reply), c.count) << "'" << c.reply << "'";
    }
    std::string record;
    EXPECT_TRUE(OnlineWait::recordText("OK;a,b", record));
    EXPECT_EQ(record, "a,b");
    for (const char* refused : {"OK", "OK:", "ok;a", "invalid credentials", ""}) {
        EXPECT_FALSE(OnlineWait::recordText(refused, record)) << refused;
    }
}

// An online match of "pilot one" (vivi) against "pilot two" (vadodo), who issued the challenge
// and so moves first; the data server answered in-process.
class OnlineMatchTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        if (HasFatalFailure()) return;
        UserAuthentication::AUTH_SERVER = DATA;
        UserAuthentication::SALT = "pepper";
        UserAuthentication::username = ME;
        UserAuthentication::passwordHash = HASH;
        Startup::DEVICE_IDENTIFIER = "device-1";
        pf::setTransport(fake);
        fake->answer(STATUS, [this](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
            if (statusReply.empty()) return pf::HttpReply{.error = "unreachable"};
            return pf::HttpReply{.status = 200, .body = statusReply};
        });
        fake->answer(GAMES, [this](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
            return pf::HttpReply{.status = 200, .body = gamesReply};
        });
        fake->answer(RECORD, [this](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
            if (holdMoves) return std::nullopt;
            return pf::HttpReply{.status = 200, .body = moveReply};
        });
    }
    void TearDown() override {
        pf::setTransport(nullptr);
        RecordFixture::TearDown();
    }
    static GameData header() {
        GameData record;
        record.startingPlayer = THEM;
        record.secondPlayer = ME;
        record.startingConfiguration = BOARD;
        record.startingLetters = LETTERS;
        record.gameID = 41;
        record.startingMecha = "vadodo";
        record.secondMecha = "vivi";
        record.hasStarted = "1";
        record.stageID = "foundry";
        return record;
    }
    static TurnData move(const std::string& action, const std::string& data,
                         const std::string& mover, const std::string& letters = LETTERS) {
        TurnData m;
        m.action = action;
        m.actionData = data;
        m.newLetters = letters;
        m.playerID = mover;
        return m;
    }
    std::shared_ptr<BattleScreen> startOnline(const GameData& record) {
        Startup::MULTIPLAYER_DATA = record.serialize();
        root->eventStartPlayingFromMultiplayerMenu();
        auto screen = awaitScreen();
        if (!screen) return nullptr;
        for (int step = 0; step < 400 && begins.entries.empty(); ++step) {
            runFrames(3);
            dismissHelp();
        }
        return begins.entries.empty() ? nullptr : screen;
    }
    // Runs the clock until the battle waits with one move-count request out.
    void awaitWait(BattleScreen& screen) {
        for (int step = 0; step < 200 && sent(STATUS).empty(); ++step) {
            advance(100);
            dismissHelp();
        }
        ASSERT_TRUE(screen.isAwaitingMpTurn);
        ASSERT_FALSE(sent(STATUS).empty());
    }
    std::vector<pf::URLVariables> sent(const std::string& address) const {
        std::vector<pf::URLVariables> all;
        for (const auto& request : fake->requests()) {
            if (request.url.substr(0, request.url.find('?')) == address)
                all.push_back(pf::requestVariables(request));
        }
        return all;
    }
    static std::string value(const pf::URLVariables& variables, const std::string& name) {
        const std::string* found = variables.get(name);
        return found ? *found : "<unset>";
    }
    static bool shown(const BattleScreen& screen, const pf::DisplayObjectPtr& notice) {
        return notice && notice->parent() == &screen;
    }
    static std::string noticeLabel(const BattleScreen& screen) {
        auto* clip = dynamic_cast<pf::MovieClip*>(screen.loadingNotice.get());
        return clip && shown(screen, screen.loadingNotice) ? clip->currentLabel() : "<hidden>";
    }
    static std::string noticeText(const BattleScreen& screen, const std::string& name) {
        auto* notice = dynamic_cast<pf::DisplayObjectContainer*>(screen.loadingNotice.get());
        auto field = notice ? notice->child<pf::TextField>(name) : nullptr;
        return field ? field->text() : "<none>";
    }
    void spell(BattleScreen& screen, const std::vector<int>& positions) {
        auto board = std::dynamic_pointer_cast<TileBoard>(screen.currentTileboard);
        for (int p : positions) {
            dismissHelp();
            ASSERT_TRUE(screen.TileClicked(board->GetTile(p))) << p;
        }
    }

    std::shared_ptr<pf::FakeTransport> fake = std::make_shared<pf::FakeTransport>();
    std::string statusReply = "0", gamesReply, moveReply = "OK";
    bool holdMoves = false;
};

TEST_F(OnlineMatchTest, TheWaitPollsTheMoveCountAndReplaysTheNewMovesIntoThePlayersTurn) {
    UserAuthentication::MP_STATUS_COUNT = 2;
    auto screen = startOnline(header());
    ASSERT_NE(screen, nullptr);
    awaitWait(*screen);
    EXPECT_FALSE(screen->currentTurn());
    EXPECT_TRUE(shown(*screen, screen->enemyTurnDisplay)) << "the opponent's-turn notice";
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 1) << "this match no longer awaits the player";
    const auto first = sent(STATUS).front();
    for (const auto& [key, expected] : std::vector<std::pair<std::string, std::string>>{
             {"p", ME}, {"a", HASH}, {"g", "41"}, {"v", "15"}, {"d", "device-1"}}) {
        EXPECT_EQ(value(first, key), expected) << key;
    }

    // As many moves as the battle knows: the next request follows 5000 ms later; a failure
    // backs off to 30000 ms.
    advance(4900);
    EXPECT_EQ(sent(STATUS).size(), 1u);
    advance(200);
    ASSERT_EQ(sent(STATUS).size(), 2u);
    statusReply.clear();
    advance(5100);
    ASSERT_EQ(sent(STATUS).size(), 3u);
    advance(29000);
    EXPECT_EQ(sent(STATUS).size(), 3u);
    EXPECT_TRUE(shown(*screen, screen->enemyTurnDisplay)) << "the notice stays while unreachable";
    EXPECT_TRUE(sent(GAMES).empty());

    // The opponent spelled CAT on its own row: the record is loaded and the word is shown.
    GameData played = header();
    const std::string after = "XYZZZZ" + LETTERS.substr(6);
    played.gameMoves.push_back(move("A", "0,1,2", THEM, after));
    gamesReply = "OK;" + played.serialize();
    statusReply = "1";
    advance(1200);
    ASSERT_EQ(sent(GAMES).size(), 1u);
    EXPECT_EQ(value(sent(GAMES)[0], "g"), "41");
    runFrames(2);
    EXPECT_FALSE(shown(*screen, screen->enemyTurnDisplay));
    EXPECT_TRUE(screen->replayMode);
    EXPECT_EQ(screen->actionIndex, 1);
    const double health = screen->playerCharacter->curHealth;
    for (int step = 0; step < 300 && !screen->currentTurn(); ++step)
        advance(100);
    ASSERT_TRUE(screen->currentTurn()) << "the shown word hands the turn to the player";
    EXPECT_LT(screen->playerCharacter->curHealth, health) << "the shown word hit the player";
    EXPECT_FALSE(screen->isAwaitingMpTurn);
    advance(500);
    EXPECT_FALSE(screen->replayMode);
    EXPECT_EQ(Startup::MULTIPLAYER_DATA, played.serialize());
    EXPECT_EQ(
        std::dynamic_pointer_cast<TileBoard>(screen->currentTileboard)->GetAllLetters({0, 1, 2}),
        after);
    const auto polls = sent(STATUS).size();
    advance(12000);
    EXPECT_EQ(sent(STATUS).size(), polls) << "no polling on the player's turn";
}

TEST_F(OnlineMatchTest, MovesAreSentOneAtATimeInOrderAndAnyReplyButOKStopsTheQueue) {
    // The opponent's word is shown at the match begin; then the player is to move.
    GameData record = header();
    record.gameMoves.push_back(move("A", "0,1,2", THEM));
    auto screen = startOnline(record);
    ASSERT_NE(screen, nullptr);
    for (int step = 0; step < 300 && !screen->currentTurn(); ++step)
        advance(100);
    ASSERT_TRUE(screen->currentTurn());
    EXPECT_EQ(screen->actionIndex, 1);

    holdMoves = true;
    screen->saveGameData("R", "", LETTERS);
    screen->saveGameData("0", "1234", LETTERS);
    screen->saveGameData("R", "", LETTERS);
    ASSERT_EQ(sent(RECORD).size(), 1u) << "one request in flight";
    EXPECT_EQ(noticeLabel(*screen), "communicating");
    const auto firstMove = sent(RECORD)[0];
    EXPECT_EQ(value(firstMove, "d"), LETTERS + "::R:" + ME);
    EXPECT_EQ(value(firstMove, "f"), "");
    EXPECT_EQ(value(firstMove, "x"), "1");
    EXPECT_EQ(value(firstMove, "z"), "0");
    EXPECT_EQ(value(firstMove, "h"), UserAuthentication::hashPassword(
                                         ME + "_" + HASH + "_" + LETTERS + "::R:" + ME + "_41__"));
    holdMoves = false;
    for (int frame = 0; frame < 10 && sent(RECORD).size() < 3; ++frame)
        runFrames(1);
    ASSERT_EQ(sent(RECORD).size(), 3u);
    EXPECT_EQ(value(sent(RECORD)[1], "d"), LETTERS + ":1234:0:" + ME);
    // Each queued move has the next index, whatever is in flight when it is queued.
    EXPECT_EQ(value(sent(RECORD)[1], "x"), "2");
    EXPECT_EQ(value(sent(RECORD)[2], "x"), "3");
    runFrames(3);
    EXPECT_EQ(noticeLabel(*screen), "<hidden>") << "gone after the last OK";
    EXPECT_EQ(screen->actionIndex, 4);

    moveReply = "ok";
    screen->saveGameData("R", "", LETTERS);
    runFrames(3);
    EXPECT_EQ(noticeLabel(*screen), "errorState") << "only \"OK\" is a success";
    EXPECT_EQ(noticeText(*screen, "errorHint"), "The server refused the move: ok\nTap to close.");
    screen->saveGameData("R", "", LETTERS);
    runFrames(3);
    EXPECT_EQ(sent(RECORD).size(), 4u) << "a stopped queue sends nothing more";
    tap(*screen->loadingNotice);
    advance(2500);
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr) << "a tap on the error leads to the menu";
    EXPECT_NE(root->mainMenu(), nullptr);
}

TEST_F(OnlineMatchTest, ARefusalSaysWhatTheServerAnswered) {
    struct Case {
        std::string reply, label, hint;
    };
    const Case cases[] = {
        {"It is not your turn.", "errorState",
         "The server refused the move: It is not your turn.\nTap to close."},
        {"invalid signature", "errorState",
         "The server could not check the move: the game and the server are set up with "
         "different salts.\nTap to close."},
        {"invalid credentials", "errorCredentials", ""},
    };
    for (const auto& c : cases) {
        GameData record = header();
        record.gameMoves.push_back(move("A", "0,1,2", THEM));
        begins.entries.clear();
        auto screen = startOnline(record);
        ASSERT_NE(screen, nullptr);
        for (int step = 0; step < 300 && (!screen->currentTurn() || screen->replayMode); ++step)
            advance(100);
        ASSERT_TRUE(screen->currentTurn() && !screen->replayMode);
        moveReply = c.reply;
        screen->saveGameData("R", "", LETTERS);
        runFrames(3);
        EXPECT_EQ(noticeLabel(*screen), c.label) << c.reply;
        if (!c.hint.empty()) {
            EXPECT_EQ(noticeText(*screen, "errorHint"), c.hint);
        }
        root->eventReturnToMenu();
        advance(2500);
    }
}

TEST_F(OnlineMatchTest, AWordsCreditsArePaidWhenTheServerTakesItsMove) {
    Startup::CURRENT_IAP = std::make_shared<IAP>();
    GameData record = header();
    record.gameMoves.push_back(move("A", "0,1,2", THEM));
    auto screen = startOnline(record);
    ASSERT_NE(screen, nullptr);
    for (int step = 0; step < 300 && !screen->currentTurn(); ++step)
        advance(100);
    ASSERT_TRUE(screen->currentTurn());
    const std::int32_t before = Startup::CURRENT_IAP->getCredits();

    holdMoves = true;
    spell(*screen, {30, 31, 32});
    dismissHelp();
    const auto box = screen->enemyMecha->getBounds(nullptr);
    releaseAt(box.x + box.width / 2, box.y + 20);
    // The move, apart from the played word's own record.
    const auto moves = [&] {
        const auto all = sent(RECORD);
        return std::count_if(all.begin(), all.end(), [](const auto& v) { return v.get("d"); });
    };
    for (int frame = 0; frame < 300 && moves() == 0; ++frame)
        runFrames(1);
    ASSERT_EQ(moves(), 1);
    ASSERT_GT(screen->creditsEarned, 0);
    EXPECT_EQ(Startup::CURRENT_IAP->getCredits(), before) << "nothing before the server's OK";

    holdMoves = false;
    runFrames(10);
    EXPECT_EQ(Startup::CURRENT_IAP->getCredits(), before + screen->creditsEarned);
}

TEST_F(OnlineMatchTest, AWonMatchOpenedAgainChangesNoStatistic) {
    GameData record = header();
    record.gameMoves.push_back(move("A", "0,1,2", THEM));
    record.gameMoves.push_back(move("A", "30,31,32", ME));
    record.gameMoves.push_back(move("F", "", THEM));
    record.winner = ME;
    const auto victories = [] {
        return Startup::CURRENT_DATA->loadData(Achievement::TRACKING_PREFIX + "mpVictory");
    };
    const pf::Value before = victories();
    for (int review = 0; review < 2; ++review) {
        begins.entries.clear();
        auto screen = startOnline(record);
        ASSERT_NE(screen, nullptr);
        for (int step = 0; step < 600 && screen->outcome().empty(); ++step) {
            advance(100);
            dismissHelp();
        }
        EXPECT_EQ(screen->outcome(), "victory");
        EXPECT_EQ(victories(), before) << review;
        root->eventReturnToMenu();
        advance(2500);
    }
}

TEST_F(OnlineMatchTest, ARecordWithoutTheMovesTheBattleKnowsStopsTheMatchBehindTheError) {
    GameData record = header();
    record.gameMoves.push_back(move("A", "0,1,2", THEM));
    record.gameMoves.push_back(move("A", "30,31,32", ME));
    auto screen = startOnline(record);
    ASSERT_NE(screen, nullptr);
    awaitWait(*screen);
    // The server counts three moves but sends a record with only the first.
    GameData shorter = header();
    shorter.gameMoves.push_back(move("A", "0,1,2", THEM));
    gamesReply = "OK;" + shorter.serialize();
    statusReply = "3";
    advance(5200);
    ASSERT_EQ(sent(GAMES).size(), 1u);
    runFrames(3);
    EXPECT_EQ(noticeLabel(*screen), "errorState");
    EXPECT_FALSE(screen->replayMode);
    EXPECT_EQ(screen->gameData->gameMoves.size(), 2u) << "the battle's record is kept";
    for (const char* refused : {"invalid credentials", "OK", "fail"}) {
        gamesReply = refused;
        screen->loadingNotice->parent()->removeChild(screen->loadingNotice.get());
        fake->answer(STATUS, 200, "3");
        screen->setTimerAction("checkForMpTurn", 10);
        advance(200);
        EXPECT_EQ(noticeLabel(*screen), "errorState") << refused;
    }
    EXPECT_EQ(takeErrors(), std::vector<std::string>{});
}

TEST_F(OnlineMatchTest, AnAlertDuringTheWaitIsHeldUntilTheNextReplyAndShownOnce) {
    UserAuthentication::MP_STATUS_COUNT = 2;
    UserAuthentication::MP_STATUS_FLAG = true;
    auto screen = startOnline(header());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->multiplayerNotificationDisplay, nullptr) << "no growth since the opening";
    awaitWait(*screen);
    ASSERT_EQ(screen->currentMpStatusCount, 2);

    UserAuthentication::MP_STATUS_COUNT = 2;
    UserAuthentication::MP_STATUS_DISPATCHER->dispatchEvent(
        pf::Event(UserAuthentication::MP_STATUS_ALERT));
    UserAuthentication::MP_STATUS_COUNT = 3;
    UserAuthentication::MP_STATUS_DISPATCHER->dispatchEvent(
        pf::Event(UserAuthentication::MP_STATUS_ALERT));
    EXPECT_TRUE(screen->hasReceivedMpStatusAlert);
    EXPECT_EQ(screen->multiplayerNotificationDisplay, nullptr) << "held during the wait";
    advance(5200);
    ASSERT_NE(screen->multiplayerNotificationDisplay, nullptr);
    EXPECT_TRUE(shown(*screen, screen->multiplayerNotificationDisplay));
    EXPECT_FALSE(screen->hasReceivedMpStatusAlert);
    EXPECT_EQ(screen->currentMpStatusCount, 3);

    // A push notification with a higher count flashes the same notice after the next reply.
    pf::Application::current().pushNotifications().deliverNotification({});
    UserAuthentication::MP_STATUS_COUNT = 4;
    advance(5200);
    auto notice = screen->multiplayerNotificationDisplay;
    EXPECT_EQ(notice->currentLabel(), "flashNotifier");
    EXPECT_EQ(screen->currentMpStatusCount, 4);
    tap(*notice);
    advance(2500);
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr) << "the notice leads to the main menu";
}

} // namespace
} // namespace vz::test
