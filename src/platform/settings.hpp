#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vz::platform {

// A bad option or value, or a settings file that cannot be read. The message says which and is
// safe to print: it never holds a secret.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The program's settings. A value by name comes from the command line, else from the environment
// (VOCABRAZOR_ and the name in upper case, a capital starting a new word: "adKey" is
// VOCABRAZOR_AD_KEY), else from `vocabrazor.conf` in the folder that holds the data folder
// ("key = value" lines, "#" starting a comment line). An empty value counts as unset.
//
// The command line gives --data, --storage, --server, --site and --window (as "--name value" or
// "--name=value") and the run options --headless, --frames, --snapshot, --help, --version.
// Secrets (the shared salt) come only from the environment or the file: a command line is
// visible to every user of the machine. No secret has a default.
class Settings {
public:
    // Looks a name up in the environment; nullptr when unset.
    using Environment = std::function<const char*(const char* name)>;

    // `args` without the program name. Throws SettingsError. With --help or --version only the
    // command line is read.
    static Settings parse(const std::vector<std::string>& args, const Environment& environment);
    static Settings fromCommandLine(int argc, char** argv);

    static std::string usage();

    // "" when nothing gives the name.
    std::string get(const std::string& name) const;

    // The data folder: --data, VOCABRAZOR_DATA, else the one found beside the executable.
    const std::string& dataFolder() const { return dataFolder_; }
    // "" for the default storage folder.
    std::string storageFolder() const { return get("storage"); }
    // Base addresses, ending in "/"; "" when not configured.
    std::string serverBase() const { return get("server"); }
    std::string siteBase() const { return get("site"); }
    std::string salt() const { return get("salt"); }
    std::optional<WindowSize> windowSize() const { return window_; }

    bool headless() const { return headless_; }
    // Frames to run before stopping; 0 runs until quit (a window) or 1 frame (headless).
    int frames() const { return frames_; }
    const std::string& snapshotPath() const { return snapshot_; }
    bool help() const { return help_; }
    bool version() const { return version_; }

    // The settings file looked for (it need not exist).
    const std::string& settingsFile() const { return settingsFile_; }

private:
    void readCommandLine(const std::vector<std::string>& args);
    void readFile();
    void validate();
    std::optional<std::string> lookUp(const std::string& name) const;

    std::map<std::string, std::string> commandLine_;
    std::map<std::string, std::string> file_;
    std::map<std::string, std::string> normalised_;
    Environment environment_;
    std::string dataFolder_;
    std::string settingsFile_;
    std::optional<WindowSize> window_;
    bool headless_ = false;
    int frames_ = 0;
    std::string snapshot_;
    bool help_ = false;
    bool version_ = false;
};

// "640x960" as a size; nullopt when the text is not WIDTHxHEIGHT within 100..16384.
std::optional<WindowSize> parseWindowSize(const std::string& text);

} // namespace vz::platform
