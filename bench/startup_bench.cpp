// The game's start-up from construction to the end of the loading screen, over the real data
// folder: the slowest tick (the frame budget is 33 ms) and the memory held at the end.
#include "core/Startup.hpp"
#include "platform/runtime.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound.hpp"
#include "platform/sound_silent.hpp"
#include "platform/stage.hpp"
#include "resident_memory.hpp"
#include "shell/GameClasses.hpp"
#include "shell/GameState.hpp"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace pf = vz::platform;
namespace fs = std::filesystem;

namespace {

// The start-up chain's pauses add up to about 3 s; its sounds load during and after the last.
constexpr int STARTUP_TICKS = 150;

void runStartup(benchmark::State& state, bool device) {
    const fs::path storage =
        fs::temp_directory_path() / ("vz-startup-bench-" + std::to_string(::getpid()));
    if (device) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    double slowest = 0;
    int overBudget = 0;
    for (auto _ : state) {
        fs::remove_all(storage);
        pf::SharedObject::setStorageFolder(storage.string());
        pf::setSoundEngine(device ? pf::openSoundEngine()
                                  : std::make_unique<pf::SilentSoundEngine>());
        {
            pf::Runtime rt;
            vz::registerGameClasses();
            auto root = std::make_shared<vz::Startup>();
            rt.stage().addChild(root);
            root->boot();
            for (int tick = 0; tick < STARTUP_TICKS; ++tick) {
                auto start = std::chrono::steady_clock::now();
                rt.runFrames(1);
                double ms = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - start)
                                .count();
                slowest = std::max(slowest, ms);
                overBudget += ms > pf::Runtime::FRAME_MS;
                // Real time for a worker to decode in, as a frame of the window would give.
                if (device) SDL_Delay(5);
            }
            state.counters["residentMiB"] = vz::bench::residentMiB();
            root.reset();
            rt.stage().removeChildren();
            vz::resetGameState();
        }
        pf::SharedObject::closeAll();
        pf::setSoundEngine(nullptr);
    }
    state.counters["slowestTickMs"] = slowest;
    state.counters["ticksOverBudget"] = overBudget;
    fs::remove_all(storage);
}

} // namespace

static void BM_StartupSilentSound(benchmark::State& state) {
    runStartup(state, false);
}
BENCHMARK(BM_StartupSilentSound)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_StartupDeviceSound(benchmark::State& state) {
    runStartup(state, true);
}
BENCHMARK(BM_StartupDeviceSound)->Unit(benchmark::kMillisecond)->Iterations(3);
