/*
 * Runs the save store against a fake server and a temporary folder, with a simulated clock that
 * the tests move forward by hand. A save goes to the device copy or the account copy depending on
 * the login, and an account save starts a delay after which the whole account copy is posted to
 * the cloud script. The reply steers what follows: "ok" confirms, while "update:" replaces the
 * account copy and leads to another upload marked as an overwrite.
 */
#include "battle/BattleScreen.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/http_fake.hpp"
#include "support/harness.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace vz::test {
namespace {

using pf::Value;

// Must stay equal to AUTH_SERVER from SetUp plus the script name; otherwise the prepared answer
// matches no upload and uploads() finds nothing.
const std::string SCRIPT = "https://data.test/1.0.0/cloudSave.php";

class DataManagerTest : public RuntimeFixture {
protected:
    void SetUp() override {
        folder = testFolder("vz-data");
        pf::SharedObject::setStorageFolder(folder.string());
        pf::setTransport(server);
        UserAuthentication::AUTH_SERVER = "https://data.test/1.0.0/";
        UserAuthentication::username = "pilot";
        UserAuthentication::passwordHash = std::string(40, 'a');
        UserAuthentication::hasAuthenticated = false;
        Startup::REQUIRE_CLOUD_LOAD = false;
        Startup::DEVICE_IDENTIFIER = "device-1";
        // The lambda reads reply when a request is answered, not when it is registered, so a test
        // can change the member between two uploads.
        server->answer(SCRIPT, [this](const pf::HttpRequest&) {
            return pf::HttpReply{200, reply};
        });
        data = std::make_unique<DataManager>();
    }
    void TearDown() override {
        // The store goes first, while the transport and the folder it worked with are still in
        // place.
        data.reset();
        pf::setTransport(nullptr);
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
        RuntimeFixture::TearDown();
    }
    void logIn() { UserAuthentication::hasAuthenticated = true; }
    // The requests to the cloud save script (a cloud load also asks for the loot tiles).
    std::vector<pf::URLVariables> uploads() const {
        std::vector<pf::URLVariables> out;
        for (const auto& r : server->requests()) {
            if (r.url.starts_with(SCRIPT)) out.push_back(pf::requestVariables(r));
        }
        return out;
    }
    // at() throws when there was no such upload. A variable that was not sent reads as an empty
    // string, just like one sent empty.
    std::string field(size_t upload, const std::string& name) const {
        auto all = uploads();
        const std::string* v = all.at(upload).get(name);
        return v ? *v : "";
    }

    std::filesystem::path folder;
    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    std::string reply = "ok";
    std::unique_ptr<DataManager> data;
};

TEST_F(DataManagerTest, RoutesByLoginAndTheDeviceLocalFlag) {
    data->saveData("turbotDeke", true);
    advance(20000);
    EXPECT_TRUE(uploads().empty()) << "logged out: no upload";
    EXPECT_EQ(data->localSharedObject()->get("turbotDeke"), Value(true));

    logIn();
    data->saveData("skirmishDifficulty", 1.5);
    data->saveData("deviceQuality", "high", true);
    EXPECT_EQ(data->loadData("skirmishDifficulty"), Value(1.5));
    EXPECT_TRUE(data->loadData("turbotDeke").isNull()) << "the account copy is read";
    EXPECT_EQ(data->loadData("turbotDeke", true), Value(true));
    EXPECT_EQ(data->localSharedObject()->get("deviceQuality"), Value("high"));
    data->deleteData("missing");
    data->saveData("nothing", nullptr);
    EXPECT_TRUE(data->loadData("nothing").isNull());
}

TEST_F(DataManagerTest, SavesGatherIntoOneUploadAfterTheLastDelay) {
    logIn();
    // Saves fall at 0, 5 and 10 seconds, and each restarts the 15-second delay. The loop ends at
    // 15 s, so 9.9 s more is 14.9 s after the last save and nothing has gone out; another 0.2 s
    // passes the mark.
    for (int i = 0; i < 3; ++i) {
        data->saveData("TRACKING_spWins", i);
        advance(5000);
    }
    EXPECT_TRUE(uploads().empty());
    advance(10000 - 100);
    EXPECT_TRUE(uploads().empty());
    advance(200);
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(field(0, "u"), "pilot");
    EXPECT_EQ(field(0, "d"), "device-1");
    EXPECT_EQ(field(0, "o"), "n");
    EXPECT_EQ(field(0, "s"), R"({"TRACKING_spWins":2})");

    // The fourth argument asks for a quick upload, but the ordinary save 100 ms later restarts the
    // timer with the long delay: nothing is sent 14.9 s after that save, and one upload has gone
    // at 15.2 s.
    data->saveData("a", 1, false, true);
    advance(100);
    data->saveData("b", 2);
    advance(14800);
    EXPECT_EQ(uploads().size(), 1u);
    advance(300);
    EXPECT_EQ(uploads().size(), 2u);
}

TEST_F(DataManagerTest, AnEmptyKeyOnlySchedulesAnUploadWhileLoggedIn) {
    data->saveData("", 5);
    advance(20000);
    EXPECT_TRUE(uploads().empty());
    logIn();
    data->saveData("", 5);
    advance(15100);
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(field(0, "s"), "{}");
}

TEST_F(DataManagerTest, UpdateReplacesTheAccountCopyAndSendsItBackWithOverwrite) {
    logIn();
    data->saveData("old", "gone");
    reply = R"(update:{"HELP_COVERED":["a","b","c"],"ACHIEVEMENTS_STORE_first":1700000000000})";
    data->forceLoadFromCloud();
    EXPECT_EQ(field(0, "d"), "FORCE_LOAD!");
    EXPECT_EQ(field(0, "o"), "n");
    runFrames(1);
    reply = "ok";
    EXPECT_FALSE(data->cloudSaveSafe);
    EXPECT_TRUE(data->forceCloudOverwrite);
    const auto& copy = data->cloudSharedObject()->data();
    // Two keys, so "old" is gone: the update replaces the copy instead of merging into it.
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.at("HELP_COVERED").asList().size(), 3u);
    EXPECT_TRUE(copy.at("ACHIEVEMENTS_STORE_first").isDate());

