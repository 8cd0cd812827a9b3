/*
 * Checks when a reply to the inventory request replaces the player's tiles and when the tiles
 * stay. The fake server answers with whatever status and reply hold at that moment, so a test sets
 * them, calls load() and then reads the static LootIcon::lootIcons. A good reply starts with the
 * mark ok and replaces everything; a bad one keeps the tiles, but only for the player they belong
 * to.
 */
#include "art/ArtLibrary.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/EconomyClasses.hpp"
#include "economy/LootIcon.hpp"
#include "platform/http_fake.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace vz::test {
namespace {

// Must equal AUTH_SERVER, set in SetUp, followed by the script's name, or the handler is never
// asked.
const std::string SCRIPT = "https://data.test/1.0.0/lootDetails.php";

std::string item(const std::string& id, const std::string& type, const std::string& assigned) {
    // At level 0 the bonus is the bare 5, which is what getStatistic() returns below for the one
    // equipped tile.
    return id + "`Tile " + id + "`" + type + "`1`5`Adds %%.`100`50`5`1`2026-12-01`0`" + assigned;
}

class LootInventoryTest : public RuntimeFixture {
protected:
    void SetUp() override {
        art::registerAll();
        registerEconomyClasses();
        pf::setTransport(server);
        UserAuthentication::AUTH_SERVER = "https://data.test/1.0.0/";
        // The name has spaces and an ampersand on purpose: sent raw, the ampersand would cut the
        // query into a further pair.
        logIn("pilot & co");
        // The handler reads the members through this when it is called, so one handler serves all
        // the loads of a test.
        server->answer(SCRIPT, [this](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
            return pf::HttpReply{status, reply};
        });
    }
    void TearDown() override {
        // Drops the global's hold on a server whose handler points into this fixture.
        pf::setTransport(nullptr);
        RuntimeFixture::TearDown();
    }
    static void logIn(const std::string& name) {
        UserAuthentication::username = name;
        UserAuthentication::passwordHash = std::string(40, 'b');
    }
    // Asks for the inventory and lets the reply arrive.
    void load() {
        LootIcon::LoadAllFromServer();
        // The reply does not come within the call itself; the frames deliver it.
        runFrames(2);
    }
    std::vector<std::int32_t> ids() const {
        std::vector<std::int32_t> out;
        for (const auto& tile : LootIcon::lootIcons)
            out.push_back(tile->awardID);
        return out;
    }

    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    int status = 200;
    std::string reply;
};

TEST_F(LootInventoryTest, AGoodReplyReplacesTheInventoryInItsOrder) {
    reply = "ok|" + item("12", "vadodo_damage", "vadodo_0") + "|" + item("9", "credits", "");
    load();
    ASSERT_EQ(server->requests().size(), 1u);
    const auto sent = server->lastVariables(SCRIPT);
    ASSERT_TRUE(sent);
    // The decoded pairs must give back the exact name, and there must be no pair besides these
    // two.
    EXPECT_EQ(sent->pairs(), (std::vector<pf::URLVariables::Pair>{{"u", "pilot & co"},
                                                                  {"p", std::string(40, 'b')}}));
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{12, 9}));
    EXPECT_EQ(LootIcon::lootIcons[0]->actionNoteLarge, "active");
    // Only an equipped tile counts towards a character, here the one in vadodo_0: 5 + 1 x 0.
    EXPECT_EQ(LootIcon::getStatistic("vadodo", "damage"), 5);
    const auto first = LootIcon::lootIcons[0];

    reply = "ok|" + item("30", "vivi_all", "");
    load();
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{30}));
    EXPECT_EQ(LootIcon::getLootIconByID(12), nullptr) << "the old tiles are gone";
    EXPECT_EQ(server->requests().size(), 2u) << "one request per load";

    // Items follow the mark, each after a bar. So "ok" has none, while "ok|" has one empty item,
    // which becomes a tile with the error text.
    reply = "ok";
    load();
    EXPECT_TRUE(LootIcon::lootIcons.empty()) << "the mark alone: a player without tiles";

    reply = "ok|";
    load();
    ASSERT_EQ(LootIcon::lootIcons.size(), 1u) << "nothing after the mark is one broken item";
    EXPECT_EQ(LootIcon::lootIcons[0]->description, LootIcon::LOAD_ERROR_DESCRIPTION);
}

// A refusal or a failure in transport must not take away the player's equipped bonuses.
TEST_F(LootInventoryTest, ABadReplyOrAFailureKeepsTheInventoryItHad) {
    struct Case {
        const char* name;
        int status;
        std::string reply;
    };
    // The mark is matched exactly, so "OK|" in capitals fails even with a good item after it. The
    // last case has a good mark, but its status 500 outweighs the body.
    for (const Case& c :
         std::vector<Case>{{"a refusal", 200, "fail"},
                           {"an empty reply", 200, ""},
                           {"refused credentials", 200, "invalid credentials"},
                           {"the other success form", 200, "OK|" + item("1", "vadodo_all", "")},
                           {"a server error", 500, "ok|"}}) {
        SCOPED_TRACE(c.name);
        // Every round starts from a good load, so a case that wrongly emptied the list could not
        // spoil the ones after it.
        status = 200;
        reply = "ok|" + item("12", "vadodo_damage", "vadodo_0");
        load();
        // A copy of the list of pointers: the comparison below asks for the very same tiles, not
        // for equal ones read again.
        const auto held = LootIcon::lootIcons;
        status = c.status;
        reply = c.reply;
        load();
        EXPECT_EQ(LootIcon::lootIcons, held);
        EXPECT_EQ(LootIcon::getStatistic("vadodo", "damage"), 5);
    }

    // The list still holds tile 12 from the last round; this load must leave it there too.
    pf::setTransport(std::make_shared<pf::FakeTransport>()); // answers nothing: refused
    load();
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{12})) << "no connection";
}

// Neither a log-out nor a failed load for the next player leaves the former player's tiles.
TEST_F(LootInventoryTest, AnotherPlayerNeverSeesTheFormerPlayersTiles) {
    reply = "ok|" + item("12", "vadodo_damage", "vadodo_0");
    load();
    // Changes the name without a log-out, so it is the load itself that must notice the new
    // player. The same "fail" kept the tiles in the test above, where the player was the same.
    logIn("second");
    reply = "fail";
    load();
    EXPECT_TRUE(LootIcon::lootIcons.empty());

    logIn("pilot & co");
    reply = "ok|" + item("12", "vadodo_damage", "vadodo_0");
    load();
    ASSERT_EQ(LootIcon::lootIcons.size(), 1u);
    // No frame runs after this: the log-out empties the list at once, without waiting for the
    // server.
    UserAuthentication::logout();
    EXPECT_TRUE(LootIcon::lootIcons.empty());
}

} // namespace
} // namespace vz::test
