#pragma once

#include "platform/event_dispatcher.hpp"

#include <optional>
#include <string>

namespace vz::platform {

// Loads a file of the data folder asynchronously: Event::COMPLETE or IOErrorEvent::IO_ERROR comes
// on a later tick, never inside load(). Paths are relative to the data folder; ".." and absolute
// paths are refused with an I/O error. A second load replaces the first.
class FileLoader : public EventDispatcher {
public:
    void load(const std::string& relativePath);
    // The bytes read (text or binary alike).
    const std::string& data() const { return data_; }
    const std::string& path() const { return path_; }

    // The data folder: set from --data / VOCABRAZOR_DATA, else beside the executable.
    static void setDataFolder(const std::string& folder);
    static const std::string& dataFolder();
    // Where a path of the data folder is on disk; none for a refused path.
    static std::optional<std::string> resolve(const std::string& relativePath);

private:
    std::string path_;
    std::string data_;
    unsigned generation_ = 0;
};

} // namespace vz::platform
