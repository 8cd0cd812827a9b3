#pragma once

#include "DataServer.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace vz::test {

inline const std::string SERVER_SALT = "Zq8#vL2!pR7@mK4$wN9%tB3^xC6&yH1*jF5(dG0)sA2+";

// The real data server on a free port of 127.0.0.1, over a database of its own, in this process.
class RunningServer {
public:
    // `adjust` changes the settings before the server starts.
    explicit RunningServer(const std::string& name,
                           const std::function<void(server::Options&)>& adjust = {})
        : folder_(std::filesystem::temp_directory_path() /
                  ("vz-server-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(folder_);
        server::Options options;
        options.port = 0;
        options.database = (folder_ / "server.db").string();
        options.salt = SERVER_SALT;
        if (adjust) adjust(options);
        server_ = std::make_unique<server::DataServer>(options);
        thread_ = std::thread([this] { server_->run(); });
        // Under load the listener may take a while; only a server that never starts fails.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!server_->running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!server_->running()) {
            server_->stop();
            thread_.join();
            throw std::runtime_error("the data server did not start");
        }
    }
    ~RunningServer() {
        server_->stop();
        thread_.join();
        server_.reset();
        std::filesystem::remove_all(folder_);
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    std::string base() const { return server_->base(); }
    int port() const { return server_->port(); }
    std::filesystem::path database() const { return folder_ / "server.db"; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<server::DataServer> server_;
    std::thread thread_;
};

} // namespace vz::test
