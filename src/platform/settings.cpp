/*
 * Gathers the program's settings from the command line, the environment and a settings file, and
 * rejects bad ones with SettingsError before the program gets a Settings object. Parsing runs in a
 * fixed order: arguments first, then the data folder, then the file found beside that folder, then
 * the checks. Each source keeps its raw text, and one lookup ranks them when a value is asked for.
 * Addresses that pass the checks are kept apart in their normalised form, which wins over the raw
 * text.
 */
#include "platform/settings.hpp"

#include "platform/file_loader.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vz::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* FILE_NAME = "vocabrazor.conf";
constexpr int MIN_WINDOW_SIDE = 100;
constexpr int MAX_WINDOW_SIDE = 16384;
constexpr int MAX_FRAMES = 100'000'000;

// Options whose value is the setting of the same name.
const std::vector<std::string> VALUE_SETTINGS = {"data", "storage", "server", "site", "window"};

// A carriage return counts as blank, so a file with CRLF line ends reads the same as one with LF.
// Text that is all blanks gives "".
std::string trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Characters other than letters and digits become "_", so "a.b" and "a-b" both ask for
// VOCABRAZOR_A_B.
std::string environmentName(const std::string& name) {
    std::string out = "VOCABRAZOR_";
    for (char c : name) {
        if (std::isupper(static_cast<unsigned char>(c))) out += '_';
        out += std::isalnum(static_cast<unsigned char>(c))
                   ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                   : '_';
    }
    return out;
}

bool isKeyText(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') {
            return false;
        }
    }
    return true;
}

// The whole text must be the number: "640px" stops at "p", short of the end, and is refused.
// from_chars skips no leading blanks, takes no "+", and reports overflow as an error, so the range
// check sees a properly parsed value.
std::optional<int> parseCount(const std::string& text, int low, int high) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// An http(s) address with a host, made to end in "/"; nullopt when it is not one.
std::optional<std::string> baseAddress(const std::string& text) {
    std::string lower;
    for (char c : text) {
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return std::nullopt;
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::size_t hostStart = lower.starts_with("https://")  ? 8
                            : lower.starts_with("http://") ? 7
                                                           : 0;
    if (hostStart == 0 || hostStart >= text.size() || text[hostStart] == '/') return std::nullopt;
    return text.back() == '/' ? text : text + "/";
}

// The folder that holds the data folder.
fs::path besideDataFolder(const std::string& dataFolder) {
    fs::path data = fs::path(dataFolder).lexically_normal();
    // A trailing slash leaves an empty last part, which must go first: "/opt/app/data/" becomes
    // "/opt/app/data", whose parent is "/opt/app". Without this step the result would be the data
    // folder itself.
    if (!data.has_filename()) data = data.parent_path();
    return data.parent_path();
}

} // namespace

std::optional<WindowSize> parseWindowSize(const std::string& text) {
    // Splits at the first x, so "640x960x2" leaves "960x2" as the height, which parseCount
    // refuses.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = parseCount(text.substr(0, x), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE);
    auto h = parseCount(text.substr(x + 1), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE);
    if (!w || !h) return std::nullopt;
    return WindowSize{*w, *h};
}

Settings Settings::parse(const std::vector<std::string>& args, const Environment& environment) {
    Settings s;
    s.environment_ = environment;
    s.readCommandLine(args);
    // Leaves before any folder or file is touched, so help and version work even when the data
    // folder is missing or the settings file is bad.
    if (s.help_ || s.version_) return s;
    // The file has not been read yet, so this lookup can find the command line or the environment
    // alone. It must come before readFile, because the data folder decides where the file is.
    if (auto data = s.lookUp("data")) {
        std::error_code ec;
        if (!fs::is_directory(*data, ec)) {
            throw SettingsError("the data folder \"" + *data + "\" does not exist");
        }
        s.dataFolder_ = *data;
    } else {
        s.dataFolder_ = FileLoader::dataFolder();
    }
    s.settingsFile_ = (besideDataFolder(s.dataFolder_) / FILE_NAME).string();
    s.readFile();
    s.validate();
    return s;
}

