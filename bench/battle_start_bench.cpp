// A battle's start over the real data folder: every frame (tick and paint, as the window runs
// them, paced at the frame rate so that the workers get real time) from the moment the
// match's dictionaries are loaded until the battle waits for the player's first move. The
// opening movie and dialogues are tapped through as a player would.
#include "battle/BattleScreen.hpp"
#include "battle/DialogWindow.hpp"
#include "content/GameMain.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "frontend/MainTitle.hpp"
#include "help/HelpEntry.hpp"
#include "help/HelpSystem.hpp"
#include "platform/frame_painter.hpp"
#include "platform/runtime.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound.hpp"
#include "platform/sound_silent.hpp"
#include "platform/stage.hpp"
#include "shell/GameClasses.hpp"
#include "shell/GameState.hpp"
#include "ui/Cutscene.hpp"
#include "ui/cutsceneCloseButton.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace pf = vz::platform;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The game's own run: booted, painted at the window's design size, one frame at a time.
class Game {
public:
    explicit Game(const fs::path& storage) {
        pf::SharedObject::setStorageFolder(storage.string());
        // Launched before: start-up goes straight to the main menu.
        auto device = pf::SharedObject::getLocal(vz::DataManager::DEVICE_STORE);
        device->set("currentDataVersion", 6);
        device->set("HAS_PLAYED_INTRO", 1);
        device->flush();
        pf::setSoundEngine(std::make_unique<pf::SilentSoundEngine>());
        vz::registerGameClasses();
        root = std::make_shared<vz::Startup>();
        rt.stage().addChild(root);
        root->boot();
    }
    ~Game() {
        root.reset();
        rt.stage().removeChildren();
        vz::resetGameState();
        pf::SharedObject::closeAll();
        pf::setSoundEngine(nullptr);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame paced at the frame rate; answers its tick and its paint in milliseconds.
    std::pair<double, double> frame() {
        const auto start = Clock::now();
        rt.runFrames(1);
        const double tick = msSince(start);
        const auto paintStart = Clock::now();
        painter.paint(rt.stage(), 640, 960);
        const double paint = msSince(paintStart);
        const double spent = msSince(start);
        if (spent < pf::Runtime::FRAME_MS) {
            std::this_thread::sleep_for(
                std::chrono::duration<double, std::milli>(pf::Runtime::FRAME_MS - spent));
        }
        return {tick, paint};
    }
    bool runUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    void tap(const pf::DisplayObject& object) {
        const auto b = object.getBounds(nullptr);
        const double x = b.x + b.width / 2, y = b.y + b.height / 2;
        rt.runCallback([&] {
            rt.stage().pointerMove(x, y);
            rt.stage().pointerDown(x, y);
            rt.stage().pointerUp(x, y);
        });
    }
    // A help card lies over what it explains until the player dismisses it.
    void dismissHelp() {
        for (int card = 0; card < 10 && vz::HelpSystem::isActive(); ++card)
            rt.runCallback([] { vz::HelpSystem::activeCard()->dismissHelp(); });
    }
    void idle(int frames) {
        runUntil([] { return false; }, frames);
    }
    bool tapPart(const pf::DisplayObjectContainer& screen, const std::string& name) {
        dismissHelp();
        auto part = screen.getChildByName(name);
        if (part) tap(*part);
        return part != nullptr;
    }

    pf::Runtime rt;
    pf::FramePainter painter;
    std::shared_ptr<vz::Startup> root;
};

bool loaded(const vz::BattleScreen& screen) {
    return screen.myGame && screen.myGame->IsLoaded() == vz::LoadStatus::Loaded;
}

// From the main menu into a match: a quick match, or the first pilot's first campaign mission.
bool enterMatch(Game& game, bool campaign) {
    auto& menu = *game.root->mainMenu();
    if (!campaign) return game.tapPart(menu, "skirmishButton");
    if (!game.tapPart(menu, "startButton")) return false;
    auto& root = *game.root;
    if (!game.runUntil(
            [&] {
                return root.characterSelect() && root.characterSelect()->activeDisplay &&
                       root.characterSelect()->activeDisplay->parent();
            },
            300))
        return false;
    game.idle(60);
    auto& select = *root.characterSelect()->activeDisplay;
    return game.tapPart(select, "vadodo") && game.tapPart(select, "startButton");
}

void runBattleStart(benchmark::State& state, bool campaign) {
    const fs::path storage =
        fs::temp_directory_path() / ("vz-battle-start-bench-" + std::to_string(::getpid()));
    double slowest = 0, slowestTick = 0, slowestPaint = 0, slowestStart = 0;
    int overBudget = 0, frames = 0;
    for (auto _ : state) {
        fs::remove_all(storage);
        {
            Game game(storage);
            if (!game.runUntil(
                    [&] {
                        return game.root->mainMenu() &&
                               game.root->mainMenu()->parent() == game.root.get();
                    },
                    300)) {
                state.SkipWithError("the main menu did not come");
                break;
            }
            game.idle(60);
            if (!enterMatch(game, campaign)) {
                state.SkipWithError("the campaign did not start");
                break;
            }
            std::shared_ptr<vz::BattleScreen> screen;
            game.runUntil([&] { return (screen = vz::BattleScreen::current()) && loaded(*screen); },
                          1000);
            if (!screen || !loaded(*screen)) {
                state.SkipWithError("the match's dictionaries did not load");
                break;
            }
            bool begun = false;
            screen->addEventListener(vz::BattleScreen::BEGIN_MATCH, screen.get(),
                                     [&begun](pf::Event&) { begun = true; });
            // The match begins, then slides its board and buttons in for a second.
            int afterBegin = 0;
            bool drawn = false;
            for (int frame = 0; frame < 3000 && afterBegin < 30; ++frame) {
                const auto [tick, paint] = game.frame();
                slowest = std::max(slowest, tick + paint);
                slowestTick = std::max(slowestTick, tick);
                slowestPaint = std::max(slowestPaint, paint);
                overBudget += tick + paint > pf::Runtime::FRAME_MS;
                // The match's own start: its frames up to the first one that draws the screen.
                if (!drawn) slowestStart = std::max(slowestStart, tick + paint);
                drawn = drawn || screen->visible();
                ++frames;
                if (begun) {
                    ++afterBegin;
                } else if (frame % 30 == 29) {
                    game.dismissHelp();
                    if (screen->workingCutscene && screen->workingCutscene->parent()) {
                        if (auto close = screen->workingCutscene->closeButton()) game.tap(*close);
                    } else if (screen->currentDialog && screen->currentDialog->parent()) {
                        game.tapPart(*screen->currentDialog, "clickArea");
                    }
                }
            }
            if (!begun || !screen->currentTurn()) {
                state.SkipWithError("the player's first move was not reached");
                break;
            }
        }
        fs::remove_all(storage);
    }
    state.counters["max_tick_ms"] = slowest;
    state.counters["start_max_ms"] = slowestStart;
    state.counters["max_update_ms"] = slowestTick;
    state.counters["max_paint_ms"] = slowestPaint;
    state.counters["frames_over_budget"] = overBudget;
    state.counters["frames"] = frames;
}

} // namespace

static void BM_QuickMatchStart(benchmark::State& state) {
    runBattleStart(state, false);
}
BENCHMARK(BM_QuickMatchStart)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_CampaignMissionStart(benchmark::State& state) {
    runBattleStart(state, true);
}
BENCHMARK(BM_CampaignMissionStart)->Unit(benchmark::kMillisecond)->Iterations(3);
