#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vz::platform {

// One request as it goes on the wire.
struct HttpRequest {
    std::string method; // "GET" or "POST"
    std::string url;    // with the query, when there is one
    std::string contentType;
    std::string body;
};

// What came back. `error` is set when no complete reply arrived (time-out, refused connection,
// bad certificate); `status` is 0 when no status line was read.
struct HttpReply {
    int status = 0;
    std::string body;
    std::string error;

    bool succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

// Carries requests for URLLoader and sendToURL. The game uses the curl transport; unit tests put
// a FakeTransport in its place.
class Transport {
public:
    using Id = std::uint64_t;
    using Done = std::function<void(HttpReply)>;

    virtual ~Transport() = default;

    // Starts a transfer. `done` runs later from poll(), never inside start().
    virtual Id start(const HttpRequest& request, Done done) = 0;
    // After cancel, the transfer's `done` never runs.
    virtual void cancel(Id id) = 0;
    // Moves open transfers on without blocking and runs `done` of each finished one.
    virtual void poll() = 0;
};

// The transport new loads use; the curl one unless replaced. Loads already open keep theirs.
std::shared_ptr<Transport> currentTransport();
// Null puts the curl transport back.
void setTransport(std::shared_ptr<Transport> transport);

} // namespace vz::platform
