#pragma once

#include "core/UserAuthentication.hpp"
#include "platform/http_transport.hpp"
#include "support/local_server.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vz::test {

// credits.php on 127.0.0.1, answering from a script of replies ("OK:" and a balance by default).
// The reply "<500>" answers with a server error. While held, requests wait unanswered (in flight)
// until released.
class CreditsServer {
public:
    static inline const std::string SERVER_ERROR = "<500>";

    CreditsServer() {
        platform::setTransport(nullptr);
        server_.routes().Get(
            "/1.0.0/credits.php", [this](const httplib::Request& req, httplib::Response& res) {
                std::unique_lock lock(mutex_);
                queries_.push_back(req.target.substr(req.target.find('?') + 1));
                released_.wait_for(lock, std::chrono::seconds(5), [this] { return !held_; });
                std::string reply = fallback_;
                if (!replies_.empty()) {
                    reply = replies_.front();
                    replies_.pop_front();
                }
                if (reply == SERVER_ERROR) {
                    res.status = 500;
                } else {
                    res.set_content(reply, "text/plain");
                }
            });
        UserAuthentication::AUTH_SERVER = server_.url("/1.0.0/");
    }
    ~CreditsServer() { release(); }

    // The next replies, in order; then the fallback.
    void answer(std::vector<std::string> replies) {
        std::lock_guard lock(mutex_);
        replies_.assign(replies.begin(), replies.end());
    }
    void fallback(std::string reply) {
        std::lock_guard lock(mutex_);
        fallback_ = std::move(reply);
    }
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    std::size_t count() {
        std::lock_guard lock(mutex_);
        return queries_.size();
    }
    // The query text of a request, as sent.
    std::string query(std::size_t index) {
        std::lock_guard lock(mutex_);
        return queries_.at(index);
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<std::string> queries_;
    std::deque<std::string> replies_;
    std::string fallback_ = "OK:0";
    bool held_ = false;
    LocalServer server_;
};

} // namespace vz::test
