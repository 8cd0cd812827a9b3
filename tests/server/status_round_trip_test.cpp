#include "Database.hpp"
#include "client_fixture.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/application.hpp"
#include "platform/http_transport.hpp"
#include "running_server.hpp"
#include "support/harness.hpp"
#include "support/local_server.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

// The game's status poll and push subscription against the real data server, through curl.
class StatusRoundTripTest : public ClientAgainstServerFixture {
protected:
    StatusRoundTripTest() : ClientAgainstServerFixture("status-round-trip", "poll-device") {}
    std::string keptToken() {
        server::Database db(server.database().string());
        server::Database::Lock lock(db);
        auto row = lock.prepare("SELECT token FROM push_tokens WHERE name = ?1");
        row.bind(1, std::string("Poller"));
        return row.step() ? row.text(0) : "";
    }
};

TEST_F(StatusRoundTripTest, AfterALogInThePollReachesTheServerAndTheTokenIsKept) {
    request->createUser("Poller", "secret", "");
    ASSERT_EQ(next(), "USER_CREATED");
    UserAuthentication::logout();
    request->authenticateUser("poller", "secret");
    ASSERT_EQ(next(), "USER_AUTHENTICATED");

    // The answer to the log-in's cloud load starts the poll; its counts say the server is there,
    // and that the new account's free loot award waits.
    EXPECT_FALSE(Startup::NETWORK_AVAILABLE);
    ASSERT_TRUE(runUntil(
        rt, [] { return Startup::NETWORK_AVAILABLE && Startup::CURRENT_LOOT_AVAILABLE == 1; }));
    EXPECT_FALSE(UserAuthentication::MP_STATUS_FLAG);
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 0);

    UserAuthentication::apnsInterface().deliverToken("a1b2c3");
    ASSERT_TRUE(runUntil(rt, [&] { return keptToken() == "a1b2c3"; }));
}

} // namespace
} // namespace vz::test
