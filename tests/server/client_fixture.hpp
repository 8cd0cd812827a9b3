#pragma once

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
#include <string>
#include <unistd.h>

namespace vz::test {

// The game's client against the real data server, through curl on 127.0.0.1, with storage of its
// own and the account events of one request object logged.
class ClientAgainstServerFixture : public RuntimeFixture {
protected:
    ClientAgainstServerFixture(const std::string& name, std::string device)
        : server(name), name_(name), device_(std::move(device)) {}
    // A log-in makes a wallet, whose store draws its status screen from the art.
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vz-" + name_ + "-" + std::to_string(::getpid()));
        pf::SharedObject::setStorageFolder(folder.string());
        pf::setTransport(nullptr);
        setenv("no_proxy", "127.0.0.1", 1);
        UserAuthentication::AUTH_SERVER = server.base();
        UserAuthentication::APNS_SERVER = server.base();
        UserAuthentication::SALT = SERVER_SALT;
        Startup::DEVICE_IDENTIFIER = device_;
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        for (const auto& type :
             {UserAuthentication::USER_AUTHENTICATED, UserAuthentication::USER_NOT_AUTHENTICATED,
              UserAuthentication::USER_CREATED, UserAuthentication::USER_EXISTS,
              UserAuthentication::USER_UPDATED, UserAuthentication::USER_UPDATE_FAILED,
              UserAuthentication::CONNECTION_ERROR})
            events.listen(*request, type);
    }
    void TearDown() override {
        request.reset();
        RuntimeFixture::TearDown();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }
    // Waits for the next event of the request object and answers it.
    std::string next() {
        const std::size_t seen = events.entries.size();
        if (!runUntil(
                rt, [&] { return events.entries.size() > seen; }, std::chrono::seconds(10)))
            return "<none>";
        return events.entries.back();
    }

    RunningServer server;
    std::filesystem::path folder;
    std::shared_ptr<UserAuthentication> request = std::make_shared<UserAuthentication>();
    EventLog events;

private:
    std::string name_, device_;
};

} // namespace vz::test