Settings Settings::fromCommandLine(int argc, char** argv) {
    // With argc 0 there is no program name to skip, and the range is empty rather than reversed.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return parse(args,
                 [](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

void Settings::readCommandLine(const std::vector<std::string>& args) {
    const std::map<std::string, bool*> switches = {
        {"help", &help_}, {"version", &version_}, {"headless", &headless_}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            throw SettingsError("unexpected argument \"" + arg + "\" (see --help)");
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (auto it = switches.find(name); it != switches.end()) {
            if (inlineValue) throw SettingsError("--" + name + " takes no value");
            *it->second = true;
            continue;
        }
        bool known =
            name == "frames" || name == "snapshot" ||
            std::find(VALUE_SETTINGS.begin(), VALUE_SETTINGS.end(), name) != VALUE_SETTINGS.end();
        // Names the option but not its value, so "--salt=abc" is refused without printing "abc".
        if (!known) throw SettingsError("unknown option --" + name + " (see --help)");
        if (!inlineValue && i + 1 >= args.size()) {
            throw SettingsError("--" + name + " needs a value (see --help)");
        }
        // The next argument is taken as it stands, even if it starts with "--"; advancing i keeps
        // the loop from reading it again as an option.
        std::string value = inlineValue ? *inlineValue : args[++i];
        if (value.empty()) throw SettingsError("--" + name + " needs a value (see --help)");
        if (name == "frames") {
            auto frames = parseCount(value, 1, MAX_FRAMES);
            if (!frames) {
                throw SettingsError("--frames needs a whole number from 1 to " +
                                    std::to_string(MAX_FRAMES) + ", not \"" + value + "\"");
            }
            frames_ = *frames;
        } else if (name == "snapshot") {
            snapshot_ = value;
        } else {
            // A repeated option replaces the earlier value.
            commandLine_[name] = value;
        }
    }
}

void Settings::readFile() {
    std::error_code ec;
    if (!fs::exists(settingsFile_, ec)) return;
    std::ifstream in(settingsFile_);
    if (!in) throw SettingsError("cannot read the settings file " + settingsFile_);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string text = trim(line);
        // "#" starts a comment at the front of a line alone; after a value it is part of the
        // value.
        if (text.empty() || text.front() == '#') continue;
        // Errors give the file and line number, not the line's text, which may hold the salt.
        auto where = settingsFile_ + ":" + std::to_string(number) + ": ";
        auto eq = text.find('=');
        if (eq == std::string::npos) throw SettingsError(where + "expected \"key = value\"");
        std::string key = trim(text.substr(0, eq));
        if (!isKeyText(key)) throw SettingsError(where + "a key is letters, digits, _ . or -");
        // The file was located through the data folder, so it cannot choose that folder itself.
        if (key == "data") {
            throw SettingsError(where + "the data folder is set with --data or VOCABRAZOR_DATA");
        }
        // Unknown keys are accepted, and a later line replaces an earlier one with the same key.
        file_[key] = trim(text.substr(eq + 1));
    }
    // The loop ends both at the end of the file and on a read error; this tells them apart, so a
    // partly read file is not used.
    if (in.bad()) throw SettingsError("cannot read the settings file " + settingsFile_);
}

void Settings::validate() {
    if (auto text = lookUp("window")) {
        window_ = parseWindowSize(*text);
        if (!window_) {
            throw SettingsError("bad window size \"" + *text +
                                "\": expected WIDTHxHEIGHT, each from " +
                                std::to_string(MIN_WINDOW_SIDE) + " to " +
                                std::to_string(MAX_WINDOW_SIDE) + ", e.g. 640x960");
        }
    }
    for (const char* name : {"server", "site"}) {
        auto text = lookUp(name);
        if (!text) continue;
        auto base = baseAddress(*text);
        if (!base) {
            throw SettingsError(std::string("bad ") + name + " address \"" + *text +
                                "\": expected http://host/... or https://host/...");
        }
        // Stored separately because get looks here first, so callers receive the address with its
        // final slash.
        normalised_[name] = *base;
    }
}

// An empty variable falls through to the file, and an empty file entry gives nullopt. The command
// line needs no such test, since readCommandLine refuses empty values.
std::optional<std::string> Settings::lookUp(const std::string& name) const {
    if (auto it = commandLine_.find(name); it != commandLine_.end()) return it->second;
    if (environment_) {
        const char* value = environment_(environmentName(name).c_str());
        if (value && *value) return std::string(value);
    }
    if (auto it = file_.find(name); it != file_.end() && !it->second.empty()) return it->second;
    return std::nullopt;
}

std::string Settings::get(const std::string& name) const {
    if (auto it = normalised_.find(name); it != normalised_.end()) return it->second;
    return lookUp(name).value_or("");
}

// File name, variables and defaults are typed out here, so a change to FILE_NAME, VALUE_SETTINGS
// or environmentName must be repeated in this text.
std::string Settings::usage() {
    return "Usage: vocabrazor [options]\n"
           "\n"
           "  --data DIR       the data folder (VOCABRAZOR_DATA; default: data/ beside the "
           "program)\n"
           "  --storage DIR    where progress is kept (VOCABRAZOR_STORAGE; default:\n"
           "                   $XDG_DATA_HOME/vocabrazor)\n"
           "  --server URL     the data server's base address (VOCABRAZOR_SERVER)\n"
           "  --site URL       the web site's base address (VOCABRAZOR_SITE)\n"
           "  --window WxH     the window's size (VOCABRAZOR_WINDOW; default: 90% of the\n"
           "                   screen's height)\n"
           "  --headless       run without a window\n"
           "  --frames N       stop after N frames (headless: 1 unless given)\n"
           "  --snapshot PATH  write the last frame as a PNG\n"
           "  --help           show this help\n"
           "  --version        show the version\n"
           "\n"
           "Settings not given on the command line or in the environment are read from\n"
           "vocabrazor.conf in the folder that holds the data folder: \"key = value\" lines,\n"
           "\"#\" starting a comment. The shared salt is the setting \"salt\" (or\n"
           "VOCABRAZOR_SALT); it has no default.\n";
}

} // namespace vz::platform
