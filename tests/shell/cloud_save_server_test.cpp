/*
 * Checks how DataManager exchanges its saved data with a cloud script, using a small local HTTP
 * server in the script's place. The handler records the fields of each upload and answers with
 * whatever text the test chose last, while the test steps the game's runtime until the reply has
 * taken effect. The handler runs outside the test's thread, so the recorded uploads and the reply
 * text are shared under one mutex.
 */
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/http_transport.hpp"
#include "support/harness.hpp"
#include "support/local_server.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>

namespace vz::test {
namespace {

using pf::Value;

// The account copy's round trip with a real data-server script on 127.0.0.1, through curl.
class CloudSaveServerTest : public RuntimeFixture {
protected:
    void SetUp() override {
        folder = testFolder("vz-cloud");
        pf::SharedObject::setStorageFolder(folder.string());
        pf::setTransport(nullptr);
        server.routes().Post("/1.0.0/cloudSave.php",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 std::lock_guard lock(mutex);
                                 received.push_back(req.params);
                                 res.set_content(reply, "text/plain");
                             });
        // Ends with a slash because the script's name is appended to it; the result must match the
        // route registered above.
        UserAuthentication::AUTH_SERVER = server.url("/1.0.0/");
        UserAuthentication::username = "pilot";
        UserAuthentication::passwordHash = std::string(40, 'c');
        UserAuthentication::hasAuthenticated = true;
        Startup::REQUIRE_CLOUD_LOAD = false;
        // Built last, when the storage folder, the server address and the account are already in
        // place.
        data = std::make_unique<DataManager>();
    }
    void TearDown() override {
        // Goes before the storage folder is reset and deleted, so it is not left working on files
        // that are gone.
        data.reset();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
        RuntimeFixture::TearDown();
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return received.size();
    }
    void answer(std::string text) {
        std::lock_guard lock(mutex);
        reply = std::move(text);
    }
    std::string sent(size_t upload, const std::string& field) {
        std::lock_guard lock(mutex);
        // at() throws if that upload has not arrived, so wait for it first. A field that was not
        // sent reads the same as an empty one.
        auto found = received.at(upload).find(field);
        return found == received.at(upload).end() ? "" : found->second;
    }

    LocalServer server;
    std::mutex mutex;
    std::vector<httplib::Params> received;
    std::string reply = "ok";
    std::filesystem::path folder;
    std::unique_ptr<DataManager> data;
};

TEST_F(CloudSaveServerTest, OkMarksTheFirstLoadComplete) {
    data->forceLoadFromCloud();
    ASSERT_TRUE(runUntil(rt, [&] { return data->initialCloudLoadComplete; }));
    EXPECT_EQ(sent(0, "d"), "FORCE_LOAD!");
    EXPECT_EQ(sent(0, "u"), "pilot");
    EXPECT_EQ(sent(0, "s"), "{}");
}

TEST_F(CloudSaveServerTest, UpdateReplacesTheCopyAndSendsItBackWithOverwrite) {
    // The text after "update:" is the complete replacement data as JSON.
    answer(R"(update:{"HELP_COVERED":["a","b","c"],"skirmishDifficulty":1.25})");
    data->forceLoadFromCloud();
    ASSERT_TRUE(runUntil(rt, [&] { return data->forceCloudOverwrite; }));
    // Changed before the copy is sent back; otherwise that upload would be answered with the same
    // update again.
    answer("ok");
    ASSERT_TRUE(runUntil(rt, [&] { return data->cloudSaveSafe && count() == 2; }));
    EXPECT_EQ(sent(1, "o"), "y");
    // The upload carries exactly the data just received, so the server's copy and the local one
    // agree.
    EXPECT_EQ(sent(1, "s"), R"({"HELP_COVERED":["a","b","c"],"skirmishDifficulty":1.25})");
    EXPECT_EQ(data->loadData("skirmishDifficulty"), Value(1.25));
}

TEST_F(CloudSaveServerTest, ABadReplyAndAnUnreachableServerChangeNothing) {
    data->saveData("kept", 7);
    answer("maintenance");
    // The empty name stores no value of interest; this call is used to start an upload.
    data->saveData("", nullptr, false, true);
    // The handler counts a request before the client has seen its answer, so the count alone would
    // let the checks below run too early.
    ASSERT_TRUE(runUntil(rt, [&] { return count() == 1 && data->uploadsInFlight() == 0; }));
    EXPECT_TRUE(data->cloudSaveSafe);
    EXPECT_FALSE(data->initialCloudLoadComplete);

    // Nothing is expected to listen on port 1, so the connection fails instead of bringing a
    // reply.
    UserAuthentication::AUTH_SERVER = "http://127.0.0.1:1/1.0.0/";
    data->saveData("", nullptr, false, true);
    ASSERT_TRUE(runUntil(
        rt, [&] { return data->uploadsInFlight() == 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(data->loadData("kept"), Value(7));
    EXPECT_FALSE(data->forceCloudOverwrite);
}

} // namespace
} // namespace vz::test
