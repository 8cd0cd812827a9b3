/*
 * Takes matches from challenge to result through the server's scripts, acting as three registered
 * players. A challenge made with issue() shows up in the opponent's firstActive(), whose header
 * holds the ID and token that accept() must send back; startedMatch() runs these steps and leaves
 * Ann to move. After that, move() signs and sends a single move, and record() reads back what the
 * server kept. Lists are divided by bars, a match's header and moves by semicolons, and header
 * fields by commas. State builds up within a test, so the order of the calls and the move numbers
 * matter.
 */
#include "Database.hpp"
#include "platform/crypto.hpp"
#include "running_server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

namespace vz::test {
namespace {

// The board has 36 characters, as many as the letters the server deals. It holds no separator,
// because it is stored as one field of the match header.
const std::string BOARD = "rrrrrrnFnnFnnSnnSnnSnnSnnFnnFnbbbbbb";

// The password of a player here is the player's own name, so hashOf("Ann") is Ann's credential.
// The case counts: hashOf("ann") would be refused.
std::string hashOf(const std::string& password) {
    return platform::sha1Hex(password + SERVER_SALT);
}

// Yields one part more than there are separators, and empty text yields one empty part, so index 0
// can be read without a check.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (auto at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The online match scripts over real HTTP, for three players.
class MatchScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Ann", "Bob", "Cid"}) {
            ASSERT_EQ(get("login.php", {{"u", name},
                                        {"e", std::string(name) + "@test"},
                                        {"p", hashOf(name)},
                                        {"c", "YES"},
                                        {"v", "15"}}),
                      "created");
        }
    }
    // A request without an answer turns into a text that shows in the failed comparison, in place
    // of a null result being read.
    std::string get(const std::string& script, const httplib::Params& params) {
        auto reply = client.Get(("/1.0.0/" + script).c_str(), params, httplib::Headers());
        return reply ? reply->body : "<no reply>";
    }
    std::string issue(const std::string& from, const std::string& to,
                      const std::string& character = "vadodo") {
        httplib::Params params{{"p", from}, {"a", hashOf(from)}, {"m", character}, {"c", BOARD}};
        // Without a u parameter the challenge is a random one, open to whichever player issues a
        // random challenge next.
        if (!to.empty()) params.emplace("u", to);
        params.emplace("e", "1.2");
        params.emplace("s", "foundry");
        params.emplace("v", "15");
        return get("newGame.php", params);
    }
    // The header fields of the player's first active match, or none.
    std::vector<std::string> firstActive(const std::string& player) {
        const std::string reply =
            get("getGames.php", {{"p", player}, {"a", hashOf(player)}, {"v", "15"}});
        // rfind with position 0 tests the beginning of the reply only, so an error text gives an
        // empty vector.
        if (reply.rfind("OK;", 0) != 0) return {};
        const std::string active = split(reply.substr(3), '|')[0];
        const auto header = split(active, ';')[0];
        // Splitting an empty header would give one empty field, so no match is turned into a truly
        // empty vector for the callers that test empty() or size().
        return header.empty() ? std::vector<std::string>{} : split(header, ',');
    }
    // The g parameter asks for a single match. The reply still begins with "OK;", so callers cut
    // three characters before they split it.
    std::string record(const std::string& player, const std::string& id) {
        return get("getGames.php", {{"p", player}, {"a", hashOf(player)}, {"g", id}, {"v", "15"}});
    }
    // newGame.php serves for accepting too: the ID in i and the token in h take the place of the
    // board that issue() sends.
    std::string accept(const std::string& player, const std::string& id, const std::string& token) {
        return get("newGame.php", {{"p", player},
                                   {"a", hashOf(player)},
                                   {"m", "vivi"},
                                   {"i", id},
                                   {"h", token},
                                   {"v", "15"}});
    }
    // The index is the number of moves the sender believes the match already has, so the first
    // move is sent with 0. An empty signature means that the right one is computed; pass a text to
    // send a wrong one.
    std::string move(const std::string& player, const std::string& id, const std::string& text,
                     int index, const std::string& opponent = "", const std::string& forfeit = "0",
                     const std::string& signature = "") {
        const std::string hash = hashOf(player);
        // The order and the underscores must match what the server joins together. For Ann
        // claiming against Bob it is Ann, her hash, V, the ID and Bob, each followed by an
        // underscore, and then the salt. With no opponent the last underscore stays.
        const std::string signedText =
            player + "_" + hash + "_" + text + "_" + id + "_" + opponent + "_";
        return get(
            "record.php",
            {{"p", player},
             {"a", hash},
             {"d", text},
             {"f", opponent},
             {"h", signature.empty() ? platform::sha1Hex(signedText + SERVER_SALT) : signature},
             {"i", id},
             {"v", "15"},
             {"x", std::to_string(index)},
             {"z", forfeit}});
    }
    // A started match of Ann (vadodo, to move) against Bob (vivi); its id.
    std::string startedMatch() {
        EXPECT_EQ(issue("Ann", "Bob"), "OK");
        const auto challenge = firstActive("Bob");
        EXPECT_GE(challenge.size(), 20u);
        // This function returns a value and so cannot use ASSERT. It gives back an empty ID
        // instead, which callers should test before they go on.
        if (challenge.size() < 20) return "";
        EXPECT_EQ(accept("Bob", challenge[5], challenge[4]).rfind("OK;", 0), 0u);
        return challenge[5];
    }

    // The server is declared first because the client needs its port. Naming it after the test
    // keeps each test's matches apart.
    RunningServer server{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    httplib::Client client{"127.0.0.1", server.port()};
};

