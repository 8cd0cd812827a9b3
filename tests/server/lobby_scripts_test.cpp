/*
 * Checks the exact text that the lobby scripts reply, since the game client parses it by position.
 * Matches are seeded through the test's own connection to the server's database and then read back
 * over HTTP as one of four accounts. The accounts differ on purpose: one address is in mixed case,
 * one is empty, and one player takes part in no match. Expected replies are mostly built with the
 * same header writer that seeds the table, with the row's id filled in.
 */
#include "Games.hpp"
#include "platform/crypto.hpp"
#include "running_server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

namespace vz::test {
namespace {

std::string hashOf(const std::string& password) {
    return platform::sha1Hex(password + SERVER_SALT);
}

// A match header as the client writes it: players, characters, state, e-mail addresses and the
// time left; the board and letters are filler.
struct Header {
    // The tests set these with designated initializers, which C++ accepts only in the order of
    // declaration. Left alone, they describe a started match without a winner.
    std::string starting, second, startingMecha = "vadodo", secondMecha = "vivi", started = "1",
                                  turn, winner, startingEmail, secondEmail, timeout = "0", id = "0";
    // Joins twenty fields with commas. The id is the sixth, right after the seed, and the time
    // left is the fifteenth; the tests look for both by their neighbours.
    std::string text() const {
        std::string out;
        bool first = true;
        for (const std::string& field : {starting,
                                         second,
                                         std::string(36, 'n'),
                                         std::string("ABC"),
                                         std::string("seed"),
                                         id,
                                         startingMecha,
                                         secondMecha,
                                         started,
                                         turn,
                                         winner,
                                         startingEmail,
                                         secondEmail,
                                         std::string("0"),
                                         timeout,
                                         std::string("1"),
                                         std::string("univercity"),
                                         std::string("0"),
                                         std::string("0"),
                                         std::string("0")}) {
            // A flag decides about the comma, not whether the text is still empty, so an empty
            // starting player keeps its place and the later fields do not shift.
            if (!first) out.push_back(',');
            first = false;
            out.append(field);
        }
        return out;
    }
};

// The lobby's scripts over real HTTP, with matches seeded straight into the games table.
class LobbyScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, email] :
             {std::pair{"Ann", "ann@test"}, {"Bob", "Bob@Test"}, {"Cat", ""}, {"Dan", "dan@test"}})
            ASSERT_EQ(
                get("login.php",
                    {{"u", name}, {"e", email}, {"p", hashOf(name)}, {"c", "YES"}, {"v", "15"}}),
                "created");
    }
    std::string get(const std::string& script, const httplib::Params& params) {
        auto reply = client.Get(("/1.0.0/" + script).c_str(), params, httplib::Headers());
        return reply ? reply->body : "<no reply>";
    }
    // Each account's password is its name as it was made.
    std::string games(const std::string& name, const std::string& match = "",
                      const std::string& password = "") {
        // Without a password the name is hashed as typed, so a name in other letter case needs the
        // original one passed along.
        httplib::Params params{{"p", name}, {"a", hashOf(password.empty() ? name : password)}};
        if (!match.empty()) params.emplace("g", match);
        params.emplace("v", "15");
        return get("getGames.php", params);
    }
    std::string check(const std::string& name, const std::string& typed,
                      const std::string& version = "15") {
        return get("checkChallenge.php",
                   {{"p", name}, {"a", hashOf(name)}, {"c", typed}, {"v", version}});
    }
    std::string idOf(std::int64_t id) { return std::to_string(id); }

    // Declaration order is also the order of construction: the client needs the server's port and
    // the table needs the opened database.
    RunningServer server{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    httplib::Client client{"127.0.0.1", server.port()};
    server::Database db{server.database().string()};
    server::Games table{db};
};

