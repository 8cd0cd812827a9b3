#pragma once

#include "platform/http_transport.hpp"

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vz::platform {

// HTTP(S) over one libcurl multi handle, moved on by poll() (every tick while a transfer is open).
// Certificates are checked, only http and https are spoken, and every transfer is bounded by a
// time-out over connecting, sending and receiving together. A reply over MAX_REPLY_BYTES (counted
// after decompression) fails. Redirects are followed (up to five) only within the request's origin
// (same scheme, host and port): one to another site, or from https to http, fails, so a form is
// never sent on to another host; 303, and 301 or 302, go on as GET.
class CurlTransport : public Transport {
public:
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{20000};
    static constexpr std::size_t MAX_REPLY_BYTES = 8 * 1024 * 1024;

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

    static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target);
    // Sends the transfer on to `location`; answers why it may not, or "" when it went on.
    std::string redirect(Transfer& transfer, long status, const std::string& location);
    void finish(Id id, HttpReply reply);

    void* multi_;
    std::chrono::milliseconds timeout_;
    Id nextId_ = 0;
    std::map<Id, std::unique_ptr<Transfer>> transfers_;
    // Transfers curl would not take, failed on the next poll.
    std::vector<Id> refused_;
};

} // namespace vz::platform