TEST_F(MatchScriptsTest, AChallengeIsAcceptedOnlyByTheChallengedPlayerWithItsToken) {
    EXPECT_EQ(issue("Ann", "Nobody"), "The challenge could not be made.");
    // Names are compared without regard to case, so "ann" is still Ann herself.
    EXPECT_EQ(issue("Ann", "ann"), "The challenge could not be made.") << "not oneself";
    // The semicolon in this board is the character that divides a match's header from its moves.
    EXPECT_EQ(get("newGame.php", {{"p", "Ann"},
                                  {"a", hashOf("Ann")},
                                  {"m", "vadodo"},
                                  {"c", "rrr;0"},
                                  {"e", "1"},
                                  {"s", "foundry"},
                                  {"v", "15"}}),
              "The challenge could not be made.")
        << "a board that would break the record";
    EXPECT_EQ(issue("Ann", "bob"), "OK");
    const auto challenge = firstActive("Bob");
    // Header fields used in these tests: 0 challenger, 1 challenged, 2 board, 3 letters, 4 token,
    // 5 ID, 6 and 7 the two characters, 8 whether the match has started, 9 whose turn it is, 10
    // the winner, 14 the milliseconds left.
    ASSERT_GE(challenge.size(), 20u);
    EXPECT_EQ(challenge[0], "Ann");
    EXPECT_EQ(challenge[1], "Bob") << "the name as it was written";
    EXPECT_EQ(challenge[2], BOARD);
    EXPECT_EQ(challenge[3].size(), 36u) << "the letters are dealt by the server";
    EXPECT_EQ(challenge[6], "vadodo");
    EXPECT_EQ(challenge[8], "0");
    // Six days are 518,400,000 milliseconds and a week is 604,800,000, so the time already gone
    // since the challenge cannot fail the check.
    EXPECT_GT(std::stoll(challenge[14]), 6LL * 24 * 60 * 60 * 1000) << "a week to answer";
    EXPECT_EQ(challenge[15], "1.2");
    EXPECT_EQ(challenge[16], "foundry");
    const std::string id = challenge[5], token = challenge[4];

    // A wrong token, an outsider and the challenger all get the same answer, and none of these
    // attempts uses up the challenge, since Bob can still accept it below.
    EXPECT_EQ(accept("Bob", id, "guess"), "That challenge is no longer open.");
    EXPECT_EQ(accept("Cid", id, token), "That challenge is no longer open.");
    EXPECT_EQ(accept("Ann", id, token), "That challenge is no longer open.");
    const std::string accepted = accept("Bob", id, token);
    ASSERT_EQ(accepted.rfind("OK;", 0), 0u) << accepted;
    const auto header = split(split(accepted.substr(3), ';')[0], ',');
    EXPECT_EQ(header[7], "vivi");
    EXPECT_EQ(header[8], "1");
    EXPECT_EQ(header[9], "Ann") << "the challenger moves first";
    EXPECT_EQ(split(record("Bob", id).substr(3), ',')[8], "1") << "the server keeps it started";
    EXPECT_EQ(accept("Bob", id, token), "That challenge is no longer open.") << "once";
    EXPECT_EQ(accept("Bob", id, token.substr(0, 4)), "That challenge is no longer open.");
    // The match has already started, yet the replies here name the bad hash and the old version,
    // so both are checked before the state of the challenge.
    EXPECT_EQ(get("newGame.php", {{"p", "Bob"},
                                  {"a", hashOf("wrong")},
                                  {"m", "vivi"},
                                  {"i", id},
                                  {"h", token},
                                  {"v", "15"}}),
              "invalid credentials");
    EXPECT_EQ(get("newGame.php", {{"p", "Bob"},
                                  {"a", hashOf("Bob")},
                                  {"m", "vivi"},
                                  {"i", id},
                                  {"h", token},
                                  {"v", "14"}}),
              "badVersion");
}

