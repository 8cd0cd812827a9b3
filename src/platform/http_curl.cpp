/*
 * Runs HTTP transfers on one libcurl multi handle without blocking. start() sets up an easy handle
 * and files it under a new id; poll() drives the handles, turns finished ones into replies and
 * passes these to their callbacks. A redirect goes back into the multi handle under the same id
 * instead of being reported. Callbacks run only from finish(), which looks the id up again, so a
 * cancelled transfer stays silent.
 */
#include "platform/http_curl.hpp"

#include <cctype>
#include <cstdint>
#include <curl/curl.h>
#include <mutex>
#include <utility>
#include <vector>

namespace vz::platform {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr long MAX_REDIRECTS = 5;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Scheme, host and port of an absolute address; empty when it does not parse.
std::string originOf(const std::string& address) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return "";
    std::string origin;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        if (curl_url_get(url.get(), part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK) return "";
        for (const char* c = text; *c; ++c)
            origin += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        origin += '|';
        curl_free(text);
    }
    return origin;
}

} // namespace

// State of one request, kept on the heap so that its address holds still: curl keeps raw pointers
// to the struct, to errorText and to the header list while the transfer is open.
struct CurlTransport::Transfer {
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    std::string origin;
    std::string received;
    bool tooLarge = false;
    long redirects = 0;
    char errorText[CURL_ERROR_SIZE] = {};
    Done done;
};

// Stops the transfer once the reply, as decompressed, passes the cap.
size_t CurlTransport::appendBody(char* data, size_t size, size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    const size_t bytes = size * count;
    if (transfer->received.size() + bytes > CurlTransport::MAX_REPLY_BYTES) {
        // Returning fewer bytes than were offered makes curl abort with a write error; the flag
        // lets poll() name the real cause.
        transfer->tooLarge = true;
        return 0;
    }
    transfer->received.append(data, bytes);
    return bytes;
}

CurlTransport::CurlTransport(std::chrono::milliseconds timeout) : timeout_(timeout) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    // Easy handles leave the multi handle before they are freed, and the multi handle goes last.
    // Transfers still open end here without a call to their callbacks.
    for (auto& [id, transfer] : transfers_) {
        if (transfer->easy) curl_multi_remove_handle(multi_, transfer->easy.get());
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

Transport::Id CurlTransport::start(const HttpRequest& request, Done done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(done);
    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();
    Id id = ++nextId_;
    if (!easy || !multi_) {
        // A failure here still gets an id and an entry, so the caller hears of it through `done`
        // in the next poll() and not from inside start().
        transfers_.emplace(id, std::move(transfer));
        refused_.push_back(id);
        return id;
    }

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // The id rides along as a pointer-sized number, not an address; poll() reads it back to find
    // the transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(static_cast<uintptr_t>(id)));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // An address from a reply must not make curl read files or speak other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed by hand, and only within the request's own origin.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    transfer->origin = originOf(request.url);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());

    // Servers answer small forms at once; waiting for "100 Continue" only adds a round trip.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    if (!request.contentType.empty()) {
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    }
    transfer->headers.reset(headers);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    if (request.method == "POST") {
        // The size goes first: COPYPOSTFIELDS uses it to know how many bytes to copy, zero bytes
        // included. The copy lets the caller's request go away while the transfer is open.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) refused_.push_back(id);
    transfers_.emplace(id, std::move(transfer));
    return id;
}

void CurlTransport::cancel(Id id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->easy) curl_multi_remove_handle(multi_, it->second->easy.get());
    transfers_.erase(it);
}

void CurlTransport::poll() {
    if (transfers_.empty()) return;
    std::vector<std::pair<Id, HttpReply>> finished;
    // The list is emptied before any callback runs, so a start() refused inside a callback waits
    // for the next poll().
    for (Id id : std::exchange(refused_, {})) {
        finished.emplace_back(id, HttpReply{.error = "cannot start an HTTP transfer"});
    }
    int running = 0;
    if (multi_) curl_multi_perform(multi_, &running);

    int queued = 0;
    while (CURLMsg* message = multi_ ? curl_multi_info_read(multi_, &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        char* tag = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &tag);
        Id id = static_cast<Id>(reinterpret_cast<uintptr_t>(tag));
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;

        Transfer& transfer = *it->second;
        HttpReply reply;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        reply.status = static_cast<int>(status);
        curl_multi_remove_handle(multi_, easy);
        if (message->data.result != CURLE_OK) {
            const char* detail = transfer.errorText;
            // The size cap comes first because curl itself would report just a failed write; the
            // handle's own message is preferred to the general text for the result code.
            reply.error = transfer.tooLarge ? "the reply is larger than 8 MiB"
                          : *detail         ? detail
                                            : curl_easy_strerror(message->data.result);
        } else if (char* location = nullptr;
                   curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
                   location) {
            reply.error = redirect(transfer, status, location);
            // No error means the handle is back in the multi handle: there is no reply yet, and a
            // later poll() reports the outcome.
            if (reply.error.empty()) continue;
        }
        reply.body = std::move(transfer.received);
        finished.emplace_back(id, std::move(reply));
    }
    // A callback may cancel a transfer that finished in the same batch: it must stay silent.
    for (auto& [id, reply] : finished)
        finish(id, std::move(reply));
}

std::string CurlTransport::redirect(Transfer& transfer, long status, const std::string& location) {
    // An origin that did not parse is empty, and two empty ones would match, so that case is
    // refused as well.
    if (originOf(location) != transfer.origin || transfer.origin.empty())
        return "redirect to another site refused (" + location + ")";
    // The count is raised before the test, so five redirects are followed and the sixth fails.
    if (++transfer.redirects > MAX_REDIRECTS) return "too many redirects";
    CURL* easy = transfer.easy.get();
    curl_easy_setopt(easy, CURLOPT_URL, location.c_str());
    // As browsers do: 303, and 301 or 302 after a form, go on with a plain GET.
    if (status == 301 || status == 302 || status == 303)
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // The body of the redirect reply must not end up in front of the final one or count toward the
    // cap.
    transfer.received.clear();
    transfer.errorText[0] = '\0';
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return "cannot follow a redirect";
    return "";
}

void CurlTransport::finish(Id id, HttpReply reply) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // The callback is moved out and the entry erased before the call, so the callback may start or
    // cancel transfers, this one included, without touching an entry in use.
    Done done = std::move(it->second->done);
    transfers_.erase(it);
    done(std::move(reply));
}

} // namespace vz::platform
