#include "platform/http_curl.hpp"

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

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

struct CurlTransport::Transfer {
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    std::string received;
    char errorText[CURL_ERROR_SIZE] = {};
    Done done;
};

CurlTransport::CurlTransport(std::chrono::milliseconds timeout) : timeout_(timeout) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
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
        transfers_.emplace(id, std::move(transfer));
        refused_.push_back(id);
        return id;
    }

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(static_cast<uintptr_t>(id)));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // An address from a reply must not make curl read files or speak other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);

    // Servers answer small forms at once; waiting for "100 Continue" only adds a round trip.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    if (!request.contentType.empty()) {
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    }
    transfer->headers.reset(headers);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    if (request.method == "POST") {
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

        HttpReply reply;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        reply.status = static_cast<int>(status);
        if (message->data.result != CURLE_OK) {
            const char* detail = it->second->errorText;
            reply.error = *detail ? detail : curl_easy_strerror(message->data.result);
        }
        reply.body = std::move(it->second->received);
        curl_multi_remove_handle(multi_, easy);
        finished.emplace_back(id, std::move(reply));
    }
    // A callback may cancel a transfer that finished in the same batch: it must stay silent.
    for (auto& [id, reply] : finished)
        finish(id, std::move(reply));
}

void CurlTransport::finish(Id id, HttpReply reply) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Done done = std::move(it->second->done);
    transfers_.erase(it);
    done(std::move(reply));
}

} // namespace vz::platform