TEST_F(MatchScriptsTest, MovesAreTakenSignedInTurnAndInOrderAndTheCountFollowsThem) {
    const std::string id = startedMatch();
    ASSERT_FALSE(id.empty());
    // A move has four parts divided by colons: a text, a list of positions, a kind and the mover's
    // name. The kinds in these tests are A for a word, R for a reload, F for a forfeit and 0 for a
    // power.
    const std::string annsWord = std::string(36, 'E') + ":0,1,2:A:Ann";
    // With a g parameter mpStatus.php answers with that match's number of moves. Without one it
    // gives the three-field summary that poll reads below.
    auto count = [&](const std::string& player) {
        return get("mpStatus.php",
                   {{"p", player}, {"a", hashOf(player)}, {"g", id}, {"v", "15"}, {"d", "device"}});
    };
    EXPECT_EQ(count("Bob"), "0");
    // This signature has the right length but not the right value. It is Ann's turn and the index
    // fits, so nothing else can cause the refusal.
    EXPECT_EQ(move("Ann", id, annsWord, 0, "Bob", "0", std::string(40, 'f')), "invalid signature");
    EXPECT_EQ(move("Bob", id, std::string(36, 'E') + ":0,1:A:Bob", 0), "It is not your turn.");
    // The 0 in the reply also shows that the two refused moves above were not recorded.
    EXPECT_EQ(move("Ann", id, annsWord, 1), "The match has 0 moves, not 1.");
    // In turn: two moves in one text, another player's name, small letters, an unknown kind and a
    // missing name. Turn and index are right each time, so the text alone is at fault.
    for (const std::string& broken :
         {std::string("EE:0:A:Ann;EE:0:A:Bob"), std::string("EE:0:A:Bob"),
          std::string("ee:0:A:Ann"), std::string("EE:0:Q:Ann"), std::string("EE:0:A")}) {
        EXPECT_EQ(move("Ann", id, broken, 0), "That move is not valid.") << broken;
    }
    EXPECT_EQ(move("Ann", id, std::string(36, 'E') + "::R:Ann", 0, "Bob", "1"),
              "That move is not valid.")
        << "a forfeit flag on a reload";
    EXPECT_EQ(move("Ann", id, "EEE:4242:0:Ann", 0), "OK") << "a power keeps the turn";
    // The power counted as move 0 and left the turn with Ann, so her word is move 1 and passes the
    // turn to Bob.
    EXPECT_EQ(move("Ann", id, annsWord, 1, "Bob"), "OK");
    // The index 2 is correct here, which leaves the turn as the reason for the refusal.
    EXPECT_EQ(move("Ann", id, annsWord, 2, "Bob"), "It is not your turn.");
    EXPECT_EQ(count("Bob"), "2");
    EXPECT_EQ(count("Ann"), "2");
    auto poll = [&](const std::string& player) {
        return get("mpStatus.php", {{"p", player}, {"a", hashOf(player)}, {"d", "device"}});
    };
    // Each new account's free loot award waits too.
    EXPECT_EQ(poll("Bob"), "1`0`1") << "the match awaits Bob's move";
    EXPECT_EQ(poll("Ann"), "0`0`1");
    const std::string kept = record("Bob", id);
    // Moves are kept in the order they were taken, each after a semicolon, and with their text
    // unchanged.
    EXPECT_NE(kept.find(";EEE:4242:0:Ann;" + annsWord), std::string::npos) << kept;

    // A claim turns the usual rule round: it is Bob's turn, but the right to claim lies with Ann,
    // who moved last.
    EXPECT_EQ(move("Bob", id, "V", 2, "Ann"),
              "Only the player who made the last move may claim the match.");
    EXPECT_EQ(move("Ann", id, "V", 2, "Bob"), "OK") << "the last mover claims the win";
    EXPECT_EQ(split(split(record("Bob", id).substr(3), ';')[0], ',')[10], "Ann");
    EXPECT_EQ(move("Bob", id, std::string(36, 'E') + ":0,1:A:Bob", 2), "That match is over.");
    EXPECT_EQ(count("Ann"), "2") << "the claim is no move";
}

