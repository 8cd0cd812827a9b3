/*
 * Sends requests to the server's loot scripts and compares their plain text replies, then reads
 * the inventory or the balance again to see what really changed. Replies nest their separators: a
 * bar stands between tiles and a backtick between the fields of one tile. The fixture starts a
 * server named after the running test, registers one account, and opens the same database beside
 * the server to grant awards and set credits. Tests use loot() when the right credentials should
 * be added for them, and get() when they supply their own.
 */
#include "platform/crypto.hpp"
#include "running_server.hpp"
#include "scripts/CreditsTable.hpp"
#include "scripts/LootTable.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

namespace vz::test {
namespace {

const std::string NAME = "looter";

// Empty parts are kept, so "a``b" gives three parts and a tile without a slot still has its last
// field. At the last part, find returns npos and the oversized length is cut by substr to what is
// left.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The leading 0 is no usable ID: tests take the one that grantLootAward returns. A tile starts at
// level 0 of 2 and is worth 100.
server::LootAward tile(const std::string& type, std::int64_t rarity = 2) {
    return {0, "Test Tile", type, rarity, 5, "Adds %%.", 100, 50, 2, 2, "", 0, ""};
}

// claimLoot.php and lootDetails.php over real HTTP, with the awards seeded into the table.
class LootScriptsTest : public ::testing::Test {
protected:
    // Only the first seven characters are compared, the length of "created", so whatever may
    // follow them in the reply is ignored.
    void SetUp() override {
        ASSERT_EQ(
            get("login.php", {{"u", NAME}, {"e", "l@test"}, {"p", hash}, {"c", "YES"}, {"v", "15"}})
                .substr(0, 7),
            "created");
    }
    // A failed request gives a null result, which becomes a visible text here, so the comparison
    // fails instead of the test crashing.
    std::string get(const std::string& script, const httplib::Params& params) {
        auto reply = client.Get(("/1.0.0/" + script).c_str(), params, httplib::Headers());
        return reply ? reply->body : "<no reply>";
    }
    // Params is a multimap, so emplace adds to what is there: a caller must not pass its own u or
    // p, or both values would be sent.
    std::string loot(const std::string& script, httplib::Params params = {}) {
        params.emplace("u", NAME);
        params.emplace("p", hash);
        return get(script, params);
    }
    // With claimed set, the tile goes straight into the inventory by its flag alone, and nothing
    // that claimLoot.php does on a claim takes place. Pass false to leave the award waiting.
    std::int64_t grant(const server::LootAward& award, bool claimed = true) {
        server::Database::Lock lock(db);
        const auto id = server::grantLootAward(lock, NAME, award);
        if (claimed)
            lock.prepare("UPDATE loot_awards SET claimed = 1 WHERE id = ?1").bind(1, id).step();
        return id;
    }
    std::int64_t balance() {
        server::Database::Lock lock(db);
        return server::creditsBalance(lock, NAME);
    }
    // adjustCreditsBalance takes a difference, so the current balance is subtracted first: from 0
    // to a target of 150 it adds 150.
    void setBalance(std::int64_t credits) {
        server::Database::Lock lock(db);
        server::adjustCreditsBalance(lock, NAME, credits - server::creditsBalance(lock, NAME));
    }
    // The inventory's items, each split into its thirteen fields.
    std::vector<std::vector<std::string>> items() {
        const std::string reply = loot("lootDetails.php");
        // Without tiles the reply is "ok" alone, which the client reads as no tile.
        std::vector<std::vector<std::string>> out;
        if (reply == "ok") return out;
        // An EXPECT is used because a fatal ASSERT needs a function that returns void.
        EXPECT_EQ(reply.substr(0, 3), "ok|");
        for (const auto& item : split(reply.substr(3), '|'))
            out.push_back(split(item, '`'));
        return out;
    }