TEST_F(LobbyScriptsTest, ThePlayersListsHoldTheirOwnMatchesInTheReplyForm) {
    EXPECT_EQ(games("Ann"), "OK;|") << "no match: one empty active part and no finished one";

    const auto theirTurn =
        table.add(Header{.starting = "Ann", .second = "Bob", .turn = "Bob"}.text());
    const auto myTurn = table.add(Header{.starting = "Bob", .second = "Ann", .turn = "Ann"}.text());
    const auto won = table.add(Header{.starting = "Ann", .second = "Bob", .turn = "Ann"}.text());
    // This match is finished from the start, while the one Ann wins is finished only by the
    // replace below. That makes the older row the later finish.
    const auto lost = table.add(
        Header{.starting = "Cat", .second = "Ann", .turn = "Cat", .winner = "Cat"}.text());
    // Ann does not play in this one, so it must not show in her lists.
    table.add(Header{.starting = "Cat", .second = "Bob", .turn = "Bob"}.text());
    // The match that finishes last comes first, whichever match was made first.
    const std::string wonRecord =
        Header{.starting = "Ann", .second = "Bob", .turn = "Bob", .winner = "Ann"}.text();
    ASSERT_TRUE(table.replace(won, wonRecord + ";move"));

    // The name is sent in lower case with the hash of the password "Ann": the account is found
    // regardless of case, but the hash has to match.
    const std::string reply = games("ann", "", "Ann");
    ASSERT_TRUE(reply.starts_with("OK;")) << reply;
    const auto bar = reply.find('|');
    ASSERT_NE(bar, std::string::npos);
    // The active part starts after the three characters of "OK;" and ends at the bar; the finished
    // part is the rest.
    const std::string active = reply.substr(3, bar - 3), finished = reply.substr(bar + 1);
    // Each header carries its match id; the player's turn comes first; moves stay out.
    const std::string mine =
        Header{.starting = "Bob", .second = "Ann", .turn = "Ann", .id = idOf(myTurn)}.text();
    const std::string theirs =
        Header{.starting = "Ann", .second = "Bob", .turn = "Bob", .id = idOf(theirTurn)}.text();
    // The match waiting for Ann was added second and still comes first. Comparing the whole text
    // also shows that the foreign match is absent.
    EXPECT_EQ(active, mine + ";" + theirs);
    EXPECT_EQ(finished.find(";move"), std::string::npos);
    EXPECT_LT(finished.find(",seed," + idOf(won)), finished.find(",seed," + idOf(lost)));
    EXPECT_EQ(games("Dan"), "OK;|");
}

TEST_F(LobbyScriptsTest, OneMatchIsTheWholeRecordForItsPlayersOnly) {
    const std::string record =
        Header{.starting = "Ann", .second = "Bob", .turn = "Bob"}.text() + ";A,1,2;R,,1";
    const auto id = table.add(record);
    const std::string reply = games("Bob", idOf(id));
    ASSERT_TRUE(reply.starts_with("OK;Ann,Bob,")) << reply;
    EXPECT_TRUE(reply.ends_with(";A,1,2;R,,1"));
    EXPECT_NE(reply.find(",seed," + idOf(id) + ","), std::string::npos);

    // In turn: a real match asked for by someone who does not play in it, an id that does not
    // exist, a negative one, and a number with SQL behind it.
    for (const auto& [who, match] : {std::pair<std::string, std::string>{"Cat", idOf(id)},
                                     {"Ann", "999"},
                                     {"Ann", "-1"},
                                     {"Ann", "1; DROP TABLE games"}})
        EXPECT_FALSE(games(who, match).starts_with("OK")) << who << " " << match;
    // The match can still be read after the id with the DROP TABLE text, so that text was not run.
    EXPECT_TRUE(games("Ann", idOf(id)).starts_with("OK;"));
}

TEST_F(LobbyScriptsTest, TheTimeLeftCountsDownFromTheStoredDeadline) {
    // The second argument is the deadline in milliseconds, here two hours or 7200000 ahead. The
    // reply gives the time left instead.
    const auto id = table.add(Header{.starting = "Ann", .second = "Bob", .turn = "Ann"}.text(),
                              server::Games::nowMs() + 2 * 3600000);
    const auto fields = server::Games::headerFields(games("Ann", idOf(id)).substr(3));
    const long left = std::stol(fields[server::Games::ACTION_TIMEOUT]);
    // The lower bound of 7140000 allows a minute for the request; the upper one holds because time
    // can only have passed since the match was added.
    EXPECT_GT(left, 2 * 3600000 - 60000);
    EXPECT_LE(left, 2 * 3600000);
    table.replace(id, Header{.starting = "Ann", .second = "Bob", .turn = "Ann"}.text(),
                  server::Games::nowMs() - 5000);
    // The second 0 in the searched text is the time left, between a fixed 0 and a fixed 1. A
    // deadline five seconds past would otherwise read -5000 there.
    EXPECT_NE(games("Ann").find(",0,0,1,univercity,"), std::string::npos) << "never below zero";
}

