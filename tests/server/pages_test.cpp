/*
 * Fetches the server's HTML pages over a real connection and looks for pieces of text in them. The
 * fixture starts a server with an empty database for the test, so the account has to be made
 * through login.php before info.php can greet it.
 */
#include "platform/crypto.hpp"
#include "running_server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

namespace vz::test {
namespace {

// The pages of info.php, define.php and the web site's two pages, over real HTTP.
class PagesTest : public ::testing::Test {
protected:
    std::string get(const std::string& script, const httplib::Params& params = {}) {
        auto reply = client.Get(("/1.0.0/" + script).c_str(), params, httplib::Headers());
        // A failed connection and a status other than 200 give the same marker, which is what the
        // last check of the test compares with.
        return reply && reply->status == 200 ? reply->body : "<no page>";
    }
    static bool has(const std::string& page, const std::string& text) {
        return page.find(text) != std::string::npos;
    }

    // Members are built in order, so the server must stand before the client that asks for its
    // port.
    RunningServer server{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    httplib::Client client{"127.0.0.1", server.port()};
};

TEST_F(PagesTest, ThePlayersNewsIsForThePlayerAloneAndNothingIsEchoedUnescaped) {
    const std::string hash = platform::sha1Hex("secret" + SERVER_SALT);
    ASSERT_EQ(get("login.php", {{"u", "Pilot"}, {"e", ""}, {"p", hash}, {"c", "YES"}, {"v", "15"}}),
              "created");
    const std::string general = get("info.php");
    EXPECT_TRUE(has(general, "NEWS")) << general;
    const std::string own = get("info.php", {{"p", "pilot"}, {"a", hash}});
    EXPECT_TRUE(has(own, "Welcome back, <b>Pilot</b>")) << own;
    EXPECT_TRUE(has(own, "No online match awaits your move."));
    // Forty letters f have the length of a real SHA-1 hash, and equality with the whole general
    // page shows that nothing personal slips in.
    EXPECT_EQ(get("info.php", {{"p", "Pilot"}, {"a", std::string(40, 'f')}}), general)
        << "a wrong hash sees the general news";

    const std::string defined = get("define.php", {{"w", "<b>cat</b>"}});
    EXPECT_TRUE(has(defined, "&lt;b&gt;cat&lt;/b&gt;")) << defined;
    EXPECT_FALSE(has(defined, "<b>cat"));
    for (const char* page : {"legalFormatted.html", "forgotPassword.html"})
        EXPECT_NE(get(page), "<no page>") << page;
}

} // namespace
} // namespace vz::test
