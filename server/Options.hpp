#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vz::server {

// A bad option or value; the message says which and never holds a secret.
class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server's settings: each from the command line, else from the environment.
//   --listen HOST:PORT   VOCABRAZOR_SERVER_LISTEN   default 127.0.0.1:8470
//   --db FILE            VOCABRAZOR_SERVER_DB       default $XDG_DATA_HOME/vocabrazor/server.db
//   --salt-file FILE     VOCABRAZOR_SALT (the salt itself)
//   --cert FILE --key FILE                          serve HTTPS with this certificate
//   --workers N          VOCABRAZOR_SERVER_WORKERS  default 512: connections served at once
// The salt is a secret: never given on the command line, where every user of the machine can
// read it, and it has no default.
struct Options {
    using Environment = std::function<const char*(const char* name)>;

    static Options parse(const std::vector<std::string>& args, const Environment& environment);
    static std::string usage();

    std::string host = "127.0.0.1";
    int port = 8470;
    std::string database;
    std::string salt;
    std::string certificate;
    std::string key;
    // Each connection holds a worker while it is read, answered and then kept open a moment for
    // the next request.
    int workers = 512;
    bool help = false;
};

} // namespace vz::server
