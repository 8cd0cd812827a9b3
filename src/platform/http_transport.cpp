/*
 * Holds the process-wide transport in a function-local static and builds the curl one only when a
 * transport is asked for while none is installed.
 */
#include "platform/http_transport.hpp"

#include "platform/http_curl.hpp"

namespace vz::platform {

namespace {

std::shared_ptr<Transport>& installed() {
    static std::shared_ptr<Transport> transport;
    return transport;
}

} // namespace

std::shared_ptr<Transport> currentTransport() {
    auto& transport = installed();
    if (!transport) transport = std::make_shared<CurlTransport>();
    return transport;
}

void setTransport(std::shared_ptr<Transport> transport) {
    installed() = std::move(transport);
}

} // namespace vz::platform
