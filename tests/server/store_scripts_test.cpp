/*
 * Sends requests straight to the data server's scripts and checks the raw text of their answers.
 * SetUp creates the account Pilot before each test, and the helpers then send its name and hash,
 * so a test spells out just the values that matter to it. A purchase takes three steps:
 * transaction.php hands out a token, a post of that token to the payment page pays, and
 * credits.php or mpStatus.php shows what arrived. The steps depend on that order, because the
 * token is the one thing that links a payment to its purchase and account.
 */
#include "Database.hpp"
#include "core/ProductTable.hpp"
#include "platform/crypto.hpp"
#include "running_server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <regex>

namespace vz::test {
namespace {

// credits.php, transaction.php, the payment page and tapjoy.php over real HTTP, as the client
// and the browser call them.
class StoreScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so a failed sign-up
        // shows as one error instead of a run of "invalid credentials".
        ASSERT_EQ(
            get("login.php", {{"u", "Pilot"}, {"e", ""}, {"p", hash}, {"c", "YES"}, {"v", "15"}}),
            "created");
    }
    std::string get(const std::string& script, const httplib::Params& params) {
        auto reply = client.Get(("/1.0.0/" + script).c_str(), params, httplib::Headers());
        // A failed request gives an empty result that must not be dereferenced. The marker text
        // takes its place, so a comparison with an expected answer fails readably.
        return reply ? reply->body : "<no reply>";
    }
    std::string post(const std::string& script, const httplib::Params& params) {
        auto reply = client.Post(("/1.0.0/" + script).c_str(), params);
        return reply ? reply->body : "<no reply>";
    }
    std::string credits(const std::string& amount = "", const std::string& name = "Pilot") {
        httplib::Params params{{"u", name}, {"p", hash}, {"i", "NO"}};
        // Without an amount the field is left out, which is a plain read of the balance. "0" is
        // still sent as a change, so the two cases can be tested apart.
        if (!amount.empty()) params.emplace("a", amount);
        return get("credits.php", params);
    }
    // The purchase start of a product as the client sends it.
    std::string start(const std::string& price, const std::string& credits, const std::string& loot,
                      const std::string& product) {
        // The name goes out in lower case although the account is Pilot, so a start succeeds only
        // if the server ignores case. The price is in cents: "499" appears on the page as $4.99.
        return post("transaction.php", {{"u", "pilot"},
                                        {"p", hash},
                                        {"a", price},
                                        {"c", credits},
                                        {"l", loot},
                                        {"i", product},
                                        {"s", "PRETRANSACTION"}});
    }