    std::string hash = platform::sha1Hex("secret" + SERVER_SALT);
    // The server comes before client and db, since both are built from its port and its database
    // path.
    RunningServer server{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    httplib::Client client{"127.0.0.1", server.port()};
    server::Database db{server.database().string()};
};

TEST_F(LootScriptsTest, WrongCredentialsAreRefusedEverywhere) {
    for (const std::string script : {"claimLoot.php", "lootDetails.php"}) {
        // A wrong hash for a known name and a good hash for an unknown name get the same reply.
        // get() is called directly because loot() would add the right credentials.
        EXPECT_EQ(get(script, {{"u", NAME}, {"p", std::string(40, '0')}}), "invalid credentials");
        EXPECT_EQ(get(script, {{"u", "nobody"}, {"p", hash}}), "invalid credentials");
    }
}

// A new account gets one free award at once, the next only after four hours; the status poll
// counts the waiting ones.
TEST_F(LootScriptsTest, TheBoxHandsOutAFreeAwardAndClaimsItOnce) {
    // This script takes the name as p and the hash as a, unlike the loot scripts with u and p. The
    // last field of its reply counts the waiting awards.
    const auto status = [&] { return get("mpStatus.php", {{"p", NAME}, {"a", hash}, {"d", "x"}}); };
    EXPECT_EQ(status(), "0`0`1");
    const auto fields = split(loot("claimLoot.php"), '`');
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[1], "0");
    EXPECT_EQ(fields[3], "vadodo_health");
    const std::string id = fields[6];
    // Without an a parameter the script only describes the waiting award, so asking twice changes
    // nothing. With one, as below, it claims that award.
    EXPECT_EQ(split(loot("claimLoot.php"), '`')[6], id) << "the same award until it is claimed";
    EXPECT_TRUE(items().empty()) << "a waiting award is no tile yet";

    EXPECT_EQ(loot("claimLoot.php", {{"a", id}}), "ok");
    EXPECT_EQ(loot("claimLoot.php", {{"a", id}}), "fail") << "claimed already";
    EXPECT_EQ(loot("claimLoot.php"), "0") << "no second free award within four hours";
    EXPECT_EQ(status(), "0`0`0");
    const auto held = items();
    ASSERT_EQ(held.size(), 1u);
    ASSERT_EQ(held[0].size(), 13u);
    EXPECT_EQ(held[0][0], id);
    // Field 11 is the tile's level and field 12 its slot, which is empty while the tile is not
    // equipped.
    EXPECT_EQ(held[0][11], "0");
    EXPECT_EQ(held[0][12], "");

