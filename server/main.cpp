#include "DataServer.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

namespace {

bool loopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

} // namespace

int main(int argc, char** argv) {
    using namespace vz::server;
    Options options;
    try {
        options = Options::parse(std::vector<std::string>(argv + 1, argv + argc),
                                 [](const char* name) { return std::getenv(name); });
    } catch (const OptionsError& e) {
        std::fprintf(stderr, "vocabrazor-server: %s\n", e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(Options::usage().c_str(), stdout);
        return 0;
    }
    // The database holds the accounts' credentials: only the user may read what the server writes.
    umask(077);
    // SIGINT and SIGTERM end the server through a thread of their own.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    try {
        DataServer server(options);
        if (!loopback(options.host) && options.certificate.empty())
            std::fprintf(stderr,
                         "vocabrazor-server: warning: serving plain HTTP beyond this machine; "
                         "give --cert and --key for HTTPS\n");
        std::fprintf(stderr, "vocabrazor-server: serving %s\n", server.base().c_str());
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopping, &signal);
            server.stop();
        });
        const bool served = server.run();
        // Wake the waiter if the server ended on its own.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        if (!served) {
            std::fprintf(stderr, "vocabrazor-server: the listening socket failed\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vocabrazor-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
