#pragma once

#include "platform/http_transport.hpp"

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace vz::platform {

// HTTP(S) over one libcurl multi handle, moved on by poll() (every tick while a transfer is open).
// Certificates are checked, only http and https are spoken (redirects included), and every
// transfer is bounded by a time-out over connecting, sending and receiving together.
class CurlTransport : public Transport {
public:
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{20000};

    explicit CurlTransport(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    Id start(const HttpRequest& request, Done done) override;
    void cancel(Id id) override;
    void poll() override;

    std::chrono::milliseconds timeout() const { return timeout_; }
    // Applies to transfers started afterwards.
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

private:
    struct Transfer;

    void finish(Id id, HttpReply reply);

    void* multi_;
    std::chrono::milliseconds timeout_;
    Id nextId_ = 0;
    std::map<Id, std::unique_ptr<Transfer>> transfers_;
    // Transfers curl would not take, failed on the next poll.
    std::vector<Id> refused_;
};

} // namespace vz::platform
