/*
 * Polls mpStatus.php and registers push tokens as several devices of one account would, checking
 * the exact replies. SetUp makes the account before each test on a fresh server, and cloudSave.php
 * supplies the copies that the poll passes on. The poll remembers what each device has seen, so
 * repeating the same request can give a different answer and the order of the calls matters.
 */
#include "Database.hpp"
#include "platform/crypto.hpp"
#include "running_server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

namespace vz::test {
namespace {

// mpStatus.php and apnsSubscribe.php over real HTTP, for an account made through login.php.
class StatusScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(
            get("login.php", {{"u", "Pilot"}, {"e", ""}, {"p", hash}, {"c", "YES"}, {"v", "15"}}),
            "created");
    }
    std::string get(const std::string& script, const httplib::Params& params) {
        auto reply = client.Get(("/1.0.0/" + script).c_str(), params, httplib::Headers());
        return reply ? reply->body : "<no reply>";
    }
    // The default name is in lower case while the account is "Pilot", so these polls also rely on
    // names matching in any case.
    std::string status(const std::string& device, const std::string& name = "pilot") {
        return get("mpStatus.php", {{"p", name}, {"a", hash}, {"d", device}});
    }
    std::string save(const std::string& device, const std::string& data) {
        auto reply = client.Post(
            "/1.0.0/cloudSave.php",
            httplib::Params{{"u", "Pilot"}, {"p", hash}, {"d", device}, {"s", data}, {"o", "n"}});
        return reply ? reply->body : "<no reply>";
    }
    // Reads the token from the database file through a second connection, while the server is
    // running.
    std::string keptToken() {
        server::Database db(server.database().string());
        server::Database::Lock lock(db);
        auto row = lock.prepare("SELECT token FROM push_tokens WHERE name = ?1");
        row.bind(1, std::string("pilot"));
        return row.step() ? row.text(0) : "<none>";
    }

    const std::string hash = platform::sha1Hex("secret" + SERVER_SALT);
    RunningServer server{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    httplib::Client client{"127.0.0.1", server.port()};
};

TEST_F(StatusScriptsTest, ThePollAnswersCountsOrFail) {
    EXPECT_EQ(status("device-1"), "0`0`0");
    EXPECT_EQ(get("mpStatus.php", {{"p", "Pilot"}, {"a", std::string(40, 'f')}, {"d", "x"}}),
              "fail");
    // An unknown name, a wrong hash and a request without parameters all get the same answer.
    EXPECT_EQ(status("device-1", "Nobody"), "fail");
    EXPECT_EQ(get("mpStatus.php", {}), "fail");
}

TEST_F(StatusScriptsTest, ACopyWrittenElsewhereIsSentOnceToEachOtherDevice) {
    const std::string first = "{\"progress\":1}";
    ASSERT_EQ(save("device-1", first), "ok");
    // The writer's own copy is no news to it.
    EXPECT_EQ(status("device-1"), "0`0`0");
    // The poll returns the copy itself in place of the counts. Once device-2 has it, its next poll
    // gives counts again, while device-3 is still owed the copy.
    EXPECT_EQ(status("device-2"), first);
    EXPECT_EQ(status("device-2"), "0`0`0");
    EXPECT_EQ(status("device-3"), first);

    // A newer copy from the same writer is sent again; one from the polling device is not.
    const std::string second = "{\"progress\":2}";
    ASSERT_EQ(save("device-1", second), "ok");
    EXPECT_EQ(status("device-2"), second);
    EXPECT_EQ(status("device-2"), "0`0`0");
    // Posted directly because save() sends "n" for o, and this device has to overwrite a copy
    // written by device-1. The roles then swap: device-1 is the one to receive it.
    ASSERT_EQ(client
                  .Post("/1.0.0/cloudSave.php", httplib::Params{{"u", "Pilot"},
                                                                {"p", hash},
                                                                {"d", "device-2"},
                                                                {"s", "{\"progress\":3}"},
                                                                {"o", "y"}})
                  ->body,
              "ok");
    EXPECT_EQ(status("device-2"), "0`0`0");
    EXPECT_EQ(status("device-1"), "{\"progress\":3}");
}

TEST_F(StatusScriptsTest, TheMoveCountOfAMatch) {
    const auto moves = [&](const std::string& version, const std::string& password) {
        // With g the script answers a single number, and its refusals differ from the plain poll's
        // "fail".
        return get("mpStatus.php",
                   {{"p", "Pilot"}, {"a", password}, {"g", "12"}, {"v", version}, {"d", "x"}});
    };
    // No match was made in this database, so the count for number 12 is 0 and not an error.
    EXPECT_EQ(moves("15", hash), "0");
    EXPECT_EQ(moves("14", hash), "badVersion");
    EXPECT_EQ(moves("15", std::string(40, 'f')), "invalid credentials");
}

TEST_F(StatusScriptsTest, ThePushTokenIsKeptPerAccount) {
    const auto subscribe = [&](httplib::Params params) { return get("apnsSubscribe.php", params); };
    EXPECT_EQ(subscribe({{"p", "Pilot"}, {"a", hash}, {"t", "token-1"}}), "ok");
    // The name in another case reaches the same account, so the second token replaces the first.
    EXPECT_EQ(subscribe({{"p", "PILOT"}, {"a", hash}, {"t", "token-2"}}), "ok");
    EXPECT_EQ(keptToken(), "token-2");
    // A failed subscription elsewhere keeps the token; a bad one or a stranger changes nothing.
    EXPECT_EQ(subscribe({{"p", "Pilot"}, {"a", hash}}), "ok");
    EXPECT_EQ(subscribe({{"p", "Pilot"}, {"a", hash}, {"t", "two words"}}), "invalid request");
    // A token of 513 characters is too long.
    EXPECT_EQ(subscribe({{"p", "Pilot"}, {"a", hash}, {"t", std::string(513, 't')}}),
              "invalid request");
    EXPECT_EQ(subscribe({{"p", "Pilot"}, {"a", std::string(40, 'f')}, {"t", "token-3"}}), "fail");
    EXPECT_EQ(keptToken(), "token-2");
}

} // namespace
} // namespace vz::test
