#include "battle/record_fixture.hpp"
#include "platform/crypto.hpp"
#include "platform/http_fake.hpp"
#include "platform/http_transport.hpp"
#include "running_server.hpp"
#include "support/local_server.hpp"

#include <httplib.h>

namespace vz::test {
namespace {

using namespace std::chrono_literals;

// Any three letters spell a word here, so that both players can play from the letters the
// server dealt.
std::vector<std::string> everyThreeLetters() {
    std::vector<std::string> words;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b)
            for (char c = 'A'; c <= 'Z'; ++c)
                words.push_back(std::string{a, b, c});
    return words;
}

// The two players, and how the first types the second's name when challenging.
struct Players {
    std::string ann, bob, bobAsTyped;
};

// Two players, Ann and Bob, on one machine against the real data server: each session is the
// game's own, switched by its log-in state.
class OnlineMatchEndToEndTest : public RecordFixture,
                                public ::testing::WithParamInterface<Players> {
protected:
    void prepareData() override {
        for (const auto& name : DICTIONARIES) {
            std::ofstream(data / "dict" / name, std::ios::binary)
                << DictionaryFormat::encode(everyThreeLetters());
        }
    }
    void SetUp() override {
        RecordFixture::SetUp();
        if (HasFatalFailure()) return;
        setenv("no_proxy", "127.0.0.1", 1);
        pf::setTransport(nullptr);
        UserAuthentication::AUTH_SERVER = server.base();
        UserAuthentication::SALT = SERVER_SALT;
        for (const std::string& name : {annName, bobName}) {
            auto reply =
                http.Get("/1.0.0/login.php",
                         {{"u", name}, {"e", ""}, {"p", hashOf(name)}, {"c", "YES"}, {"v", "15"}},
                         httplib::Headers());
            ASSERT_TRUE(reply && reply->body == "created");
        }
    }
    void TearDown() override {
        pf::setTransport(nullptr);
        RecordFixture::TearDown();
    }
    static std::string hashOf(const std::string& name) {
        return platform::sha1Hex(name + " secret" + SERVER_SALT);
    }
    void playAs(const std::string& name) {
        UserAuthentication::username = name;
        UserAuthentication::passwordHash = hashOf(name);
        UserAuthentication::hasAuthenticated = true;
        Startup::DEVICE_IDENTIFIER = name + "-device";
    }
    std::string games(const std::string& name, const std::string& id = "") {
        httplib::Params params{{"p", name}, {"a", hashOf(name)}};
        if (!id.empty()) params.emplace("g", id);
        params.emplace("v", "15");
        auto reply = http.Get("/1.0.0/getGames.php", params, httplib::Headers());
        return reply ? reply->body : "<no reply>";
    }
    bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return runUntil(
            rt,
            [&] {
                dismissHelp();
                return done();
            },
            limit);
    }
    // The online champion select as the lobby opens it, the character chosen and started.
    void challengeSetup(const std::string& character) {
        root->eventAddMultiplayerCharacterSelect();
        runFrames(1);
        dismissHelp();
        auto& select = *root->characterSelect();
        tapPart(*select.activeDisplay, character);
        dismissHelp();
        tapPart(*select.activeDisplay, "startButton");
    }
    // Opens the match with the record the server holds now, as the lobby does.
    std::shared_ptr<BattleScreen> openMatch(const std::string& name, const std::string& id) {
        const std::string reply = games(name, id);
        EXPECT_EQ(reply.rfind("OK;", 0), 0u) << reply;
        Startup::MULTIPLAYER_DATA = reply.substr(3);
        root->eventStartPlayingFromMultiplayerMenu();
        return awaitBattle();
    }
    // The battle the router made, run to its match begin; none when it never begins.
    std::shared_ptr<BattleScreen> awaitBattle() {
        if (!until([] { return BattleScreen::CURRENT_GAME != nullptr; })) return nullptr;
        auto screen = BattleScreen::current();
        begins.entries.clear();
        begins.listen(*screen, BattleScreen::BEGIN_MATCH);
        return until([&] { return !begins.entries.empty(); }) ? screen : nullptr;
    }
    // Spells the word on the three tiles and fires it at the opponent.
    void playWord(BattleScreen& screen, const std::vector<int>& positions) {
        auto board = std::dynamic_pointer_cast<TileBoard>(screen.currentTileboard);
        for (int p : positions) {
            dismissHelp();
            ASSERT_TRUE(screen.TileClicked(board->GetTile(p))) << p;
        }
        dismissHelp();
        const auto box = screen.enemyMecha->getBounds(nullptr);
        releaseAt(box.x + box.width / 2, box.y + 20);
    }
    void leave(BattleScreen& screen) {
        ASSERT_TRUE(screen.enemyTurnDisplay && screen.enemyTurnDisplay->parent());
        tap(*screen.enemyTurnDisplay);
        ASSERT_TRUE(until([] { return BattleScreen::CURRENT_GAME == nullptr; }));
        advance(1500);
    }
    // The moves of a getGames.php record reply.
    static std::size_t movesOf(const std::string& reply) {
        GameData record;
        return reply.rfind("OK;", 0) == 0 && record.deserialize(reply.substr(3))
                   ? record.gameMoves.size()
                   : 0;
    }

