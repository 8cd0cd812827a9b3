/*
 * Checks which addresses navigateToURL() accepts and how it starts the system's opener. A recorder
 * installed before each test takes the address instead of opening it; the last two tests clear the
 * recorder to go through the real launch with a changed PATH.
 */
#include "platform/navigate.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
namespace pf = vz::platform;

class NavigateTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::setNavigateRecorder([this](const std::string& url) { opened.push_back(url); });
    }
    // The recorder captures the fixture, so it must be removed before the fixture goes.
    void TearDown() override { pf::setNavigateRecorder({}); }

    std::vector<std::string> opened;
};

TEST_F(NavigateTest, OpensOnlyWebAddresses) {
    const std::vector<std::string> accepted{
        "http://example.org/", "https://example.org/page?a=1&b=two#top", "HTTPS://Example.org"};
    for (const auto& url : accepted)
        EXPECT_TRUE(pf::navigateToURL(url)) << url;
    EXPECT_EQ(opened, accepted);

    opened.clear();
    // The scheme must be exactly http or https, in either case, with something after "://". A
    // leading dash, a leading space or a line break is refused too.
    for (const char* url : {"", "http://", "https:/x", "ftp://example.org", "file:///etc/passwd",
                            "javascript:alert(1)", "example.org", "-http://x", " https://x",
                            "https://x\n--flag", "httpsx://x"})
        EXPECT_FALSE(pf::navigateToURL(url)) << url;
    EXPECT_TRUE(opened.empty());
}

// The real path: a stand-in xdg-open on PATH writes down the arguments it was given.
TEST_F(NavigateTest, StartsXdgOpenWithTheAddressAsOneArgument) {
    pf::setNavigateRecorder({});
    std::string pattern = (fs::temp_directory_path() / "vz_navigate_XXXXXX").string();
    // mkdtemp() writes the final name into pattern, so the paths below must be built after it.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path bin = pattern;
    const fs::path out = bin / "args";
    {
        std::ofstream script(bin / "xdg-open");
        // Writes the argument count and then each argument on its own line. The file is renamed
        // into place when complete, so the waiting loop cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << ".tmp' && mv '"
               << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

    // A shell would split or expand this address at the space, ";", "$(" and the backquotes.
    const std::string url = "https://example.org/?q=a b;touch${IFS}x&r=$(id)`id`";
    const bool started = pf::navigateToURL(url);
    // PATH is restored before the assertion, which would leave the test early.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);

    // The opener runs on its own, so this waits up to 500 times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::stringstream args;
    args << std::ifstream(out).rdbuf();
    EXPECT_EQ(args.str(), "1\n" + url + "\n");
    fs::remove_all(bin);
}

TEST_F(NavigateTest, MissingBrowserLauncherIsReportedAsFailure) {
    pf::setNavigateRecorder({});
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // No xdg-open can be found here, and the call must return false.
    setenv("PATH", "/nonexistent", 1);
    const bool started = pf::navigateToURL("https://example.org/");
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(started);
}

} // namespace
} // namespace vz::test