TEST_F(MatchScriptsTest, AForfeitGivesTheOpponentTheMatch) {
    const std::string id = startedMatch();
    ASSERT_FALSE(id.empty());
    // The forfeit needs both the kind F and the flag "1". Unlike a claim, it makes the other
    // player the winner, though Ann sent it.
    EXPECT_EQ(move("Ann", id, std::string(30, 'E') + "::F:Ann", 0, "Bob", "1"), "OK");
    const auto header = split(split(record("Ann", id).substr(3), ';')[0], ',');
    EXPECT_EQ(header[10], "Bob");
}

TEST_F(MatchScriptsTest, DeclinedAndBlockedChallengesGoAndRandomChallengesMeet) {
    ASSERT_EQ(issue("Cid", "Bob"), "OK");
    auto challenge = firstActive("Bob");
    ASSERT_GE(challenge.size(), 20u);
    // Ann's credentials are valid, so she is refused for not being the challenged player. The
    // challenge stays open, as Bob's own decline then succeeds.
    EXPECT_EQ(
        get("decline.php", {{"u", "Ann"}, {"p", hashOf("Ann")}, {"g", challenge[5]}, {"v", "15"}}),
        "That challenge is no longer open.")
        << "only the challenged player declines";
    EXPECT_EQ(
        get("decline.php", {{"u", "Bob"}, {"p", hashOf("Bob")}, {"g", challenge[5]}, {"v", "15"}}),
        "OK:The challenge has been declined.");
    EXPECT_TRUE(firstActive("Bob").empty());

    ASSERT_EQ(issue("Cid", "Bob"), "OK");
    // The name is given in small letters and the reply spells it as it was registered.
    EXPECT_EQ(get("block.php", {{"u", "Bob"}, {"p", hashOf("Bob")}, {"b", "cid"}, {"v", "15"}}),
              "OK:Cid can no longer challenge you.");
    EXPECT_TRUE(firstActive("Bob").empty()) << "the waiting challenge is dropped";
    // The reply is the one a delivered challenge gets, so only Bob's list shows that nothing
    // reached him.
    EXPECT_EQ(issue("Cid", "Bob"), "OK") << "the blocked player is not told";
    EXPECT_TRUE(firstActive("Bob").empty());
    EXPECT_EQ(get("block.php", {{"u", "Bob"}, {"p", hashOf("x")}, {"b", "Cid"}, {"v", "15"}}),
              "invalid credentials");

    // Ann's random challenge waits for an opponent; Cid's random challenge finds it.
    ASSERT_EQ(issue("Ann", ""), "OK");
    EXPECT_TRUE(firstActive("Cid").empty());
    ASSERT_EQ(issue("Cid", ""), "OK");
    const auto met = firstActive("Cid");
    ASSERT_GE(met.size(), 20u);
    // Cid joined the match that Ann had opened, so Ann stands as the challenger although Cid's
    // request came last.
    EXPECT_EQ(met[0], "Ann");
    EXPECT_EQ(met[1], "Cid");
    EXPECT_EQ(firstActive("Ann")[1], "Cid");
}

TEST_F(MatchScriptsTest, AChallengeStraightToNewGameReachesNoPlayerWhoTakesNoMatches) {
    // With c set to CHANGE, login.php alters an existing account, and NOCHANGE keeps the present
    // value of a field. The zeros switch settings off, after which Cid takes no challenges.
    ASSERT_EQ(get("login.php", {{"u", "Cid"},
                                {"p", hashOf("Cid")},
                                {"c", "CHANGE"},
                                {"v", "15"},
                                {"n", "NOCHANGE"},
                                {"e", "NOCHANGE"},
                                {"o", "0"},
                                {"m", "0"}}),
              "updated");
    // Unlike a blocked player, the challenger is told the reason here, with the name in its
    // registered spelling.
    EXPECT_EQ(issue("Ann", "cid"), "Cid is not taking challenges at the moment.");
    EXPECT_TRUE(firstActive("Cid").empty());
}

