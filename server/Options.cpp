/*
 * Builds the server's settings in two passes. parse() first collects the command line into a map,
 * where a repeated option keeps its last value, and then settles each setting from the map, else
 * the environment, else a default where there is one. The helpers turn text into checked values
 * and throw OptionsError on a bad one, so a returned Options has passed the checks unless help is
 * set. A new option needs both an entry in VALUE_OPTIONS and a reading in the second pass.
 */
#include "Options.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>

namespace vz::server {

namespace {

const std::vector<std::string> VALUE_OPTIONS = {"listen", "db",  "salt-file",
                                                "cert",   "key", "workers"};

constexpr int MAX_WORKERS = 16384;

// An unset variable, one set to nothing and an Environment without a function all give an empty
// string, so callers need test only for that.
std::string fromEnvironment(const Options::Environment& environment, const char* name) {
    const char* value = environment ? environment(name) : nullptr;
    return value ? value : "";
}

void readListen(Options& options, const std::string& text) {
    // The last colon divides host from port, because an IPv6 address has colons of its own:
    // "[::1]:8470" gives host "::1" and port 8470.
    const std::size_t colon = text.rfind(':');
    int port = -1;
    if (colon != std::string::npos && colon > 0) {
        const char* first = text.data() + colon + 1;
        const char* last = text.data() + text.size();
        auto [end, error] = std::from_chars(first, last, port);
        // The number must fill all the text after the colon, so "80x" and an empty port are
        // refused. A value such as 70000 parses but fails the range test below; port 0 passes.
        if (error != std::errc() || end != last || first == last) port = -1;
    }
    if (port < 0 || port > 65535)
        throw OptionsError("--listen wants HOST:PORT (such as 127.0.0.1:8470), not \"" + text +
                           "\"");
    options.host = text.substr(0, colon);
    // An IPv6 address is written in brackets before its port.
    if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']')
        options.host = options.host.substr(1, options.host.size() - 2);
    options.port = port;
}

int readWorkers(const std::string& text) {
    int workers = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), workers);
    // As with the port, trailing characters, an empty text and a number too large for an int are
    // all refused.
    if (error != std::errc() || end != text.data() + text.size() || workers < 1 ||
        workers > MAX_WORKERS)
        throw OptionsError("--workers wants a number from 1 to " + std::to_string(MAX_WORKERS) +
                           ", not \"" + text + "\"");
    return workers;
}

std::string readSaltFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw OptionsError("cannot read the salt file " + path);
    std::string salt;
    // An empty file leaves the salt empty, which parse() then refuses.
    std::getline(in, salt);
    // A file with Windows line ends leaves a carriage return here, which would otherwise fail the
    // printable test in parse().
    if (!salt.empty() && salt.back() == '\r') salt.pop_back();
    return salt;
}

// With HOME at /home/ann and no XDG_DATA_HOME, this gives
// /home/ann/.local/share/vocabrazor/server.db. Only the path is put together; no folder is made.
std::string defaultDatabase(const Options::Environment& environment) {
    std::filesystem::path folder;
    if (std::string data = fromEnvironment(environment, "XDG_DATA_HOME"); !data.empty())
        folder = data;
    else if (std::string home = fromEnvironment(environment, "HOME"); !home.empty())
        folder = std::filesystem::path(home) / ".local" / "share";
    else
        throw OptionsError("no place for the database: give --db FILE (neither XDG_DATA_HOME "
                           "nor HOME is set)");
    return (folder / "vocabrazor" / "server.db").string();
}

} // namespace

Options Options::parse(const std::vector<std::string>& args, const Environment& environment) {
    Options options;
    std::map<std::string, std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Returning at once lets help work without a salt or a home folder, though a bad argument
        // before it still throws.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (!arg.starts_with("--")) throw OptionsError("unexpected argument \"" + arg + "\"");
        std::string name = arg.substr(2);
        std::string value;
        bool inline_value = false;
        // The first "=" divides name from value, so "--db=a=b" names the file "a=b". The flag
        // tells "--db=", an empty value, from "--db", which takes the next argument.
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inline_value = true;
        }
        // Tested after the value is cut off, so "--salt=..." is caught as well, and the message
        // does not repeat what was typed.
        if (name == "salt")
            throw OptionsError("the salt is a secret and is not taken from the command line; "
                               "set VOCABRAZOR_SALT or give --salt-file FILE");
        if (std::find(VALUE_OPTIONS.begin(), VALUE_OPTIONS.end(), name) == VALUE_OPTIONS.end())
            throw OptionsError("unknown option --" + name);
        if (!inline_value) {
            if (i + 1 >= args.size()) throw OptionsError("--" + name + " needs a value");
            value = args[++i];
        }
        given[name] = value;
    }
    // Being given counts, not being filled: "--cert=" hides the environment's certificate with an
    // empty value. For listen and workers an empty result leaves the member's default.
    const auto setting = [&](const std::string& name, const char* variable) {
        auto found = given.find(name);
        return found != given.end() ? found->second : fromEnvironment(environment, variable);
    };

    if (std::string listen = setting("listen", "VOCABRAZOR_SERVER_LISTEN"); !listen.empty())
        readListen(options, listen);
    options.database = setting("db", "VOCABRAZOR_SERVER_DB");
    if (options.database.empty()) options.database = defaultDatabase(environment);
    // Once a salt file is named, the environment's salt is not looked at, even if the file's first
    // line is empty.
    options.salt = given.count("salt-file") ? readSaltFile(given["salt-file"])
                                            : fromEnvironment(environment, "VOCABRAZOR_SALT");
    if (options.salt.empty())
        throw OptionsError("no shared salt: set VOCABRAZOR_SALT or give --salt-file FILE (the "
                           "same salt the game is given)");
    // The unsigned type makes bytes of 0x80 and above fail the upper limit on every platform.
    if (!std::all_of(options.salt.begin(), options.salt.end(),
                     [](unsigned char c) { return c > 0x20 && c < 0x7F; }))
        throw OptionsError("the shared salt must be printable ASCII without spaces");
    if (std::string workers = setting("workers", "VOCABRAZOR_SERVER_WORKERS"); !workers.empty())
        options.workers = readWorkers(workers);
    options.certificate = setting("cert", "VOCABRAZOR_SERVER_CERT");
    options.key = setting("key", "VOCABRAZOR_SERVER_KEY");
    // Unequal means that just one of the two is set; both or neither is accepted.
    if (options.certificate.empty() != options.key.empty())
        throw OptionsError("HTTPS needs both --cert FILE and --key FILE");
    return options;
}

std::string Options::usage() {
    return "Usage: vocabrazor-server [options]\n"
           "The stand-in for the game's data server.\n"
           "  --listen HOST:PORT  where to listen (VOCABRAZOR_SERVER_LISTEN; default "
           "127.0.0.1:8470)\n"
           "  --db FILE           the SQLite database (VOCABRAZOR_SERVER_DB; default\n"
           "                      $XDG_DATA_HOME/vocabrazor/server.db)\n"
           "  --salt-file FILE    a file whose first line is the shared salt; else the\n"
           "                      environment's VOCABRAZOR_SALT. There is no default.\n"
           "  --cert FILE --key FILE  serve HTTPS with this certificate and key\n"
           "  --workers N         connections served at once (VOCABRAZOR_SERVER_WORKERS;\n"
           "                      default 512)\n"
           "  --help              this text\n"
           "The scripts are served under /1.0.0/.\n";
}

} // namespace vz::server
