#include "support/local_server.hpp"

#include <cstdlib>
#include <stdexcept>

namespace vz::test {

using namespace std::chrono_literals;

LocalServer::LocalServer(std::unique_ptr<httplib::Server> server, std::string scheme)
    : server_(std::move(server)), scheme_(std::move(scheme)) {
    // A proxy from the environment must not see loopback traffic.
    setenv("no_proxy", "127.0.0.1", 1);
    // One request a connection, so that stopping never waits for an idle client.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 400 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(5ms);
}

LocalServer::~LocalServer() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    thread_.join();
}

std::string LocalServer::url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::pause(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    stopping_.wait_for(lock, wait, [this] { return stopped_; });
}

bool runUntil(platform::Runtime& rt, const std::function<bool()>& done,
              std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Bounded by real time alone: under load a reply may take many more ticks than usual.
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        rt.advance(platform::Runtime::FRAME_MS);
        std::this_thread::sleep_for(2ms);
    }
    return done();
}

} // namespace vz::test
