/*
 * Runs the game as a separate process under conditions that must stop its start-up, then checks
 * the exit code and the words on stderr.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A start-up that cannot go on says why in plain words on stderr and ends with a failure code.
TEST(StartFailureTest, SaysWhyOnStderrAndExitsWithAFailure) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("vz-start-" + std::to_string(::getpid()));
    const fs::path broken = folder / "broken", missing = folder / "missing";
    fs::create_directories(broken);
    fs::create_directories(missing);
    std::ofstream(broken / "core.xml") << "<core>\n<cities>\n</core>\n";
    const std::string game = VZ_GAME_PATH;
    const std::string storage = " --storage " + (folder / "storage").string();
    const struct {
        const char* what;
        std::string command;
        std::string said;
    } cases[] = {
        {"no display and no --headless",
         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + game + storage, "--headless"},
        {"a broken core data file",
         game + " --headless --frames 90 --data " + broken.string() + storage,
         (broken / "core.xml").string() + " is broken: Start-end tags mismatch on line 3."},
        {"no core data file", game + " --headless --frames 90 --data " + missing.string() + storage,
         (missing / "core.xml").string() + " is missing or unreadable."},
    };
    for (const auto& c : cases) {
        // The shell empties this file for each case, so words left by an earlier case cannot
        // satisfy a later one.
        const fs::path err = folder / "stderr.txt";
        const int status = std::system((c.command + " >/dev/null 2>" + err.string()).c_str());
        // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only once
        // WIFEXITED holds.
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_NE(WEXITSTATUS(status), 0) << c.what;
        std::ifstream in(err);
        const std::string said((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
    fs::remove_all(folder);
}

} // namespace