TEST_F(MatchScriptsTest, ALogInCountsTheMatchesAwaitingThePlayerAsThePollDoes) {
    const std::string id = startedMatch();
    const auto awaiting = [&](const std::string& name) {
        // The login reply is divided by colons and its sixth part is the count of matches waiting
        // for the player.
        return split(get("login.php", {{"u", name}, {"p", hashOf(name)}, {"c", "NO"}, {"v", "15"}}),
                     ':')[5];
    };
    const auto polled = [&](const std::string& name) {
        return split(get("mpStatus.php", {{"p", name}, {"a", hashOf(name)}, {"d", "x"}}), '`')[0];
    };
    // Ann is to move in the started match, so a literal 1 fixes the value first. The comparisons
    // then tie the login to the poll for the player to move and for the one who waits.
    EXPECT_EQ(awaiting("Ann"), "1");
    EXPECT_EQ(awaiting("Ann"), polled("Ann"));
    EXPECT_EQ(awaiting("Bob"), polled("Bob"));
    EXPECT_EQ(awaiting("Cid"), "0");
}

TEST_F(MatchScriptsTest, VerdictsOnWordsAreKept) {
    EXPECT_EQ(get("wordQuery.php", {{"w", "zyx"}, {"v", "y"}}), "OK");
    EXPECT_EQ(get("wordQuery.php", {{"w", "zyx"}, {"v", "n"}}), "OK");
    EXPECT_EQ(get("wordQuery.php", {{"w", "zyx"}, {"v", "n"}}), "OK");
    // Refused are an empty word, capital letters, a verdict other than y or n, and a word of 37
    // letters, one more than the board's 36 characters.
    for (const auto& [word, verdict] : {std::pair<std::string, std::string>{"", "y"},
                                        {"ZYX", "y"},
                                        {"zyx", "maybe"},
                                        {std::string(37, 'a'), "y"}})
        EXPECT_EQ(get("wordQuery.php", {{"w", word}, {"v", verdict}}), "invalid request") << word;
    server::Database db(server.database());
    server::Database::Lock lock(db);
    auto row = lock.prepare("SELECT valid, invalid FROM word_verdicts WHERE word = 'zyx'");
    ASSERT_TRUE(row.step());
    // One y and two n were accepted, so repeated verdicts add up. The refused "maybe" for the same
    // word left both counts alone.
    EXPECT_EQ(row.integer(0), 1);
    EXPECT_EQ(row.integer(1), 2);
}

TEST_F(MatchScriptsTest, OneOpenChallengePerPairAndATurnHoldsNoMoreMovesThanAMatchUses) {
    ASSERT_EQ(issue("Ann", "Bob"), "OK");
    const auto challenge = firstActive("Bob");
    ASSERT_GE(challenge.size(), 20u);
    // The pair is matched without regard to case, but its direction counts, as Bob's challenge to
    // Ann shows next. A random challenge is limited to one waiting for each player.
    EXPECT_EQ(issue("Ann", "bob"), "You have already challenged that player.");
    EXPECT_EQ(issue("Bob", "Ann"), "OK") << "the other way round is another challenge";
    ASSERT_EQ(issue("Cid", ""), "OK");
    EXPECT_EQ(issue("Cid", ""), "Your challenge is still waiting for an opponent.");

    const std::string id = challenge[5];
    ASSERT_EQ(accept("Bob", id, challenge[4]).rfind("OK;", 0), 0u);
    // Must equal the server's own limit for a turn, or the loop or the refusal after it fails.
    constexpr int MOVES_PER_TURN = 64;
    // Powers keep the turn, so Ann can send all 64 herself. The counter serves as the move's index
    // as well, running from 0 to 63.
    for (int i = 0; i < MOVES_PER_TURN; ++i)
        ASSERT_EQ(move("Ann", id, "EEE:" + std::to_string(i) + ":0:Ann", i), "OK") << i;
    EXPECT_EQ(move("Ann", id, "EEE:1:0:Ann", MOVES_PER_TURN), "That turn has too many moves.");
    // The refused power was not recorded, so this word has index 64 again. It is the 65th move,
    // which makes Bob's first one index 65.
    EXPECT_EQ(move("Ann", id, std::string(36, 'E') + ":0,1,2:A:Ann", MOVES_PER_TURN, "Bob"), "OK")
        << "the move that ends the turn is taken";
    EXPECT_EQ(move("Bob", id, "EEE:1:0:Bob", MOVES_PER_TURN + 1), "OK") << "a new turn";
}

} // namespace
} // namespace vz::test