    // An a that is present but empty still counts as a claim and fails; it does not fall back to
    // describing an award.
    for (const std::string bad : {"", "abc", "-1", "999999"})
        EXPECT_EQ(loot("claimLoot.php", {{"a", bad}}), "fail") << bad;
}

TEST_F(LootScriptsTest, ACreditsAwardPaysOnItsClaimAndLeavesNoTile) {
    loot("claimLoot.php"); // the free award, left waiting
    auto credits = tile("credits");
    credits.amount = 250;
    const auto id = grant(credits, false);
    {
        server::Database::Lock lock(db);
        // Removing the free award leaves the credits award as the one that claimLoot.php has to
        // offer next.
        lock.prepare("DELETE FROM loot_awards WHERE id <> ?1").bind(1, id).step();
    }
    EXPECT_EQ(split(loot("claimLoot.php"), '`')[6], std::to_string(id));
    EXPECT_EQ(loot("claimLoot.php", {{"a", std::to_string(id)}}), "ok");
    EXPECT_EQ(balance(), 250);
    EXPECT_TRUE(items().empty());
}

// Level 0 to 2 of 2: costs 100 then 150; the value becomes 350 and sells for 175.
TEST_F(LootScriptsTest, BoostChargesItsCostUntilTheHighestLevelAndSellPaysHalfTheValue) {
    const auto id = std::to_string(grant(tile("vivi_damage")));
    setBalance(100);
    EXPECT_EQ(loot("lootDetails.php", {{"g", "YES"}, {"a", id}}), "ok");
    EXPECT_EQ(balance(), 0);
    // The first boost took the balance to exactly 0 and the next costs 150. Too few credits gives
    // "cost", which differs from the "fail" for a tile that cannot be boosted.
    EXPECT_EQ(loot("lootDetails.php", {{"g", "YES"}, {"a", id}}), "cost");
    setBalance(150);
    EXPECT_EQ(loot("lootDetails.php", {{"g", "YES"}, {"a", id}}), "ok");
    EXPECT_EQ(items()[0][11], "2");
    // With 1000 credits in hand, the refusal that follows can only come from the level.
    setBalance(1000);
    EXPECT_EQ(loot("lootDetails.php", {{"g", "YES"}, {"a", id}}), "fail") << "at the highest";
    EXPECT_EQ(balance(), 1000);

    EXPECT_EQ(loot("lootDetails.php", {{"x", "YES"}, {"a", id}}), "ok");
    // The value grew by both boosts, 100 + 100 + 150 = 350, and half of it, 175, joins the 1000.
    EXPECT_EQ(balance(), 1175);
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(loot("lootDetails.php", {{"x", "YES"}, {"a", id}}), "fail") << "sold already";
}

TEST_F(LootScriptsTest, EquipTakesTheSlotFromItsHolderAndOnlyTheTilesOwnCharacter) {
    const auto first = std::to_string(grant(tile("vivi_damage")));
    const auto second = std::to_string(grant(tile("vivi_all")));
    EXPECT_EQ(loot("lootDetails.php", {{"s", "vivi_1"}, {"a", first}}), "ok");
    EXPECT_EQ(loot("lootDetails.php", {{"s", "vivi_1"}, {"a", second}}), "ok");
    auto held = items();
    // Tiles are listed in the order they were granted. The second tile took vivi_1, so the first
    // lost it without a request of its own.
    EXPECT_EQ(held[0][12], "");
    EXPECT_EQ(held[1][12], "vivi_1");

    // The refused slots are another character's, a number past the last slot, no number, a number
    // that merely begins with a valid digit, an empty name and a type that is no character.
    // Clearing a slot takes the word NONE, not an empty name.
    for (const std::string slot : {"vadodo_0", "vivi_3", "vivi_", "vivi_10", "", "credits_0"})
        EXPECT_EQ(loot("lootDetails.php", {{"s", slot}, {"a", first}}), "fail") << slot;
    EXPECT_EQ(loot("lootDetails.php", {{"s", "NONE"}, {"a", second}}), "ok");
    EXPECT_EQ(items()[1][12], "");
    EXPECT_EQ(loot("lootDetails.php", {{"s", "NONE"}, {"a", "424242"}}), "fail");
}

TEST_F(LootScriptsTest, BulkSaleSellsAllOrNothing) {
    const auto a = std::to_string(grant(tile("vivi_damage")));
    const auto b = std::to_string(grant(tile("mel_health")));
    const auto equipped = std::to_string(grant(tile("mel_all")));
    EXPECT_EQ(loot("lootDetails.php", {{"s", "mel_0"}, {"a", equipped}}), "ok");
    // The lists hold an equipped tile, the same tile twice, an empty last entry, a non-number,
    // nothing at all and an unknown ID. Several begin with the sellable tile a, which must survive
    // them.
    for (const std::string& list :
         std::vector<std::string>{a + "," + equipped, a + "," + a, a + ",", a + ",x", "", "77"})
        EXPECT_EQ(loot("lootDetails.php", {{"b", list}}), "fail") << list;
    EXPECT_EQ(items().size(), 3u);
    EXPECT_EQ(balance(), 0);

    EXPECT_EQ(loot("lootDetails.php", {{"b", a + "," + b}}), "ok");
    // Two tiles worth 100 each sell for 50 apiece.
    EXPECT_EQ(balance(), 100);
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0][0], equipped);
}

} // namespace
} // namespace vz::test
