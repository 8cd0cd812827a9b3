/*
 * Starts the game from the command line and turns its outcome into a process exit code. main()
 * parses the settings, answers help and version requests, and refuses a windowed start without a
 * desktop before anything is opened. run() then copies the settings into static fields, builds the
 * runtime, boots the root object and drives frames, either in a bare loop or through a window.
 * Teardown relies on the order of the locals in run(), as they are destroyed in reverse.
 * Exceptions from run() end in main() as a message and a failure code.
 */
#include "economy/Tapjoy.hpp"
#include "frontend/MainTitle.hpp"
#include "online/FriendLineItem.hpp"
#include "online/GravatarImage.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/application.hpp"
#include "platform/file_loader.hpp"
#include "platform/renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/settings.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound.hpp"
#include "platform/stage.hpp"
#include "platform/window.hpp"
#include "shell/GameClasses.hpp"
#include "shell/GameState.hpp"
#include "core/Startup.hpp"
#include "core/Version.hpp"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace pf = vz::platform;

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_RUNTIME_FAILURE = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;

bool writeSnapshot(const pf::Stage& stage, const std::string& path) {
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    // A bare file name such as "shot.png" has no parent folder to create. An error in ec is not
    // examined here, since the snapshot call's own result decides what the caller hears.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return pf::snapshot(stage, path);
}

// SDL falls back to drivers that draw nowhere when no desktop answers; a player would see nothing
// while the game runs on. Those drivers serve only when asked for by name.
bool drawsNowhere(const char* driver) {
    // SDL gives a null driver name while video is not initialised, and a std::string must not be
    // built from null.
    const std::string name = driver ? driver : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With "dummy" in use, SDL_VIDEODRIVER=dummy gives false and an unset variable gives true.
    return (name == "offscreen" || name == "dummy") && !(asked && name == asked);
}

bool noDesktop() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        return value && *value;
    };
    // An explicit SDL_VIDEODRIVER passes this check even without a display; drawsNowhere() judges
    // the driver once the window exists.
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
}

constexpr const char* NO_DISPLAY =
    "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); start the game "
    "from a desktop session, or run it without a window with --headless";
constexpr const char* DISPLAY_UNREACHABLE =
    "the display could not be opened, so the window would show nowhere; check DISPLAY or "
    "WAYLAND_DISPLAY, or run the game without a window with --headless";

// The sound device is let go before the runtime that its channels poll from.
struct SoundDevice {
    SoundDevice() { pf::setSoundEngine(pf::openSoundEngine()); }
    ~SoundDevice() { pf::setSoundEngine(nullptr); }
};

int run(const pf::Settings& settings) {
    pf::FileLoader::setDataFolder(settings.dataFolder());
    pf::SharedObject::setStorageFolder(settings.storageFolder());
    vz::UserAuthentication::AUTH_SERVER = settings.serverBase();
    vz::UserAuthentication::APNS_SERVER = settings.serverBase();
    vz::UserAuthentication::WEB_SERVER = settings.siteBase();
    vz::UserAuthentication::SALT = settings.salt();
    vz::UserAuthentication::ANONYMOUS_PASSWORD = settings.get("anonymousPassword");
    vz::GravatarImage::AVATAR_SERVER = settings.get("avatarServer");
    // An empty setting keeps the page already in MainTitle, unlike the assignments around it,
    // which overwrite in any case.
    if (auto page = settings.get("sharePage"); !page.empty()) vz::MainTitle::SHARE_PAGE = page;
    if (auto page = settings.get("tweetPage"); !page.empty()) vz::MainTitle::TWEET_PAGE = page;
    vz::FriendLineItem::PICTURE_SERVER = settings.get("friendPictureServer");
    vz::Tapjoy::SERVICE_KEY = settings.get("adKey");
    // Declared before sharedState and root so that it is destroyed after both.
    pf::Runtime rt;
    vz::registerGameClasses();
    auto& app = rt.application();
    // The game's shared state goes before the runtime its objects were made in.
    struct SharedState {
        ~SharedState() { vz::resetGameState(); }
    } sharedState;
    // The root object installs the handler of uncaught errors as its first step.
    auto root = std::make_shared<vz::Startup>();
    rt.stage().addChild(root);
    root->boot();
    if (settings.headless()) {
        // Without a positive frame count a headless run still gets one frame, so it cannot run
        // forever.
        int frames = settings.frames() > 0 ? settings.frames() : 1;
        // Frames go one by one so that a quit request stops the loop before the next one.
        for (int i = 0; i < frames && !app.quitRequested(); ++i)
            rt.runFrames(1);
    } else {
        // Declared before the window, so the window closes first and the sound engine goes after
        // it. A headless run opens no device here.
        SoundDevice sound;
        pf::Window window(rt, settings.windowSize(), "Vocabrazor");
        if (drawsNowhere(SDL_GetCurrentVideoDriver())) {
            std::fprintf(stderr, "vocabrazor: %s\n", DISPLAY_UNREACHABLE);
            return EXIT_RUNTIME_FAILURE;
        }
        window.run(settings.frames());
    }
    // By now the window and sound device are gone in a windowed run; the picture is drawn from the
    // stage, which lives in the runtime.
    if (!settings.snapshotPath().empty() && !writeSnapshot(rt.stage(), settings.snapshotPath())) {
        std::fprintf(stderr, "vocabrazor: cannot write the snapshot %s\n",
                     settings.snapshotPath().c_str());
        return EXIT_RUNTIME_FAILURE;
    }
    // A start-up that could not finish ends as a failure, whenever the player closes the window.
    if (root->startupFailed() && app.exitCode() == EXIT_OK) return EXIT_RUNTIME_FAILURE;
    return app.exitCode();
}

} // namespace

int main(int argc, char** argv) {
    // Declared outside the try block so that it outlives it; past the catch it holds a value.
    std::optional<pf::Settings> settings;
    try {
        settings = pf::Settings::fromCommandLine(argc, argv);
    } catch (const pf::SettingsError& e) {
        std::fprintf(stderr, "vocabrazor: %s\n", e.what());
        return EXIT_BAD_ARGUMENTS;
    }
    if (settings->help()) {
        std::fputs(pf::Settings::usage().c_str(), stdout);
        return EXIT_OK;
    }
    if (settings->version()) {
        std::printf("vocabrazor %s\n", vz::versionText());
        return EXIT_OK;
    }
    if (!settings->headless() && noDesktop()) {
        std::fprintf(stderr, "vocabrazor: %s\n", NO_DISPLAY);
        return EXIT_RUNTIME_FAILURE;
    }
    try {
        return run(*settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vocabrazor: %s\n", e.what());
        return EXIT_RUNTIME_FAILURE;
    }
}