    advance(250);
    ASSERT_EQ(uploads().size(), 2u);
    EXPECT_EQ(field(1, "o"), "y");
    runFrames(1);
    EXPECT_TRUE(data->cloudSaveSafe);
    EXPECT_FALSE(data->forceCloudOverwrite);
    EXPECT_TRUE(data->initialCloudLoadComplete);
}

// Award dates from the server beyond the range of dates are the nearest date there is; a value
// that is no number stays as it came, and is no award.
TEST_F(DataManagerTest, ServerDatesOutOfRangeAreClampedToTheRangeOfDates) {
    using std::chrono::milliseconds;
    // 8640000000000000 ms is 100 million days from the epoch, the limit of a JavaScript Date.
    // Within the range a fraction is cut towards zero, so -2147483649.5 becomes -2147483649. The
    // values around 2^31 show that nothing is squeezed through 32 bits.
    const struct {
        const char* json;
        std::optional<long long> ms;
    } cases[] = {{"1e300", 8640000000000000LL}, {"-1e300", -8640000000000000LL},
                 {"2147483648", 2147483648LL},  {"-2147483649.5", -2147483649LL},
                 {"null", std::nullopt},        {"\"soon\"", std::nullopt}};
    for (const auto& c : cases) {
        ASSERT_TRUE(data->loadFromCloud(std::string(R"({"ACHIEVEMENTS_STORE_x":)") + c.json + "}"));
        const auto date = data->cloudSharedObject()->get("ACHIEVEMENTS_STORE_x").asDate();
        EXPECT_EQ(date.has_value(), c.ms.has_value()) << c.json;
        if (date && c.ms) {
            EXPECT_EQ(date->time_since_epoch(), milliseconds(*c.ms)) << c.json;
        }
    }
}

TEST_F(DataManagerTest, ALateOkToAnOlderUploadDoesNotEndAPendingOverwrite) {
    logIn();
    std::vector<std::string> replies = {"update:{}", "ok", "ok"};
    size_t answered = 0;
    // Hold the first two uploads open, then answer them in order.
    server->answer(SCRIPT, [&](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
        // Returning nothing leaves a request open. Answers start once the second upload is in, so
        // the update answers the upload of x, and the first ok answers an upload that was sent
        // before the update arrived.
        if (answered >= replies.size() || server->requests().size() < 2) return std::nullopt;
        return pf::HttpReply{200, replies[answered++]};
    });
    data->saveData("x", 1, false, true);
    advance(250);
    data->saveData("y", 2, false, true);
    advance(250);
    EXPECT_EQ(answered, 2u);
    EXPECT_TRUE(data->forceCloudOverwrite) << "the old upload's ok ends nothing";
    EXPECT_FALSE(data->cloudSaveSafe);
    advance(250);
    EXPECT_EQ(field(2, "o"), "y");
    EXPECT_FALSE(data->forceCloudOverwrite);
    EXPECT_TRUE(data->cloudSaveSafe);
}

TEST_F(DataManagerTest, UnrecognisedRepliesAndHeldUploadsChangeNothing) {
    logIn();
    // Replies are matched exactly: a trailing space, capitals, a JSON array in place of an object
    // and broken JSON are each ignored.
    for (const char* bad : {"ok ", "OK", "update:[1,2]", "update:{broken"}) {
        reply = bad;
        data->saveData("k", bad, false, true);
        advance(250);
        EXPECT_TRUE(data->cloudSaveSafe) << bad;
        EXPECT_FALSE(data->forceCloudOverwrite) << bad;
        EXPECT_FALSE(data->initialCloudLoadComplete) << bad;
        EXPECT_EQ(data->loadData("k"), Value(bad));
    }
    // While a cloud load is required, a save sends nothing even after 16 s, and the timer is not
    // left running to try later.
    size_t sent = uploads().size();
    Startup::REQUIRE_CLOUD_LOAD = true;
    data->saveData("k", 1);
    advance(16000);
    EXPECT_EQ(uploads().size(), sent);
    EXPECT_FALSE(data->cloudSaveTimer().running());
}

TEST_F(DataManagerTest, PurgeAllKeepsDeviceCreditsAndSchedulesAnUpload) {
    logIn();
    Startup::DEVICE_CREDITS = 0;
    data->saveData("a", 1);
    data->saveData("b", 2, true);
    data->purgeAllData();
    EXPECT_EQ(data->cloudSharedObject()->data().size(), 1u);
    EXPECT_EQ(data->loadData("deviceCredits"), Value(0));
    EXPECT_TRUE(data->localSharedObject()->data().empty());
    advance(15100);
    EXPECT_EQ(uploads().size(), 1u);
}

TEST_F(DataManagerTest, DumpCloudIsTheCanonicalJsonOfTheAccountCopy) {
    logIn();
    data->saveData("z", "last");
    data->saveData("a", 0.5);
    // Keys come out sorted although z was saved first.
    EXPECT_EQ(data->dumpCloud(), R"({"a":0.5,"z":"last"})");
}

} // namespace
} // namespace vz::test
