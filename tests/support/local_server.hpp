#pragma once

#include "platform/runtime.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vz::test {

// A real HTTP(S) server on 127.0.0.1 in the test process, on a free port, in its own thread.
// Tests add their routes before the first request.
class LocalServer {
public:
    explicit LocalServer(
        std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
        std::string scheme = "http");
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    httplib::Server& routes() { return *server_; }
    std::string url(const std::string& path) const;
    // Holds a handler for a while, or until the server stops.
    void pause(std::chrono::milliseconds wait);

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
};

// Runs ticks while real time passes until `done` answers true or the limit is reached; answers
// `done` at the end. The limit only ends a wait that would hang, so it is generous.
bool runUntil(platform::Runtime& rt, const std::function<bool()>& done,
              std::chrono::milliseconds limit = std::chrono::seconds(30));

} // namespace vz::test
