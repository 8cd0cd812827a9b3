/*
 * Plays the lobby from the player's side: matches are written into the running server's database,
 * the menu fetches and lists them, one is opened, and a challenge is sent by e-mail address.
 * Requests are answered asynchronously, so each step is followed by running frames until its
 * result shows. The server object, the test's own database connection and the game's static log-in
 * state have to agree on one address and one salt.
 */
#include "Games.hpp"
#include "core/GameData.hpp"
#include "core/UserAuthentication.hpp"
#include "online/ChallengePlayer.hpp"
#include "online/MultiplayerMenu.hpp"
#include "platform/http_transport.hpp"
#include "platform/text_field.hpp"
#include "running_server.hpp"
#include "shell/GameClasses.hpp"
#include "support/local_server.hpp"
#include "support/root_fixture.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

namespace vz::test {
namespace {

// The lobby against the real data server, through curl on 127.0.0.1.
class LobbyRoundTripTest : public RootFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        RootFixture::SetUp();
        pf::setTransport(nullptr);
        // Keeps curl from sending the local requests through a proxy that the environment may
        // name.
        setenv("no_proxy", "127.0.0.1", 1);
        UserAuthentication::AUTH_SERVER = server.base();
        UserAuthentication::SALT = SERVER_SALT;
        httplib::Client client("127.0.0.1", server.port());
        // The accounts are made with a plain HTTP client, apart from the game code under test. Ann
        // is then logged in by setting the static fields, without a log-in request.
        for (const auto& [name, email] : {std::pair{"Ann", "ann@test"}, {"Bob", "bob@test"}}) {
            auto reply = client.Get("/1.0.0/login.php",
                                    httplib::Params{{"u", name},
                                                    {"e", email},
                                                    {"p", UserAuthentication::hashPassword(name)},
                                                    {"c", "YES"},
                                                    {"v", "15"}},
                                    httplib::Headers());
            ASSERT_TRUE(reply && reply->body == "created");
        }
        UserAuthentication::username = "Ann";
        UserAuthentication::passwordHash = UserAuthentication::hashPassword("Ann");
        UserAuthentication::hasAuthenticated = true;
    }
    void TearDown() override {
        RootFixture::TearDown();
        pf::setTransport(nullptr);
    }
    // Ann is always the starting player. An empty winner makes a running match, a name a finished
    // one.
    static std::string record(const std::string& second, const std::string& turn,
                              const std::string& winner) {
        const GameData match{.startingPlayer = "Ann",
                             .secondPlayer = second,
                             .startingConfiguration = std::string(36, 'n'),
                             .startingLetters = "ABC",
                             .startingMecha = "vadodo",
                             .secondMecha = "vivi",
                             .hasStarted = "1",
                             .currentTurn = turn,
                             .winner = winner,
                             .secondEmail = "bob@test"};
        return match.serialize();
    }

    // The order matters: the server supplies the database path, and the games table works on the
    // opened database.
    RunningServer server{"lobby-round-trip"};
    server::Database db{server.database().string()};
    server::Games games{db};
    EventLog events;
};

TEST_F(LobbyRoundTripTest, TheLobbyListsTheServersMatchesAndOpensOne) {
    // One move follows the header after a semicolon; it must turn up again when the match is
    // opened.
    std::string withMove = record("Bob", "Ann", "");
    withMove.append(";A,1,2");
    const auto running = games.add(withMove);
    games.add(record("Bob", "Bob", "Bob"));
    auto lobby = std::make_shared<MultiplayerMenu>();
    root().addChild(lobby);
    events.listen(*lobby, MultiplayerMenu::START_TOURNAMENT);
    events.listen(*lobby, MultiplayerMenu::CHOOSE_PLAYER);
    lobby->getActiveGames();
    ASSERT_TRUE(runUntil(rt, [&] { return lobby->gameList() != nullptr; }));
    EXPECT_EQ(lobby->activeGames().size(), 1u);
    EXPECT_EQ(lobby->finishedGames().size(), 1u);
    // The button row, two headers and two matches.
    EXPECT_EQ(lobby->gameList()->filterContents.size(), 5u);

    lobby->startGame(static_cast<std::int32_t>(running));
    ASSERT_TRUE(runUntil(rt, [&] { return !events.entries.empty(); }));
    EXPECT_EQ(events.entries, std::vector<std::string>{"START_TOURNAMENT"});
    // The menu leaves the opened match in MULTIPLAYER_DATA as text. The seeded record was given no
    // id, so the matching gameID shows that the reply carried the row's id.
    GameData opened;
    ASSERT_TRUE(opened.deserialize(Startup::MULTIPLAYER_DATA));
    EXPECT_EQ(opened.gameID, running);
    ASSERT_EQ(opened.gameMoves.size(), 1u);

    // Without this the wait after the click would end at once on the START_TOURNAMENT still in the
    // log.
    events.entries.clear();
    auto dialog = std::make_shared<ChallengePlayer>();
    lobby->addChild(dialog);
    events.listen(*dialog, ChallengePlayer::ISSUE_CHALLENGE);
    dialog->challengeSearch()->setText("bob@test");
    // The bounds are taken in stage coordinates, which the click at the button's centre needs.
    const auto box = dialog->submitButton()->getBounds(&stage());
    clickAt(box.x + box.width / 2, box.y + box.height / 2);
    ASSERT_TRUE(runUntil(rt, [&] { return !events.entries.empty(); }));
    // The address typed in has been resolved to the account name.
    EXPECT_EQ(Startup::MULTIPLAYER_OPPONENT_SEARCH, "Bob");
}

} // namespace
} // namespace vz::test
