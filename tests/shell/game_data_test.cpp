/*
 * Pins down the text form of a game record by writing records, reading them back and feeding in
 * damaged text. A record is a header of comma-separated fields followed by moves, each behind a
 * semicolon and cut into four parts by colons; nothing is escaped, so writing throws when a field
 * holds a separator that would break the text. Reading is forgiving with numbers, short headers
 * and unknown moves, but returns false for a broken board, broken letters or fewer than thirteen
 * header fields.
 */
#include "core/GameData.hpp"
#include "core/TurnData.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>

namespace vz {
namespace {

// Twenty fields, counted from 0: gameID is field 5, and from field 14 on come actionTimeout -1,
// healthFactor 1, the stage and three upgrades of 0.
constexpr std::string_view defaultsText = ",,,,,0,,,,,,,,,-1,1,univercity,0,0,0";
// 36 tags of one character each; 35 or 37 make a record malformed.
constexpr std::string_view board = "xrrrrxSGSSGSSSERSSSSRESSSGSSGSxbbbbx";
constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH"; // 34 playable tiles

TurnData move(std::string newLetters, std::string actionData, std::string_view action,
              std::string playerID) {
    return {std::move(newLetters), std::move(actionData), std::string(action), std::move(playerID)};
}

// An online record with every field set apart from its default, and one move of each action.
GameData fullRecord() {
    GameData record;
    record.startingPlayer = "alice";
    record.secondPlayer = "bob";
    record.startingConfiguration = board;
    record.startingLetters = letters;
    record.seasoning = "s33d";
    // The lowest 32-bit integer, built by subtraction because 2147483648 alone does not fit an
    // int. Together with the highest one in playerUpgradeEnergy, the round trip covers both ends
    // of the range.
    record.gameID = -2147483647 - 1;
    record.startingMecha = "vadodo";
    record.secondMecha = "vivi";
    record.hasStarted = "1";
    record.currentTurn = "bob";
    record.winner = "alice";
    record.startingEmail = "alice@example.org";
    record.secondEmail = "bob@example.org";
    record.defeatAcknowledged = "0";
    record.actionTimeout = 86400000;
    record.healthFactor = 1.25;
    record.stageID = "zanwu";
    record.playerUpgradeDamage = 15;
    record.playerUpgradeHealth = -3;
    record.playerUpgradeEnergy = 2147483647;
    // The first move has 38 letters, while a header with 37 starting letters is refused: move
    // letters are not held to that limit.
    record.gameMoves = {
        move("QWERTYUIOPASDFGHJKLZXCVBNMQWERTYUIOPAS", "12,13,7", TurnData::ACTION_ATTACK, "alice"),
        move("QWERTY", "", TurnData::ACTION_RELOAD, "bob"),
        move("ABCDEF", "987654321", TurnData::ACTION_POWER_0, "alice"),
        move("ABCDEF", "-5", TurnData::ACTION_POWER_1, "bob"),
        move("ABCDEF", "0", TurnData::ACTION_POWER_2, "alice"),
        move("ABCDEF", "0", TurnData::ACTION_HEAL_BURST, "bob"),
        move("ABCDEF", "0", TurnData::ACTION_ENERGY_BURST, "alice"),
        move("ABCDEF", "", TurnData::ACTION_FORFEIT, "bob"),
    };
    return record;
}

// Drops the verdict of deserialize, for tests that look at the fields; tests of validity call
// deserialize themselves.
GameData read(std::string_view text) {
    GameData record;
    (void)record.deserialize(text);
    return record;
}

TEST(GameData, NewRecordWritesTheDefaultsAndReadsThemBack) {
    EXPECT_EQ(GameData{}.serialize(), defaultsText);
    // Starting from a full record shows that reading resets the old fields and clears the moves,
    // instead of filling in on top of them.
    GameData record = fullRecord();
    EXPECT_TRUE(record.deserialize(defaultsText));
    EXPECT_EQ(record, GameData{});
}

TEST(GameData, FullRecordWithMovesRoundTrips) {
    const GameData original = fullRecord();
    const std::string text = original.serialize();
    // The commas in 12,13,7 survive because only the part before the first semicolon is cut at
    // commas. An empty part keeps its colons, as in QWERTY::R:bob.
    EXPECT_EQ(text, "alice,bob," + std::string(board) + "," + std::string(letters) +
                        ",s33d,-2147483648,vadodo,vivi,1,bob,alice,alice@example.org,"
                        "bob@example.org,0,86400000,1.25,zanwu,15,-3,2147483647"
                        ";QWERTYUIOPASDFGHJKLZXCVBNMQWERTYUIOPAS:12,13,7:A:alice"
                        ";QWERTY::R:bob;ABCDEF:987654321:0:alice;ABCDEF:-5:1:bob"
                        ";ABCDEF:0:2:alice;ABCDEF:0:H:bob;ABCDEF:0:E:alice;ABCDEF::F:bob");

    GameData copy;
    // This old move must be replaced, not kept in front of the eight that are read.
    copy.gameMoves = {move("OLD", "", TurnData::ACTION_RELOAD, "")};
    ASSERT_TRUE(copy.deserialize(text));
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.serialize(), text);
}

TEST(GameData, LocalRecordRoundTripsWithoutBoardLayout) {
    GameData local;
    local.startingPlayer = "vadodo";
    local.secondPlayer = "mel";
    local.gameID = 4711;
    // 0.1 has no exact binary form, so the written text must be precise enough to give back the
    // same double.
    local.healthFactor = 0.1;
    local.gameMoves = {move("ABC", "0,1,2", TurnData::ACTION_ATTACK, "")};
    GameData copy;
    ASSERT_TRUE(copy.deserialize(local.serialize()));
    EXPECT_EQ(copy, local);
}

// Headers that stop early take the fallbacks of fields 13 to 19; the upgrades fall back together.
TEST(GameData, ShortHeadersTakeFallbacks) {
    const std::string thirteen = "a,b,,,,7,m1,m2,1,a,,a@x,b@x";
    const struct {
        std::string text;
        std::function<void(GameData&)> expect;
    } cases[] = {
        {thirteen, [](GameData&) {}},
        {thirteen + ",ack", [](GameData& r) { r.defeatAcknowledged = "ack"; }},
        {thirteen + ",ack,500,2.5",
         [](GameData& r) {
             r.defeatAcknowledged = "ack";
             r.actionTimeout = 500;
             r.healthFactor = 2.5;
         }},
        {thirteen + ",,0,2,metro,40",
         [](GameData& r) {
             // Field 17 is there but 18 and 19 are not, so its 40 is dropped and all three
             // upgrades stay at 1. The next case, with 40 and 50, ends the same way.
             r.actionTimeout = 0;
             r.healthFactor = 2;
             r.stageID = "metro";
         }},
        {thirteen + ",,0,2,metro,40,50",
         [](GameData& r) {
             r.actionTimeout = 0;
             r.healthFactor = 2;
             r.stageID = "metro";
         }},
        {thirteen + ",,0,2,metro,40,50,60,extra,fields",
         [](GameData& r) {
             // With all three upgrades present they are taken as 40, 50 and 60; the fields past 19
             // are ignored.
             r.actionTimeout = 0;
             r.healthFactor = 2;
             r.stageID = "metro";
             r.playerUpgradeDamage = 40;
             r.playerUpgradeHealth = 50;
             r.playerUpgradeEnergy = 60;
         }},
    };
    for (const auto& c : cases) {
        GameData expected;
        expected.startingPlayer = "a";
        expected.secondPlayer = "b";
        expected.gameID = 7;
        expected.startingMecha = "m1";
        expected.secondMecha = "m2";
        expected.hasStarted = "1";
        expected.currentTurn = "a";
        expected.startingEmail = "a@x";
        expected.secondEmail = "b@x";
        // Missing upgrades become 1, unlike the 0 of a new record; the other missing fields keep
        // the values of a new record.
        expected.playerUpgradeDamage = expected.playerUpgradeHealth = expected.playerUpgradeEnergy =
            1;
        c.expect(expected);
        GameData record;
        EXPECT_TRUE(record.deserialize(c.text)) << c.text;
        EXPECT_EQ(record, expected) << c.text;
    }
}

TEST(GameData, NumberFieldsReadWithoutTrustingTheText) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    // A leading number is enough, so 5x reads as 5. Fractions are cut towards zero, so -12.9 is
    // -12. Values out of range stop at the nearest limit, so 2147483648 becomes 2147483647, and
    // text without a number is 0.
    const struct {
        std::string_view text;
        std::int32_t integer;
    } integers[] = {
        {"", 0},
        {"42", 42},
        {"-1", -1},
        {"+7", 7},
        {"12.9", 12},
        {"-12.9", -12},
        {" 3", 3},
        {"99999999999", max},
        {"-99999999999", min},
        {"2147483648", max},
        {"-2147483648", min},
        {"abc", 0},
        {"-", 0},
        {"5x", 5},
    };
    for (const auto& c : integers) {
        const std::string text = ",,,,," + std::string(c.text) + ",,,,,,,,,-1,1,univercity,0,0,0";
        EXPECT_EQ(read(text).gameID, c.integer) << "gameID \"" << c.text << "\"";
        EXPECT_EQ(TurnData::readInteger(c.text), c.integer) << "\"" << c.text << "\"";
    }

