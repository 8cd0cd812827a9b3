// The cutscene movies: compiling the longest movie's timeline on its first play, the first ticks
// of the first-launch intro as the player starts it (cold, or prepared while the notice before it
// shows), the slowest tick of a movie played start to end the first time, and one tick plus render
// of the busiest movie frames (a face-off with both robots, captions and a shot).

#include "art/ArtLibrary.hpp"
#include "art/MovieArt.hpp"
#include "platform/library.hpp"
#include "platform/movie_clip.hpp"
#include "platform/render_cairo.hpp"
#include "platform/renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "shell/GameClasses.hpp"
#include "ui/Cutscene.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

namespace pf = vz::platform;

// The first play of the longest movie: its design described and compiled. Each round registers
// the art anew, so nothing is cached between rounds.
static void BM_CompileLongestMovie(benchmark::State& state) {
    pf::Runtime rt;
    for (auto _ : state) {
        vz::registerGameClasses();
        std::shared_ptr<pf::MovieClip> movie;
        rt.runCallback([&] { movie = pf::Library::create<pf::MovieClip>("introZavizodaMovie"); });
        benchmark::DoNotOptimize(movie.get());
    }
}
BENCHMARK(BM_CompileLongestMovie)->Unit(benchmark::kMillisecond);

namespace {

// One frame of a cutscene, timed; answers its tick in milliseconds. Frames before the movie
// shows come at the game's rate, as the cover waits for its art; the movie's own frames run as
// fast as they can.
double cutsceneFrame(pf::Runtime& rt, const vz::Cutscene& cutscene) {
    constexpr auto FRAME = std::chrono::microseconds(1'000'000 / 30);
    const auto start = std::chrono::steady_clock::now();
    rt.runFrames(1);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!cutscene.movie()) std::this_thread::sleep_until(start + FRAME);
    return ms;
}

// Ticks from the intro's start until its movie has played five frames, each timed; the slowest
// is reported.
void playIntro(benchmark::State& state, bool prepared) {
    pf::Runtime rt;
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vz::registerGameClasses();
        if (prepared) {
            vz::Cutscene::prepareMovie(vz::Cutscene::moviePath("gameIntro"));
            // The sound notice before it stays up for a few seconds at the least.
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        state.ResumeTiming();
        auto cutscene = std::make_shared<vz::Cutscene>();
        rt.stage().addChild(cutscene);
        cutscene->startCutsceneFromURL(vz::Cutscene::moviePath("gameIntro"));
        for (int tick = 0; tick < 150 && !cutscene->movie(); ++tick)
            slowest = std::max(slowest, cutsceneFrame(rt, *cutscene));
        if (!cutscene->movie()) {
            state.SkipWithError("the intro did not start");
            break;
        }
        for (int tick = 0; tick < 5; ++tick)
            slowest = std::max(slowest, cutsceneFrame(rt, *cutscene));
        rt.stage().removeChildren();
    }
    state.counters["slowestTickMs"] = slowest;
}

} // namespace

static void BM_IntroStartCold(benchmark::State& state) {
    playIntro(state, false);
}
BENCHMARK(BM_IntroStartCold)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_IntroStartPrepared(benchmark::State& state) {
    playIntro(state, true);
}
BENCHMARK(BM_IntroStartPrepared)->Unit(benchmark::kMillisecond)->Iterations(3);

// A movie played start to end the first time, as the credits, a victory or the databank play it:
// the slowest tick, from the cutscene's start to its close.
static void BM_MoviePlayedColdSlowestTick(benchmark::State& state) {
    static const std::vector<std::string> movies{"creditsClip", "victoryMel", "introVivi"};
    const std::string& link = movies.at(static_cast<size_t>(state.range(0)));
    state.SetLabel(link);
    pf::Runtime rt;
    double slowest = 0;
    for (auto _ : state) {
        vz::registerGameClasses();
        auto cutscene = std::make_shared<vz::Cutscene>();
        rt.stage().addChild(cutscene);
        bool complete = false;
        cutscene->addEventListener(vz::Cutscene::CUTSCENE_COMPLETE, nullptr,
                                   [&complete](pf::Event&) { complete = true; });
        cutscene->startCutsceneFromURL(vz::Cutscene::moviePath(link));
        for (int tick = 0; tick < 3000 && !complete; ++tick)
            slowest = std::max(slowest, cutsceneFrame(rt, *cutscene));
        if (!complete) {
            state.SkipWithError("the movie did not end");
            break;
        }
        rt.stage().removeChildren();
    }
    state.counters["slowestTickMs"] = slowest;
}
BENCHMARK(BM_MoviePlayedColdSlowestTick)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A movie playing through its face-off, one tick and a render of the stage each round.
static void BM_MovieTickAndRender(benchmark::State& state) {
    pf::Runtime rt;
    vz::registerGameClasses();
    std::shared_ptr<pf::MovieClip> movie;
    rt.runCallback([&] { movie = pf::Library::create<pf::MovieClip>("introViviMovie"); });
    movie->setScale(640.0 / 720);
    rt.stage().addChild(movie);
    auto image = pf::makeImage(640, 960);
    pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
    for (auto _ : state) {
        if (movie->currentFrame() >= 300) movie->gotoAndPlay(150);
        rt.runFrames(1);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        pf::renderTree(cr.get(), rt.stage(), pf::fitDesignArea(640, 960));
        cairo_surface_flush(image.get());
    }
}
BENCHMARK(BM_MovieTickAndRender)->Unit(benchmark::kMillisecond);
