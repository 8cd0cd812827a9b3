/*
 * Writes word lists into a temporary dict folder and loads them through GameDictionary, so that
 * dictionary and engine tests work on real files of known content. Words are encoded to bytes,
 * written to disk and requested by path, and one frame then lets the request finish. A file has to
 * be written before it is requested. The data folder is a process-wide setting, so the fixture
 * remembers the previous one and puts it back when the test ends.
 */
#pragma once

#include "content/DictionaryFormat.hpp"
#include "content/GameDictionary.hpp"
#include "platform/file_loader.hpp"
#include "support/harness.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vz::test {

// A runtime whose data folder is a fresh temporary folder, so each test gets its own entries in
// the process-wide dictionary cache.
class DictionaryFixture : public RuntimeFixture {
protected:
    DictionaryFixture() : previousFolder_(pf::FileLoader::dataFolder()) {
        static int serial = 0;
        // The process id and the counter together keep the folders of two fixtures, or of two test
        // processes running side by side, apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vz_dict_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(folder_ / "dict");
        pf::FileLoader::setDataFolder(folder_.string());
    }
    ~DictionaryFixture() override {
        pf::FileLoader::setDataFolder(previousFolder_);
        std::filesystem::remove_all(folder_);
    }

    void writeDictionary(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / "dict" / name, std::ios::binary) << bytes;
    }
    void writeWords(const std::string& name, const std::vector<std::string>& words) {
        writeDictionary(name, DictionaryFormat::encode(words));
    }

    // Loads dict/<name> through the cache and lets the completion arrive.
    std::shared_ptr<GameDictionary> load(const std::string& name) {
        auto dictionary = GameDictionary::fastGetDictionary("dict/" + name);
        runFrames(1);
        return dictionary;
    }
    std::shared_ptr<GameDictionary> loadBytes(const std::string& name, const std::string& bytes) {
        writeDictionary(name, bytes);
        return load(name);
    }

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::string previousFolder_;
    std::filesystem::path folder_;
};

inline std::string bytes(std::initializer_list<int> values) {
    std::string out;
    // Values such as 0xC0 do not fit a signed char; the cast keeps their eight bits, so {0xC0,
    // 0x21} becomes a string of two bytes.
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

} // namespace vz::test
