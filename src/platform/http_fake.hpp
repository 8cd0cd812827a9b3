#pragma once

#include "platform/http.hpp"
#include "platform/http_transport.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vz::platform {

// Answers requests in-process, for unit tests: install it with setTransport. Every request is
// recorded; on each poll (each tick) every open request is looked up by its address without the
// query. A responder may answer nullopt to leave the request open and be asked again next poll.
// A request with no entry fails as a refused connection would.
class FakeTransport : public Transport {
public:
    using Responder = std::function<std::optional<HttpReply>(const HttpRequest&)>;

    void answer(const std::string& address, int status, std::string body);
    void answer(const std::string& address, Responder responder);

    const std::vector<HttpRequest>& requests() const { return requests_; }
    // The variables of the last request to an address (query or form), or none.
    std::optional<URLVariables> lastVariables(const std::string& address) const;
    size_t openCount() const { return open_.size(); }

    Id start(const HttpRequest& request, Done done) override;
    void cancel(Id id) override;
    void poll() override;

private:
    struct Open {
        HttpRequest request;
        Done done;
    };

    std::map<std::string, Responder> table_;
    std::vector<HttpRequest> requests_;
    std::map<Id, Open> open_;
    Id nextId_ = 0;
};

} // namespace vz::platform
