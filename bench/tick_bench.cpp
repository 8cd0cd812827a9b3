/*
 * Measures what one frame costs over a large display tree that is already in place. The tree is
 * built and one frame runs untimed, then each benchmark iteration runs a single frame. The library
 * reports the average time, and a counter adds the slowest frame, which an average would hide.
 */
#include "platform/movie_clip.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace pf = vz::platform;

// One tick over a tree of 2,000 objects holding 200 playing clips and 200 enterFrame listeners.
static void BM_TickBusyTree(benchmark::State& state) {
    pf::Runtime rt;
    int frameEvents = 0;
    // Each group adds one holder, one clip and eight shapes, so 200 x 10 gives the 2,000 objects.
    for (int group = 0; group < 200; ++group) {
        auto holder = std::make_shared<pf::Sprite>();
        auto clip = std::make_shared<pf::MovieClip>();
        clip->setTotalFrames(24);
        clip->addFrameScript(12, [&frameEvents] { ++frameEvents; });
        holder->addChild(clip);
        for (int i = 0; i < 8; ++i) {
            auto shape = std::make_shared<pf::Shape>();
            shape->graphics().beginFill(0x808080);
            shape->graphics().drawRect(0, 0, 10, 10);
            holder->addChild(shape);
        }
        holder->addEventListener(pf::Event::ENTER_FRAME, nullptr,
                                 [&frameEvents](pf::Event&) { ++frameEvents; });
        rt.stage().addChild(holder);
    }
    // Keeps whatever the first frame alone has to do out of the timings.
    rt.runFrames(1);
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rt.runFrames(1);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    state.counters["slowestTickMs"] = slowest;
    benchmark::DoNotOptimize(frameEvents);
}
BENCHMARK(BM_TickBusyTree)->Unit(benchmark::kMicrosecond);