    // Text that is empty, no number, infinite or too large, such as 1e999, gives the default 1,
    // while 0 is kept. Writing uses a short form: 4.0 comes back as 4 and 3e2 as 300.
    const struct {
        std::string_view text;
        double factor;
        std::string_view written;
    } reals[] = {
        {"4.0", 4, "4"},      {"1.25", 1.25, "1.25"}, {"1", 1, "1"},       {"", 1, "1"},
        {"nan", 1, "1"},      {"inf", 1, "1"},        {"1e999", 1, "1"},   {"abc", 1, "1"},
        {"+2.5", 2.5, "2.5"}, {"0", 0, "0"},          {"0.1", 0.1, "0.1"}, {"3e2", 300, "300"},
    };
    for (const auto& c : reals) {
        const std::string text = ",,,,,0,,,,,,,,,-1," + std::string(c.text) + ",univercity,0,0,0";
        const GameData record = read(text);
        EXPECT_EQ(record.healthFactor, c.factor) << "healthFactor \"" << c.text << "\"";
        EXPECT_EQ(record.serialize(),
                  ",,,,,0,,,,,,,,,-1," + std::string(c.written) + ",univercity,0,0,0")
            << "healthFactor \"" << c.text << "\"";
    }
}

TEST(GameData, MovesAreCutAtSemicolonsThenColons) {
    const std::string header(defaultsText);
    EXPECT_TRUE(read(header).gameMoves.empty());

    // The empty piece between the two semicolons counts as a move with empty parts, so the moves
    // after it keep their position.
    const GameData twoMoves = read(header + ";;ABCDE:3,4,5:A:alice");
    ASSERT_EQ(twoMoves.gameMoves.size(), 2u);
    EXPECT_EQ(twoMoves.gameMoves[0], TurnData{});
    EXPECT_EQ(twoMoves.gameMoves[1], move("ABCDE", "3,4,5", TurnData::ACTION_ATTACK, "alice"));

    const struct {
        std::string_view text;
        TurnData expected;
    } moves[] = {
        {"ABCDE:3,4,5:A:alice", move("ABCDE", "3,4,5", "A", "alice")},
        {"ABC::R:", move("ABC", "", "R", "")},
        {"ABC", move("ABC", "", "", "")},
        {"ABC:1", move("ABC", "1", "", "")},
        {"a:b:c:d:e:f", move("a", "b", "c", "d")},
        // Unknown or broken moves are kept for the replay to skip.
        {"ZZ:x:Q:bob", move("ZZ", "x", "Q", "bob")},
        {":::", TurnData{}},
    };
    for (const auto& c : moves) {
        // Filled beforehand so that a part missing from the text, such as the last three of ABC,
        // shows up unless it is cleared. Parts past the fourth are dropped.
        TurnData turn = move("OLD", "OLD", "R", "OLD");
        turn.deserialize(c.text);
        EXPECT_EQ(turn, c.expected) << c.text;
        // Only text with exactly three colons can come back unchanged: a:b:c:d:e:f has lost two
        // parts, and ABC has too few colons.
        if (std::count(c.text.begin(), c.text.end(), ':') == 3) {
            EXPECT_EQ(turn.serialize(), c.text);
        }
    }
}

