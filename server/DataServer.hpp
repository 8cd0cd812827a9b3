#pragma once

#include "Accounts.hpp"
#include "Database.hpp"
#include "Options.hpp"
#include "Router.hpp"

#include <httplib.h>
#include <memory>
#include <string>

namespace vz::server {

// The data server: the database, the accounts and every script, on one listening socket.
class DataServer {
public:
    // Opens the database and binds the socket (port 0 takes a free one); throws with a message
    // that says what failed.
    explicit DataServer(const Options& options);
    ~DataServer();

    int port() const { return port_; }
    // The base address of the scripts, such as "http://127.0.0.1:8470/1.0.0/".
    std::string base() const;
    // Serves until stop(); answers false when the socket failed.
    bool run();
    void stop();
    bool running() const { return http_->is_running(); }

private:
    std::string scheme_;
    std::string host_;
    Database db_;
    Accounts accounts_;
    std::string salt_;
    Services services_;
    std::unique_ptr<httplib::Server> http_;
    Router router_;
    int port_ = 0;
    int listening_ = -1;
};

} // namespace vz::server
