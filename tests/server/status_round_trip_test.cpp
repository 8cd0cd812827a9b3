#include "Database.hpp"
#include "online/UserAuthentication.hpp"
#include "platform/application.hpp"
#include "platform/http_transport.hpp"
#include "running_server.hpp"
#include "shell/DataManager.hpp"
#include "shell/Startup.hpp"
#include "support/harness.hpp"
#include "support/local_server.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

// The game's status poll and push subscription against the real data server, through curl.
class StatusRoundTripTest : public RuntimeFixture {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vz-status-round-trip-" + std::to_string(::getpid()));
        pf::SharedObject::setStorageFolder(folder.string());
        pf::setTransport(nullptr);
        setenv("no_proxy", "127.0.0.1", 1);
        UserAuthentication::AUTH_SERVER = server.base();
        UserAuthentication::APNS_SERVER = server.base();
        UserAuthentication::SALT = SERVER_SALT;
        Startup::DEVICE_IDENTIFIER = "poll-device";
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        for (const auto& type :
             {UserAuthentication::USER_AUTHENTICATED, UserAuthentication::USER_CREATED,
              UserAuthentication::CONNECTION_ERROR})
            events.listen(*request, type);
    }
    void TearDown() override {
        request.reset();
        RuntimeFixture::TearDown();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }
    std::string next() {
        const std::size_t seen = events.entries.size();
        if (!runUntil(
                rt, [&] { return events.entries.size() > seen; }, std::chrono::seconds(10)))
            return "<none>";
        return events.entries.back();
    }
    std::string keptToken() {
        server::Database db(server.database().string());
        server::Database::Lock lock(db);
        auto row = lock.prepare("SELECT token FROM push_tokens WHERE name = ?1");
        row.bind(1, std::string("Poller"));
        return row.step() ? row.text(0) : "";
    }

    RunningServer server{"status-round-trip"};
    std::filesystem::path folder;
    std::shared_ptr<UserAuthentication> request = std::make_shared<UserAuthentication>();
    EventLog events;
};

TEST_F(StatusRoundTripTest, AfterALogInThePollReachesTheServerAndTheTokenIsKept) {
    request->createUser("Poller", "secret", "");
    ASSERT_EQ(next(), "USER_CREATED");
    UserAuthentication::logout();
    request->authenticateUser("poller", "secret");
    ASSERT_EQ(next(), "USER_AUTHENTICATED");

    // The answer to the log-in's cloud load starts the poll; its counts say the server is there.
    EXPECT_FALSE(Startup::NETWORK_AVAILABLE);
    ASSERT_TRUE(runUntil(
        rt, [] { return Startup::NETWORK_AVAILABLE && Startup::CURRENT_LOOT_AVAILABLE == 0; }));
    EXPECT_FALSE(UserAuthentication::MP_STATUS_FLAG);
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 0);

    UserAuthentication::apnsInterface().deliverToken("a1b2c3");
    ASSERT_TRUE(runUntil(rt, [&] { return keptToken() == "a1b2c3"; }));
}

} // namespace
} // namespace vz::test