TEST(GameData, WritingRefusesFieldsThatHoldSeparators) {
    // Each case damages one field of a valid record. Written unchecked, the starting player "a,b"
    // would read back as the players a and b and push the later fields along by one. Some
    // separators are refused even where the reader would not cut at them, such as a colon in the
    // header.
    const struct {
        std::string_view what;
        std::function<void(GameData&)> damage;
    } cases[] = {
        {"comma in a user name", [](GameData& r) { r.startingPlayer = "a,b"; }},
        {"semicolon in a mail", [](GameData& r) { r.secondEmail = "b;@x"; }},
        {"colon in the stage", [](GameData& r) { r.stageID = "uni:city"; }},
        {"comma in the winner", [](GameData& r) { r.winner = ","; }},
        {"not-a-number factor",
         [](GameData& r) { r.healthFactor = std::numeric_limits<double>::quiet_NaN(); }},
        {"comma in move letters", [](GameData& r) { r.gameMoves[0].newLetters = "A,B"; }},
        {"colon in move data", [](GameData& r) { r.gameMoves[0].actionData = "1:2"; }},
        {"semicolon in move data", [](GameData& r) { r.gameMoves[0].actionData = "1;2"; }},
        {"comma in move code", [](GameData& r) { r.gameMoves[0].action = "A,"; }},
        {"colon in move player", [](GameData& r) { r.gameMoves[0].playerID = "bob:"; }},
    };
    for (const auto& c : cases) {
        GameData record = fullRecord();
        c.damage(record);
        EXPECT_THROW((void)record.serialize(), RecordFormatError) << c.what;
    }
}

