// The robots: solving and compiling a robot's art, making an instance, and one tick plus render
// of the two robots of a battle playing their busiest segments.

#include "art/ArtLibrary.hpp"
#include "art/RobotDesign.hpp"
#include "art/Timeline.hpp"
#include "platform/library.hpp"
#include "platform/render_cairo.hpp"
#include "platform/renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "robots/Mecha.hpp"
#include "robots/RobotClasses.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace pf = vz::platform;

namespace {

void registerRobots() {
    vz::art::registerAll();
    vz::registerRobotClasses();
}

} // namespace

// The first use of a robot class: its frames solved into poses and compiled (the part clips
// are compiled once on their own and not counted).
static void BM_CompileRobotTimeline(benchmark::State& state) {
    pf::Runtime rt;
    registerRobots();
    const vz::art::RobotDesign design = vz::art::describeRobot("basicMecha");
    for (auto _ : state) {
        auto timeline = vz::art::Timeline::compile("basicMecha",
                                                   vz::art::robotClipDesign("basicMecha", design));
        benchmark::DoNotOptimize(timeline.get());
    }
}
BENCHMARK(BM_CompileRobotTimeline)->Unit(benchmark::kMillisecond);

// A battle's first two robots: each round registers the art anew, so their timelines are
// compiled within the timed tick unless they were prepared (argument 1) when the match was
// chosen; the battle then polls its load timer (100 ms) until the workers are done, for up to 3 s.
static void BM_FirstBattleRobots(benchmark::State& state) {
    pf::Runtime rt;
    const bool prepared = state.range(0) != 0;
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        registerRobots();
        if (prepared) {
            for (const char* robot : {"basicMecha", "zavizodaMecha"})
                vz::art::prepareClipClass(robot);
        }
        constexpr std::chrono::milliseconds POLL(100);
        std::this_thread::sleep_for(POLL);
        for (auto waited = POLL;
             prepared && !vz::art::preparedClassesReady() && waited < std::chrono::seconds(3);
             waited += POLL)
            std::this_thread::sleep_for(POLL);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::shared_ptr<vz::Mecha> player, enemy;
        rt.runCallback([&] {
            player = pf::Library::create<vz::Mecha>("basicMecha");
            enemy = pf::Library::create<vz::Mecha>("zavizodaMecha");
        });
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
        benchmark::DoNotOptimize(enemy.get());
    }
    state.counters["slowestTickMs"] = slowest;
}
BENCHMARK(BM_FirstBattleRobots)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// A new robot of a class already compiled (a match makes two).
static void BM_CreateRobot(benchmark::State& state) {
    pf::Runtime rt;
    registerRobots();
    for (auto _ : state) {
        std::shared_ptr<vz::Mecha> robot;
        rt.runCallback([&] { robot = pf::Library::create<vz::Mecha>("basicMecha"); });
        benchmark::DoNotOptimize(robot.get());
    }
}
BENCHMARK(BM_CreateRobot)->Unit(benchmark::kMicrosecond);

// Both robots of a battle running (the busiest pose change every frame), one tick and a render
// of the whole stage.
static void BM_TwoRobotsTickAndRender(benchmark::State& state) {
    pf::Runtime rt;
    registerRobots();
    for (double x : {40.0, 600.0}) {
        std::shared_ptr<vz::Mecha> robot;
        rt.runCallback([&] { robot = pf::Library::create<vz::Mecha>("basicMecha"); });
        robot->setPosition(x, 160);
        robot->setScaleX(x < 320 ? 0.62 : -0.62);
        robot->setScaleY(0.62);
        robot->setSupressAnimations(false);
        robot->addToStateQueue("startRunning");
        rt.stage().addChild(robot);
    }
    auto image = pf::makeImage(640, 960);
    pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
    for (auto _ : state) {
        rt.runFrames(1);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        pf::renderTree(cr.get(), rt.stage(), pf::fitDesignArea(640, 960));
        cairo_surface_flush(image.get());
    }
}
BENCHMARK(BM_TwoRobotsTickAndRender)->Unit(benchmark::kMillisecond);
