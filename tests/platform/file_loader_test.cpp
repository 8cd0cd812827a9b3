/*
 * Loads files through FileLoader from a temporary data folder and checks that results and errors
 * arrive as events after a frame has run. The data folder is a static setting of the loader, so
 * the fixture saves it before each test and puts it back afterwards.
 */
#include "platform/file_loader.hpp"
#include "support/harness.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

class FileLoaderTest : public RuntimeFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("vz-files-" + std::to_string(::getpid()));
        fs::create_directories(folder / "dict");
        // The explicit length keeps the null byte in the middle; without it the string would end
        // after "A".
        std::ofstream(folder / "dict" / "tiny.dat", std::ios::binary) << std::string("A\0B", 3);
        previous = pf::FileLoader::dataFolder();
        pf::FileLoader::setDataFolder(folder.string());
    }
    void TearDown() override {
        pf::FileLoader::setDataFolder(previous);
        fs::remove_all(folder);
        RuntimeFixture::TearDown();
    }
    fs::path folder;
    std::string previous;
};

TEST_F(FileLoaderTest, CompletesOnALaterTickWithTheBytes) {
    pf::FileLoader loader;
    EventLog log;
    log.listen(loader, pf::Event::COMPLETE);
    loader.load("dict/tiny.dat");
    EXPECT_TRUE(log.entries.empty());
    runFrames(1);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(loader.data(), std::string("A\0B", 3));
}

TEST_F(FileLoaderTest, MissingAndEscapingPathsAreIOErrors) {
    // A file that does not exist, a climb out of the data folder, an absolute path, a climb hidden
    // behind a valid subfolder, and an empty path must all end in an error event with a text.
    for (const char* path :
         {"dict/missing.dat", "../etc/passwd", "/etc/passwd", "dict/../../x", ""}) {
        pf::FileLoader loader;
        std::string error;
        loader.addEventListener(pf::IOErrorEvent::IO_ERROR, nullptr, [&](pf::Event& e) {
            error = static_cast<pf::IOErrorEvent&>(e).text;
        });
        loader.load(path);
        runFrames(1);
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST_F(FileLoaderTest, ADroppedLoaderDeliversNothing) {
    auto loader = std::make_unique<pf::FileLoader>();
    loader->load("dict/tiny.dat");
    // Destroys the loader between the request and the frame that would deliver it, so the pending
    // delivery has to cope with its loader being gone.
    loader.reset();
    runFrames(1);
}

} // namespace
} // namespace vz::test