TEST_F(LobbyScriptsTest, EveryScriptRefusesAnOldVersionAndAWrongCredential) {
    for (const std::string script : {"getGames.php", "checkChallenge.php"}) {
        // Each request is wrong in one respect only: here the credential is right and the version
        // too old, below it is the other way round.
        EXPECT_EQ(get(script, {{"p", "Ann"}, {"a", hashOf("Ann")}, {"c", "Bob"}, {"v", "14"}}),
                  "badVersion")
            << script;
        EXPECT_EQ(get(script, {{"p", "Ann"}, {"a", hashOf("wrong")}, {"c", "Bob"}, {"v", "15"}}),
                  "invalid credentials")
            << script;
    }
}

TEST_F(LobbyScriptsTest, AnOpponentIsFoundByNameOrByAddressAndRefusalsSayWhy) {
    EXPECT_EQ(check("Ann", "Bob"), "OK");
    EXPECT_EQ(check("Ann", "bob"), "OK") << "names compare without regard to case";
    // The address was stored as Bob@Test, so addresses also match without regard to case. The
    // reply adds the account name, which the player did not type.
    EXPECT_EQ(check("Ann", "bob@test"), "EMAIL OK:Bob");
    EXPECT_EQ(check("Ann", "Ann"), "You cannot challenge yourself.");
    EXPECT_EQ(check("Ann", "ann@test"), "You cannot challenge yourself.");
    EXPECT_EQ(check("Ann", "nobody"), "No player with that user name or e-mail address was found.");
    EXPECT_EQ(check("Ann", ""), "Please type the user name or e-mail address of your opponent.");
    // Cat has no address: an empty one matches no one.
    EXPECT_EQ(get("login.php", {{"u", "Dan"},
                                {"p", hashOf("Dan")},
                                {"c", "CHANGE"},
                                {"v", "15"},
                                {"n", "NOCHANGE"},
                                {"e", "NOCHANGE"},
                                {"o", "0"},
                                {"m", "0"}}),
              "updated");
    EXPECT_EQ(check("Ann", "dan@test"), "Dan is not taking challenges at the moment.");
}

TEST_F(LobbyScriptsTest, TheLeaderboardRanksByRatingOverTheFinishedMatches) {
    EXPECT_EQ(get("leaderboard.php", {{"u", "Ann"}}), "OK;~") << "nobody ranked yet";
    // The first name is both starting player and winner.
    const auto finish = [&](const std::string& winner, const std::string& loser) {
        table.add(
            Header{.starting = winner, .second = loser, .turn = loser, .winner = winner}.text());
    };
    finish("Ann", "Bob");
    finish("Ann", "Cat");
    finish("Bob", "Cat");
    // A running match and a challenge without an opponent count for nothing.
    table.add(Header{.starting = "Cat", .second = "Ann", .turn = "Ann"}.text());
    // It has a winner and would look finished, but with the second player empty there is nobody to
    // rate against.
    table.add(Header{.starting = "Cat", .second = "", .turn = "", .winner = "Cat"}.text());

    // Each entry reads rating, name, wins, losses and rank. The ratings agree with Elo from 1000
    // with a factor of 32: Ann's first win gives 1016 to 984, her second about 1031 to 985, and
    // Bob's win over Cat brings him back to 1000 and Cat to 969. The part after the tilde is the
    // asking player's own table, found here although "bob" is in lower case.
    EXPECT_EQ(get("leaderboard.php", {{"u", "bob"}}),
              "OK;1031:Ann:2:0:1;1000:Bob:1:1:2;969:Cat:0:2:3"
              "~1031:Ann:2:0:1;1000:Bob:1:1:2;969:Cat:0:2:3");
    EXPECT_EQ(get("leaderboard.php", {{"u", "Dan"}}),
              "OK;1031:Ann:2:0:1;1000:Bob:1:1:2;969:Cat:0:2:3~")
        << "a player without a finished match has no personal table";
}

} // namespace
} // namespace vz::test