TEST(GameData, MalformedRecordsAreReported) {
    // Follows the letters: field 4 is empty and field 5 is 0, so board and letters land in fields
    // 2 and 3.
    const std::string tail = ",,0,,,,,,,,,-1,1,univercity,0,0,0";
    const auto withBoard = [&](std::string_view configuration, std::string_view startLetters) {
        return ",," + std::string(configuration) + "," + std::string(startLetters) + tail;
    };
    // The boards with a space, a control or UTF-8 are still 36 bytes long, so it is the check of
    // their characters that refuses them and not their length. Garbled moves leave a record valid.
    const struct {
        std::string_view what;
        std::string text;
        bool valid;
    } cases[] = {
        {"online board", withBoard(board, letters), true},
        {"local record without board", withBoard("", letters), true},
        {"unknown moves only", std::string(defaultsText) + ";garbage;;:::;x:y", true},
        {"empty text", "", false},
        {"separators only", ";;;,,,:::", false},
        {"twelve fields", ",,,,,0,,,,,,", false},
        {"board of 35 tags", withBoard(board.substr(1), letters), false},
        {"board of 37 tags", withBoard(std::string(board) + "x", letters), false},
        {"board with a space", withBoard("xrrrrxSGSSGSSSERSS SRESSSGSSGSxbbbbx", letters), false},
        {"board with a control", withBoard("xrrrrxSGSSGSSSERSS\tSRESSSGSSGSxbbbbx", letters),
         false},
        {"board with UTF-8", withBoard("xrrrrxSGSSGSSSERSS\xc3\xa9SRESSSGSSGSxbbbx", letters),
         false},
        {"37 letters", withBoard(board, std::string(37, 'A')), false},
        {"lower-case letter", withBoard(board, "ABCdE"), false},
        {"digit among letters", withBoard(board, "AB3"), false},
    };
    for (const auto& c : cases) {
        GameData record;
        EXPECT_EQ(record.deserialize(c.text), c.valid) << c.what;
    }
}

TEST(GameData, SideQueriesPickTheLocalPlayersSide) {
    const GameData record = fullRecord();
    using Query = const std::string& (GameData::*)(std::string_view) const;
    const struct {
        Query query;
        std::string_view asStarting;
        std::string_view asSecond;
    } queries[] = {
        {&GameData::playerUsername, "alice", "bob"},
        {&GameData::enemyUsername, "bob", "alice"},
        {&GameData::playerMechaID, "vadodo", "vivi"},
        {&GameData::enemyMechaID, "vivi", "vadodo"},
        {&GameData::playerEmail, "alice@example.org", "bob@example.org"},
        {&GameData::enemyEmail, "bob@example.org", "alice@example.org"},
    };
    for (const auto& q : queries) {
        EXPECT_EQ((record.*q.query)("alice"), q.asStarting);
        EXPECT_EQ((record.*q.query)("bob"), q.asSecond);
        // A name that is neither player gets the second player's view, so the queries do not tell
        // whether someone takes part in the game.
        EXPECT_EQ((record.*q.query)("carol"), q.asSecond);
    }
}

} // namespace
} // namespace vz
