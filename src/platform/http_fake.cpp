/*
 * Answers HTTP requests from a table of responders without a network. start() records and files a
 * request; poll() looks its address up, asks the responder and runs the callback. The record keeps
 * cancelled and answered requests too, so lastVariables() can look back at them.
 */
#include "platform/http_fake.hpp"

namespace vz::platform {

namespace {

std::string addressOf(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

void FakeTransport::answer(const std::string& address, int status, std::string body) {
    HttpReply reply{.status = status, .body = std::move(body)};
    table_[address] = [reply](const HttpRequest&) { return reply; };
}

void FakeTransport::answer(const std::string& address, Responder responder) {
    table_[address] = std::move(responder);
}

std::optional<URLVariables> FakeTransport::lastVariables(const std::string& address) const {
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (addressOf(it->url) == address) return requestVariables(*it);
    }
    return std::nullopt;
}

Transport::Id FakeTransport::start(const HttpRequest& request, Done done) {
    requests_.push_back(request);
    open_.emplace(++nextId_, Open{request, std::move(done)});
    return nextId_;
}

void FakeTransport::cancel(Id id) {
    open_.erase(id);
}

void FakeTransport::poll() {
    // Only requests open when the poll began; callbacks may start or cancel others.
    std::vector<Id> ids;
    for (const auto& [id, open] : open_)
        ids.push_back(id);
    for (Id id : ids) {
        auto it = open_.find(id);
        // An earlier callback in this poll has cancelled it.
        if (it == open_.end()) continue;
        std::optional<HttpReply> reply;
        auto entry = table_.find(addressOf(it->second.request.url));
        if (entry == table_.end()) {
            reply = HttpReply{.error = "Connection refused: no answer for " +
                                       addressOf(it->second.request.url)};
        } else {
            reply = entry->second(it->second.request);
            // The responder may have cancelled or finished requests itself.
            it = open_.find(id);
            if (!reply || it == open_.end()) continue;
        }
        Done done = std::move(it->second.done);
        // Erased first, so openCount() no longer counts this request inside its callback and a
        // cancel from there does nothing.
        open_.erase(it);
        done(std::move(*reply));
    }
}

} // namespace vz::platform
