/*
 * Encodes and decodes form variables, builds wire requests from them and loads URLs
 * asynchronously. URLLoader::load() cancels what was running, registers a poller and starts the
 * transport; the reply comes back through a callback into deliver(), which sends a status event
 * and then completion or an error. Event handlers may destroy the loader or start another load, so
 * a lifetime token and a generation counter tell deliver() whether it may go on.
 */
#include "platform/http.hpp"

#include "platform/runtime.hpp"

#include <algorithm>

namespace vz::platform {

namespace {

constexpr char HEX[] = "0123456789ABCDEF";
constexpr const char* FORM_TYPE = "application/x-www-form-urlencoded";

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Form encoding writes a space as '+'. percentEncode() uses %20 for a space and %2B for a
        // plus, so both come back intact.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. A '%' without two hex digits after it, as
            // in "100%", is kept as it stands.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The query goes before any fragment, joined to a query already there.
std::string withQuery(const std::string& url, const std::string& query) {
    if (query.empty()) return url;
    size_t fragment = url.find('#');
    std::string base = url.substr(0, fragment);
    std::string tail = fragment == std::string::npos ? "" : url.substr(fragment);
    char joint = '?';
    // Adding y=2 to "/a?x=1#top" gives "/a?x=1&y=2#top". A base already ending in '?' or '&' needs
    // no joining character.
    if (base.find('?') != std::string::npos) {
        joint = base.back() == '?' || base.back() == '&' ? '\0' : '&';
    }
    if (joint) base += joint;
    return base + query + tail;
}

// Error texts leave the query out: it may carry signatures.
std::string describeFailure(const std::string& url, const HttpReply& reply) {
    std::string address = url.substr(0, url.find_first_of("?#"));
    std::string detail = reply.error.empty() ? "HTTP " + std::to_string(reply.status) : reply.error;
    return "Error #2032: Stream Error. URL: " + address + " (" + detail + ")";
}

// Keeps the transport polled every tick while the returned ticket lives.
std::shared_ptr<Lifetime> pollWhileOpen(const std::shared_ptr<Transport>& transport) {
    auto ticket = std::make_shared<Lifetime>();
    runtime().addPoller(ticket.get(), [weak = std::weak_ptr<Transport>(transport)] {
        // The weak pointer keeps the poller from owning the transport, while `held` keeps it alive
        // through poll() even if a reply makes the loader drop its own reference.
        if (auto held = weak.lock()) held->poll();
    });
    return ticket;
}

} // namespace

std::string percentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for UTF-8 bytes: C3 A9
    // becomes "%C3%A9".
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

URLVariables::URLVariables(std::initializer_list<Pair> pairs) {
    for (const auto& [name, value] : pairs)
        set(name, value);
}

void URLVariables::set(const std::string& name, std::string value) {
    // An existing name is replaced in place, so names stay unique and keep their first position in
    // the output.
    auto it = std::find_if(pairs_.begin(), pairs_.end(),
                           [&](const Pair& pair) { return pair.first == name; });
    if (it != pairs_.end()) {
        it->second = std::move(value);
    } else {
        pairs_.emplace_back(name, std::move(value));
    }
}

// The pointer leads into pairs_ and may dangle after the next set() that adds a name.
const std::string* URLVariables::get(const std::string& name) const {
    for (const auto& pair : pairs_) {
        if (pair.first == name) return &pair.second;
    }
    return nullptr;
}

std::string URLVariables::toString() const {
    std::string out;
    for (const auto& [name, value] : pairs_) {
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

URLVariables URLVariables::decode(std::string_view encoded) {
    URLVariables variables;
    while (!encoded.empty()) {
        size_t end = encoded.find('&');
        std::string_view field = encoded.substr(0, end);
        encoded = end == std::string_view::npos ? std::string_view{} : encoded.substr(end + 1);
        // Empty fields, as between two '&' in a row, are skipped. A field without '=' gets an
        // empty value, and one with several splits at the first. With "a=1&b=2&a=3" the result is
        // a = 3, then b = 2.
        if (field.empty()) continue;
        size_t equals = field.find('=');
        std::string value =
            equals == std::string_view::npos ? "" : percentDecode(field.substr(equals + 1));
        variables.set(percentDecode(field.substr(0, equals)), std::move(value));
    }
    return variables;
}

HttpRequest toHttpRequest(const URLRequest& request) {
    HttpRequest wire;
    if (request.method == URLRequestMethod::POST) {
        wire.method = "POST";
        wire.url = request.url;
        wire.contentType = FORM_TYPE;
        // A POST carries the variables in the body and leaves the URL alone; every other method is
        // sent as a GET with them in the query.
        wire.body = request.data.toString();
    } else {
        wire.method = "GET";
        wire.url = withQuery(request.url, request.data.toString());
    }
    return wire;
}

// Reads back what toHttpRequest() wrote, from the body or from the query without its fragment.
URLVariables requestVariables(const HttpRequest& request) {
    if (request.method == "POST") return URLVariables::decode(request.body);
    std::string_view url = request.url;
    size_t query = url.find('?');
    if (query == std::string_view::npos) return {};
    url = url.substr(query + 1);
    return URLVariables::decode(url.substr(0, url.find('#')));
}

URLLoader::~URLLoader() {
    close();
}

void URLLoader::load(const URLRequest& request) {
    close();
    data_.clear();
    address_ = request.url;
    // Kept so that close() cancels on the same transport that issued the id.
    transport_ = currentTransport();
    polling_ = pollWhileOpen(transport_);
    id_ =
        transport_->start(toHttpRequest(request), [this, alive = lifetimeToken()](HttpReply reply) {
            // Must come before any use of `this`, which the callback holds as a plain pointer and
            // which may be gone by the time the reply arrives.
            if (alive.expired()) return;
            runtime().runCallback([&] { deliver(std::move(reply)); });
        });
}

void URLLoader::close() {
    // Tells a deliver() still on the stack that a handler closed or restarted this loader.
    ++generation_;
    if (transport_) transport_->cancel(id_);
    transport_.reset();
    polling_.reset();
    id_ = 0;
}

void URLLoader::deliver(HttpReply reply) {
    // Cleared before any event goes out, so that a handler can call load() without its new request
    // being wiped afterwards, and close() does not cancel a finished one.
    transport_.reset();
    polling_.reset();
    id_ = 0;
    auto alive = lifetimeToken();
    unsigned generation = generation_;
    // The token is tested first because generation_ is a member and cannot be read once the loader
    // is destroyed.
    auto current = [&] { return !alive.expired() && generation_ == generation; };

    if (reply.status != 0) {
        dispatchEvent(HTTPStatusEvent(reply.status));
        // Going on after a handler restarted the loader would put the old reply's data into the
        // new load.
        if (!current()) return;
    }
    if (reply.succeeded()) {
        data_ = std::move(reply.body);
        dispatchEvent(Event(Event::COMPLETE));
    } else {
        dispatchEvent(IOErrorEvent(describeFailure(address_, reply)));
    }
}

void sendToURL(const URLRequest& request) {
    auto transport = currentTransport();
    // The reply is ignored, but the callback owns the ticket, so polling lasts as long as the
    // transport holds on to the callback.
    transport->start(toHttpRequest(request), [ticket = pollWhileOpen(transport)](HttpReply) {});
}

} // namespace vz::platform
