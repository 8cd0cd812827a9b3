#include "DataServer.hpp"

#include <filesystem>
#include <stdexcept>
#include <sys/socket.h>

namespace vz::server {

namespace {

// An idle connection gives its worker back after a second; the game's client, polling every few
// seconds, connects again. A request must arrive in whole within a few seconds.
constexpr time_t KEEP_ALIVE_SECONDS = 1;
constexpr std::size_t REQUESTS_PER_CONNECTION = 10000;
constexpr time_t READ_SECONDS = 2;
constexpr time_t WRITE_SECONDS = 5;
// Connections that wait to be accepted when many players connect at once.
constexpr int BACKLOG = 4096;

std::string openable(const std::string& path) {
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            throw DatabaseError("cannot make the folder " + folder.string() + ": " + ec.message());
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    return path;
}

std::unique_ptr<httplib::Server> makeHttp(const Options& options) {
    if (options.certificate.empty()) return std::make_unique<httplib::Server>();
    auto https =
        std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.key.c_str());
    if (!https->is_valid())
        throw std::runtime_error("cannot use the certificate " + options.certificate +
                                 " with the key " + options.key);
    return https;
}

} // namespace

DataServer::DataServer(const Options& options)
    : scheme_(options.certificate.empty() ? "http" : "https"), host_(options.host),
      db_(openable(options.database)), accounts_(db_),
      salt_(options.salt), services_{db_, accounts_, salt_}, http_(makeHttp(options)),
      router_(*http_, db_) {
    const auto workers = static_cast<std::size_t>(options.workers);
    http_->new_task_queue = [workers] {
        return std::make_unique<httplib::ThreadPool>(workers).release();
    };
    http_->set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
    http_->set_keep_alive_max_count(REQUESTS_PER_CONNECTION);
    http_->set_read_timeout(READ_SECONDS);
    http_->set_write_timeout(WRITE_SECONDS);
    // Without it, a reply on a reused connection waits for the acknowledgement of its headers.
    http_->set_tcp_nodelay(true);
    // The library's default shares the port with a second server (SO_REUSEPORT); a port in use
    // must be refused. The socket is kept to widen its backlog once it listens.
    http_->set_socket_options([this](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening_ = socket;
    });
    http_->set_payload_max_length(Router::MAX_REQUEST);
    addLoginScript(router_, services_);
    addCloudSaveScript(router_, services_);
    addCreditsScript(router_, services_);
    addTransactionScript(router_, services_);
    addTapjoyScript(router_, services_);
    addGetGamesScript(router_, services_);
    addCheckChallengeScript(router_, services_);
    addLeaderboardScript(router_, services_);
    addMpStatusScript(router_, services_);
    addApnsSubscribeScript(router_, services_);
    addNewGameScript(router_, services_);
    addRecordScript(router_, services_);
    addBlockScript(router_, services_);
    addDeclineScript(router_, services_);
    addPagesScript(router_, services_);
    addClaimLootScript(router_, services_);
    addLootDetailsScript(router_, services_);
    addWordQueryScript(router_, services_);
    port_ = options.port == 0 ? http_->bind_to_any_port(host_)
                              : (http_->bind_to_port(host_, options.port) ? options.port : -1);
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on " + host_ + ":" + std::to_string(options.port) +
                                 " (in use, or not an address of this machine)");
    // The library listens with a backlog of 5; listening again on the socket widens it.
    ::listen(listening_, BACKLOG);
}

DataServer::~DataServer() {
    stop();
}

std::string DataServer::base() const {
    const std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return scheme_ + "://" + host + ":" + std::to_string(port_) + Router::FOLDER;
}

bool DataServer::run() {
    return http_->listen_after_bind();
}

void DataServer::stop() {
    http_->stop();
}

} // namespace vz::server
