#include "art/ArtLibrary.hpp"
#include "platform/application.hpp"
#include "platform/file_loader.hpp"
#include "platform/renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/settings.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound.hpp"
#include "platform/sprite.hpp"
#include "platform/stage.hpp"
#include "platform/window.hpp"
#include "shell/Version.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace pf = vz::platform;

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_RUNTIME_FAILURE = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;
constexpr std::uint32_t BACKGROUND_COLOR = 0x101826;

// Until the game's root object exists the stage shows its design area, plain and dark.
void showEmptyStage(pf::Stage& stage) {
    auto background = std::make_shared<pf::Sprite>();
    background->setName("background");
    background->graphics().beginFill(BACKGROUND_COLOR);
    background->graphics().drawRect(0, 0, pf::Stage::DESIGN_WIDTH, pf::Stage::DESIGN_HEIGHT);
    background->graphics().endFill();
    stage.addChild(background);
}

bool writeSnapshot(const pf::Stage& stage, const std::string& path) {
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return pf::snapshot(stage, path);
}

// The sound device is let go before the runtime that its channels poll from.
struct SoundDevice {
    SoundDevice() { pf::setSoundEngine(pf::openSoundEngine()); }
    ~SoundDevice() { pf::setSoundEngine(nullptr); }
};

int run(const pf::Settings& settings) {
    pf::FileLoader::setDataFolder(settings.dataFolder());
    pf::SharedObject::setStorageFolder(settings.storageFolder());
    pf::Runtime rt;
    vz::art::registerAll();
    auto& app = rt.application();
    rt.setErrorHandler([&app](std::exception_ptr error) { app.reportError(error); });
    showEmptyStage(rt.stage());
    if (settings.headless()) {
        int frames = settings.frames() > 0 ? settings.frames() : 1;
        for (int i = 0; i < frames && !app.quitRequested(); ++i)
            rt.runFrames(1);
    } else {
        SoundDevice sound;
        pf::Window window(rt, settings.windowSize(), "Vocabrazor");
        window.run(settings.frames());
    }
    if (!settings.snapshotPath().empty() && !writeSnapshot(rt.stage(), settings.snapshotPath())) {
        std::fprintf(stderr, "vocabrazor: cannot write the snapshot %s\n",
                     settings.snapshotPath().c_str());
        return EXIT_RUNTIME_FAILURE;
    }
    return app.exitCode();
}

} // namespace

int main(int argc, char** argv) {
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
    try {
        return run(*settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vocabrazor: %s\n", e.what());
        return EXIT_RUNTIME_FAILURE;
    }
}