    const std::string annName = GetParam().ann;
    const std::string bobName = GetParam().bob;
    RunningServer server{"online-e2e"};
    httplib::Client http{"127.0.0.1", server.port()};
};

TEST_P(OnlineMatchEndToEndTest, AChallengeAcceptedPlayedByBothAndWonIsSeenByBoth) {
    // Ann challenges Bob.
    playAs(annName);
    Startup::IS_MULTIPLAYER_GAME = true;
    Startup::MULTIPLAYER_OPPONENT_SEARCH = GetParam().bobAsTyped;
    Startup::MULTIPLAYER_DATA.clear();
    challengeSetup("vadodo");
    ASSERT_TRUE(until([&] { return root->routerDialog() && root->routerDialog()->parent(); }));
    tap(*root->routerDialog());
    advance(2000);

    // Bob accepts from his list; his battle waits for Ann, who moves first.
    playAs(bobName);
    std::string list = games(bobName);
    ASSERT_EQ(list.rfind("OK;", 0), 0u) << list;
    GameData challenge;
    ASSERT_TRUE(challenge.deserialize(list.substr(3, list.find('|') - 3)));
    const std::string id = std::to_string(challenge.gameID);
    ASSERT_EQ(challenge.startingPlayer, annName);
    ASSERT_EQ(challenge.secondPlayer, bobName);
    Startup::MULTIPLAYER_OPPONENT_SEARCH.clear();
    Startup::MULTIPLAYER_DATA = games(bobName, id).substr(3);
    challengeSetup("vivi");
    auto bob = awaitBattle();
    ASSERT_NE(bob, nullptr);
    ASSERT_TRUE(until([&] { return bob->isAwaitingMpTurn; }));
    leave(*bob);
    bob.reset();

    // Ann plays a word through her battle; it ends her turn and reaches the server.
    playAs(annName);
    auto ann = openMatch(annName, id);
    ASSERT_NE(ann, nullptr);
    ASSERT_TRUE(until([&] { return ann->currentTurn(); }));
    playWord(*ann, {8, 9, 11});
    ASSERT_TRUE(until([&] { return movesOf(games(annName, id)) == 1 && ann->isAwaitingMpTurn; }));
    leave(*ann);
    ann.reset();

    // Bob sees Ann's word replayed when he opens the match, and answers it. His device's
    // request is held on the way, to arrive while Ann waits.
    playAs(bobName);
    bob = openMatch(bobName, id);
    ASSERT_NE(bob, nullptr);
    ASSERT_TRUE(until([&] { return bob->currentTurn() && !bob->replayMode; }, 30s));
    auto held = std::make_shared<pf::FakeTransport>();
    std::string bobsMove;
    held->answer(server.base() + "record.php",
                 [&bobsMove](const pf::HttpRequest& request) -> std::optional<pf::HttpReply> {
                     // The played word's own record is not awaited; the move is held.
                     if (!pf::requestVariables(request).get("d"))
                         return pf::HttpReply{.status = 200, .body = "OK"};
                     bobsMove = request.url;
                     return std::nullopt;
                 });
    pf::setTransport(held);
    playWord(*bob, {14, 15, 17});
    ASSERT_TRUE(until([&] { return !bobsMove.empty(); }));
    // Leaving drops the held request with the battle.
    root->eventReturnToMenu();
    pf::setTransport(nullptr);
    advance(2500);
    bob.reset();

    // Ann waits for Bob; his move arrives and her wait replays it into her turn.
    playAs(annName);
    ann = openMatch(annName, id);
    ASSERT_TRUE(until([&] { return ann->isAwaitingMpTurn; }, 30s));
    const std::string path = bobsMove.substr(bobsMove.find("/1.0.0/"));
    auto arrived = http.Get(path.c_str());
    ASSERT_TRUE(arrived);
    ASSERT_EQ(arrived->body, "OK");
    const double annsHealth = ann->playerCharacter->curHealth;
    ASSERT_TRUE(until([&] { return ann->currentTurn() && !ann->replayMode; }, 30s));
    EXPECT_LT(ann->playerCharacter->curHealth, annsHealth) << "Bob's word hit Ann";

    // Ann's next word ends the match; her claim is seen by both.
    ann->enemyCharacter->setCurHealth(1);
    playWord(*ann, {8, 9, 11});
    ASSERT_TRUE(until([&] {
        const std::string finished = games(bobName);
        return finished.find("|") != std::string::npos &&
               finished.substr(finished.find('|')).find("," + annName + ",") != std::string::npos;
    }));
    for (const std::string& player : {annName, bobName}) {
        GameData record;
        ASSERT_TRUE(record.deserialize(games(player, id).substr(3)));
        EXPECT_EQ(record.winner, annName) << player;
        EXPECT_EQ(record.gameMoves.size(), 3u) << player << ": the claim is no move";
    }
    EXPECT_EQ(ann->outcome(), "victory");
}

// Names beyond ASCII are signed, matched and compared as the server registers them.
INSTANTIATE_TEST_SUITE_P(Names, OnlineMatchEndToEndTest,
                         ::testing::Values(Players{"Ann", "Bob", "Bob"},
                                           Players{"José", "Zoë Ωmega", "ZOË ωMEGA"}),
                         [](const auto& info) { return info.index == 0 ? "Ascii" : "Unicode"; });

} // namespace
} // namespace vz::test
