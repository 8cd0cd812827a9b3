#pragma once

#include "platform/event_dispatcher.hpp"
#include "platform/http_transport.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::platform {

// Every byte but A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex) of its UTF-8 form; space is %20.
std::string percentEncode(std::string_view text);

// Name/value pairs in the order they were first set, sent as
// application/x-www-form-urlencoded text.
class URLVariables {
public:
    using Pair = std::pair<std::string, std::string>;

    URLVariables() = default;
    URLVariables(std::initializer_list<Pair> pairs);

    // Replaces the value of a name already set, keeping its place; otherwise appends.
    void set(const std::string& name, std::string value);
    // The value of a name, or null when it is not set.
    const std::string* get(const std::string& name) const;
    const std::vector<Pair>& pairs() const { return pairs_; }
    bool empty() const { return pairs_.empty(); }

    // "a=1&b=x%20y"
    std::string toString() const;
    // The reverse, for peers and fakes: "+" reads as a space, a broken escape stays as written.
    static URLVariables decode(std::string_view encoded);

private:
    std::vector<Pair> pairs_;
};

enum class URLRequestMethod { GET, POST };

// GET sends the variables in the query (after any query the address already has); POST sends them
// as a form body.
struct URLRequest {
    URLRequest() = default;
    explicit URLRequest(std::string url, URLRequestMethod method = URLRequestMethod::GET,
                        URLVariables data = {})
        : url(std::move(url)), method(method), data(std::move(data)) {}

    std::string url;
    URLRequestMethod method = URLRequestMethod::GET;
    URLVariables data;
};

HttpRequest toHttpRequest(const URLRequest& request);
// The variables a request carries: its form body for POST, its query otherwise.
URLVariables requestVariables(const HttpRequest& request);

// Loads a text reply. On a later tick (never inside load) it dispatches, for a reply with a status,
// HTTPStatusEvent::HTTP_STATUS first; then Event::COMPLETE with data() set for a 2xx reply, or
// IOErrorEvent::IO_ERROR for any other status, a time-out or a transport failure. A listener may
// close, reload or drop the loader; nothing more of the old load arrives after that. A second
// load() replaces the first, close() cancels, and dropping the loader cancels.
class URLLoader : public EventDispatcher {
public:
    URLLoader() = default;
    ~URLLoader() override;

    void load(const URLRequest& request);
    void close();

    const std::string& data() const { return data_; }
    bool loading() const { return transport_ != nullptr; }

private:
    void deliver(HttpReply reply);

    std::shared_ptr<Transport> transport_;
    Transport::Id id_ = 0;
    std::shared_ptr<Lifetime> polling_;
    std::string data_;
    std::string address_;
    unsigned generation_ = 0;
};

// Fire and forget: the request goes out, its reply is dropped.
void sendToURL(const URLRequest& request);

} // namespace vz::platform
