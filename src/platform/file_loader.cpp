/*
 * Reads files below a data folder and reports the outcome through events. load() checks the path
 * and reads the whole file before it returns, but stores the bytes and dispatches the event only
 * in a callback posted to the runtime. The folder is searched for on first use unless it was set
 * before, and is then remembered for all loaders.
 */
#include "platform/file_loader.hpp"

#include "platform/runtime.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vz::platform {

namespace fs = std::filesystem;

namespace {

std::string& configuredFolder() {
    static std::string folder;
    return folder;
}

// Tries the environment variable, then a "data" folder beside the executable or in a directory
// above it, then "data" under the working directory. For /opt/app/bin/x it looks in /opt/app/bin,
// /opt/app and /opt, but not in the root.
std::string findDataFolder() {
    if (const char* env = std::getenv("VOCABRAZOR_DATA"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            if (fs::is_directory(dir / "data", ec)) return (dir / "data").string();
        }
    }
    return "data";
}

// Only plain relative paths below the data folder.
bool isSafeRelative(const std::string& path) {
    if (path.empty()) return false;
    fs::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole parts: "a..b" passes, while "a/../b" is refused although it would stay inside
    // the folder.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

} // namespace

void FileLoader::setDataFolder(const std::string& folder) {
    configuredFolder() = folder;
}

const std::string& FileLoader::dataFolder() {
    if (configuredFolder().empty()) configuredFolder() = findDataFolder();
    return configuredFolder();
}

// Checks only the form of the path; the file need not exist.
std::optional<std::string> FileLoader::resolve(const std::string& relativePath) {
    if (!isSafeRelative(relativePath)) return std::nullopt;
    return (fs::path(dataFolder()) / relativePath).string();
}

void FileLoader::load(const std::string& relativePath) {
    path_ = relativePath;
    data_.clear();
    // Marks this load as the newest. If a second load starts before the first callback runs, that
    // callback finds a different number and drops its result without an event.
    unsigned generation = ++generation_;
    bool ok = false;
    std::string contents;
    std::string error;
    if (!isSafeRelative(relativePath)) {
        error = "Error #2032: refused path " + relativePath;
    } else {
        std::ifstream in(fs::path(dataFolder()) / relativePath, std::ios::binary);
        if (in) {
            std::ostringstream buffer;
            buffer << in.rdbuf();
            // Tests the input stream, not the buffer: an empty file sets the buffer's fail bit but
            // still counts as read.
            ok = !in.bad();
            contents = std::move(buffer).str();
        }
        if (!ok) error = "Error #2032: cannot read " + relativePath;
    }
    Runtime::current().post(
        [this, generation, ok, contents = std::move(contents), error = std::move(error)]() mutable {
            if (generation != generation_) return;
            if (ok) {
                // Stored before the event goes out, so that listeners can read data() in their
                // handler.
                data_ = std::move(contents);
                dispatchEvent(Event(Event::COMPLETE));
            } else {
                dispatchEvent(IOErrorEvent(error));
            }
        },
        this);
}

} // namespace vz::platform
