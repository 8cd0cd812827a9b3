#include "client_fixture.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/http_transport.hpp"
#include "running_server.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "support/local_server.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

// The game's client against the real data server, through curl on 127.0.0.1.
class RoundTripTest : public ClientAgainstServerFixture {
protected:
    RoundTripTest() : ClientAgainstServerFixture("round-trip", "first-device") {}
};

TEST_F(RoundTripTest, CreateLogInChangeAndCarryTheAccountCopyToAnotherDevice) {
    const std::string name = "Pilot &=#+ One";
    request->createUser(name, "first secret", "pilot@test");
    ASSERT_EQ(next(), "USER_CREATED");
    request->createUser("pilot &=#+ one", "other", "");
    ASSERT_EQ(next(), "USER_EXISTS");
    UserAuthentication::logout();

    request->authenticateUser("PILOT &=#+ ONE", "first secret");
    ASSERT_EQ(next(), "USER_AUTHENTICATED");
    EXPECT_EQ(UserAuthentication::username, name);
    EXPECT_EQ(UserAuthentication::emailAddress, "pilot@test");
    EXPECT_EQ(UserAuthentication::MP_TOTAL_REGISTERED, 1);
    auto& data = *Startup::CURRENT_DATA;
    // The forced load of a new account keeps the device's copy.
    ASSERT_TRUE(runUntil(rt, [&] { return data.initialCloudLoadComplete; }));

    data.saveData("progress", 7, false, true);
    advance(250);
    ASSERT_TRUE(runUntil(rt, [&] { return data.uploadsInFlight() == 0; }));

    request->updateUser("first secret", "new@test", "second secret", "1", "1");
    ASSERT_EQ(next(), "USER_UPDATED");
    request->authenticateUser(name, "first secret");
    ASSERT_EQ(next(), "USER_NOT_AUTHENTICATED");

    // Another device logs in with the new password and receives the copy.
    UserAuthentication::logout();
    Startup::DEVICE_IDENTIFIER = "second-device";
    EXPECT_TRUE(data.loadData("progress").isNull());
    request->authenticateUser(name, "second secret");
    ASSERT_EQ(next(), "USER_AUTHENTICATED");
    EXPECT_EQ(UserAuthentication::emailAddress, "new@test");
    EXPECT_EQ(UserAuthentication::emailNotify, "1");
    ASSERT_TRUE(runUntil(rt, [&] { return data.loadData("progress") == pf::Value(7); }));
    // It sends the copy back as its own, and the server takes it.
    ASSERT_TRUE(runUntil(rt, [&] { return data.cloudSaveSafe && data.initialCloudLoadComplete; }));
}

} // namespace
} // namespace vz::test
