/*
 * Checks that an address is an http or https one, then hands it to the installed recorder or, when
 * there is none, starts xdg-open with it as the only argument. Refusal comes first, so a recorder
 * sees just the addresses that would have been opened. The recorder sits in a function-local
 * static that the setter and the opener share.
 */
#include "platform/navigate.hpp"

#include <algorithm>
#include <array>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace vz::platform {

namespace {

std::function<void(const std::string&)>& recorder() {
    static std::function<void(const std::string&)> instance;
    return instance;
}

// Only `text` is folded to lower case, so `prefix` must already be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
}

bool acceptable(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(url, scheme)) rest = url.substr(scheme.size());
    if (rest.empty()) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

} // namespace

bool navigateToURL(const std::string& url) {
    if (!acceptable(url)) return false;
    if (recorder()) {
        recorder()(url);
        return true;
    }
    std::string program = "xdg-open";
    // argv takes writable char pointers, which the const `url` cannot give.
    std::string argument = url;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // xdg-open hands the address to the browser and exits; reap it without holding up the loop.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

void setNavigateRecorder(std::function<void(const std::string& url)> next) {
    recorder() = std::move(next);
}

} // namespace vz::platform