    // Must stay above the client, whose initialiser asks the running server for its port. Members
    // are built in the order they are declared.
    RunningServer server{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    httplib::Client client{"127.0.0.1", server.port()};
    // Sign-up and later requests send this same salted hash, and the plain password does not go
    // over the wire.
    std::string hash = platform::sha1Hex("secret" + SERVER_SALT);
};

TEST_F(StoreScriptsTest, BalancesChangeByTheAmountsSentAndNeverGoBelowZero) {
    EXPECT_EQ(credits(), "OK:0");
    EXPECT_EQ(credits("500"), "OK:500");
    // A refused change takes nothing: the balance is still 500 here, which is why the next step of
    // -200 arrives at 300.
    EXPECT_EQ(credits("-600"), "FAIL:Insufficient credits.");
    EXPECT_EQ(credits("-200"), "OK:300");
    EXPECT_EQ(credits("0"), "OK:300");
    // The amount is readable by itself, but 300 + 2147483647 no longer fits a signed 32-bit
    // number.
    EXPECT_EQ(credits("2147483647"), "FAIL:The balance cannot grow that large.");
    // The whole text has to be an integer in range: a fraction, a letter, a number beyond 32 bits
    // and a trailing space are each refused before the balance is looked at.
    for (const std::string amount : {"1.5", "x", "99999999999", "5 "})
        EXPECT_EQ(credits(amount), "FAIL:The amount could not be read.") << amount;
    EXPECT_EQ(credits(), "OK:300");
    EXPECT_EQ(credits("100", "Nobody"), "invalid credentials");
    // A wrong hash for an existing name gets the same answer as an unknown name.
    EXPECT_EQ(get("credits.php", {{"u", "Pilot"}, {"p", std::string(40, '0')}, {"i", "NO"}}),
              "invalid credentials");
}

TEST_F(StoreScriptsTest, TheProductListIsOpenToAnyoneAndReadsAsTheClientsTable) {
    const std::string list = get("credits.php", {{"u", ""}, {"p", ""}, {"l", "YES"}});
    const auto products = ProductTable::parse(list);
    ASSERT_TRUE(products) << list;
    // Fatal, because the loop below indexes the parsed list by the positions of the built-in
    // table.
    ASSERT_EQ(products->size(), 8u);
    const auto initial = ProductTable::initial();
    for (std::size_t i = 0; i < initial.size(); ++i) {
        EXPECT_EQ((*products)[i].priceLabel, initial[i].priceLabel);
        EXPECT_EQ((*products)[i].credits, initial[i].credits);
        EXPECT_EQ((*products)[i].lootTiles, initial[i].lootTiles);
        EXPECT_EQ((*products)[i].colour, initial[i].colour);
        EXPECT_EQ((*products)[i].iconLabel, initial[i].iconLabel);
    }
}

TEST_F(StoreScriptsTest, APurchaseStartsOnlyForAListedProductAndIsPaidOnce) {
    // Price, credits, loot and product number must agree with one listed product. Here product 3
    // is asked for at 1 cent instead of 499.
    EXPECT_EQ(start("1", "10000000", "0", "3"),
              "FAIL:That product is not offered any more. Please open the store again.");
    EXPECT_EQ(start("499", "10000000", "0", "x"), "FAIL:The purchase request could not be read.");
    EXPECT_EQ(post("transaction.php", {{"u", "Pilot"}, {"p", "bad"}}), "invalid credentials");
    const std::string answer = start("499", "10000000", "0", "3");
    ASSERT_TRUE(std::regex_match(answer, std::regex("OK:[0-9a-f]{48}"))) << answer;
    // Drops the three characters of "OK:" and keeps the 48 hex digits.
    const std::string token = answer.substr(3);
    EXPECT_NE(start("499", "10000000", "0", "3"), answer) << "a new token per purchase";

    // The page shows what the server recorded, whatever the address says.
    const std::string shown =
        get("purchaseCredits.html", {{"a", "1"}, {"e", token}, {"i", "3"}, {"c", "9"}, {"l", "0"}});
    EXPECT_NE(shown.find("10000000 credits for Pilot"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Pay $4.99"), std::string::npos);
    EXPECT_EQ(credits(), "OK:0") << "looking at the page pays nothing";
    EXPECT_NE(get("purchaseCredits.html", {{"e", "<script>"}}).find("not known"),
              std::string::npos);
    // The unknown token must not be echoed as markup into the page.
    EXPECT_EQ(get("purchaseCredits.html", {{"e", "<script>"}}).find("<script>"), std::string::npos);

    EXPECT_NE(post("purchaseCredits.html", {{"e", token}}).find("Payment complete"),
              std::string::npos);
    post("purchaseCredits.html", {{"e", token}});
    // Two posts of one token add 10000000 once, not 20000000. The second token started above stays
    // unpaid and adds nothing.
    EXPECT_EQ(credits(), "OK:10000000");
    EXPECT_NE(get("purchaseCredits.html", {{"e", token}}).find("Already paid"), std::string::npos);
}

TEST_F(StoreScriptsTest, PaidLootTilesArriveAsAwardsThatThePollCountsAndTheLootBoxClaims) {
    const auto unclaimed = [&] {
        const std::string counts = get("mpStatus.php", {{"p", "Pilot"}, {"a", hash}, {"d", "x"}});
        // The count is the last field after a backtick. If there is no backtick, rfind gives npos,
        // npos + 1 wraps to 0 and the whole reply is compared, so the failure shows it.
        return counts.substr(counts.rfind('`') + 1);
    };
    // The poll's free award comes first.
    ASSERT_EQ(unclaimed(), "1");
    const std::string token = start("99", "0", "10", "5").substr(3);
    EXPECT_EQ(unclaimed(), "1") << "nothing before the payment";
    post("purchaseCredits.html", {{"e", token}});
    post("purchaseCredits.html", {{"e", token}});
    // One free award plus the ten bought tiles make 11. Paying the same token again would have
    // made 21.
    EXPECT_EQ(unclaimed(), "11") << "paid once";
    EXPECT_EQ(credits(), "OK:0");
    for (int i = 0; i < 11; ++i) {
        // Claiming takes two calls: without an id the script describes an award whose last field
        // is its id, and with that id it marks the award as claimed.
        const std::string award = get("claimLoot.php", {{"u", "Pilot"}, {"p", hash}});
        const std::string id = award.substr(award.rfind('`') + 1);
        ASSERT_EQ(get("claimLoot.php", {{"u", "Pilot"}, {"p", hash}, {"a", id}}), "ok") << award;
    }
    EXPECT_EQ(unclaimed(), "0");
}

TEST_F(StoreScriptsTest, TheVideoRewardBalanceIsReadByTheAnonymousId) {
    const std::string id = platform::sha1Hex("a run");
    EXPECT_EQ(get("tapjoy.php", {{"g", id}}), "0");
    {
        // The row is written directly into the server's database file. The block ends the lock and
        // the connection before the next request reads it.
        server::Database db(server.database().string());
        server::Database::Lock lock(db);
        lock.prepare("INSERT INTO video_rewards (id, balance) VALUES (?1, 170)").bind(1, id).step();
    }
    EXPECT_EQ(get("tapjoy.php", {{"g", id}}), "170");
    // A malformed id reads as an empty balance, just like an unknown one. The last value has the
    // right length of 40 but is not hex.
    for (const std::string& bad :
         std::vector<std::string>{"", "no", "' OR 1=1 --", std::string(40, 'G')})
        EXPECT_EQ(get("tapjoy.php", {{"g", bad}}), "0") << bad;
}

} // namespace
} // namespace vz::test
