#pragma once

#include "core/UserAuthentication.hpp"
#include "platform/http_transport.hpp"
#include "support/local_server.hpp"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vz::test {

// Scripts of the data server on 127.0.0.1 (GET and form POST), each answering from its own queue
// of replies, then from its fallback. The reply "<500>" answers with a server error. A held script
// keeps its requests waiting (in flight) until released.
class ScriptedServer {
public:
    static inline const std::string SERVER_ERROR = "<500>";

    explicit ScriptedServer(const std::vector<std::string>& scripts) {
        platform::setTransport(nullptr);
        for (const auto& script : scripts) {
            auto handler = [this, script](const httplib::Request& req, httplib::Response& res) {
                std::unique_lock lock(mutex_);
                auto& state = scripts_[script];
                state.requests.push_back(
                    req.method == "POST" ? req.body : req.target.substr(req.target.find('?') + 1));
                released_.wait_for(lock, std::chrono::seconds(5), [&] { return !state.held; });
                std::string reply = state.fallback;
                if (!state.replies.empty()) {
                    reply = state.replies.front();
                    state.replies.pop_front();
                }
                if (reply == SERVER_ERROR) {
                    res.status = 500;
                } else {
                    res.set_content(reply, "text/plain");
                }
            };
            server_.routes().Get("/1.0.0/" + script, handler);
            server_.routes().Post("/1.0.0/" + script, handler);
        }
        UserAuthentication::AUTH_SERVER = server_.url("/1.0.0/");
    }
    ~ScriptedServer() {
        std::lock_guard lock(mutex_);
        for (auto& [name, state] : scripts_)
            state.held = false;
        released_.notify_all();
    }

    void answer(const std::string& script, std::vector<std::string> replies) {
        std::lock_guard lock(mutex_);
        scripts_[script].replies.assign(replies.begin(), replies.end());
    }
    void fallback(const std::string& script, std::string reply) {
        std::lock_guard lock(mutex_);
        scripts_[script].fallback = std::move(reply);
    }
    void hold(const std::string& script, bool held = true) {
        {
            std::lock_guard lock(mutex_);
            scripts_[script].held = held;
        }
        released_.notify_all();
    }
    // The requests a script has had: the query of a GET, the form of a POST, as sent.
    std::vector<std::string> requests(const std::string& script) {
        std::lock_guard lock(mutex_);
        return scripts_[script].requests;
    }
    std::size_t count(const std::string& script) { return requests(script).size(); }

private:
    struct Script {
        std::vector<std::string> requests;
        std::deque<std::string> replies;
        std::string fallback = "OK:0";
        bool held = false;
    };

    std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, Script> scripts_;
    LocalServer server_;
};

} // namespace vz::test
