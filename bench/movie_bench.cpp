// The cutscene movies: compiling the longest movie's timeline on its first play, and one tick
// plus render of the busiest movie frames (a face-off with both robots, captions and a shot).

#include "art/ArtLibrary.hpp"
#include "art/MovieArt.hpp"
#include "platform/library.hpp"
#include "platform/movie_clip.hpp"
#include "platform/render_cairo.hpp"
#include "platform/renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "shell/GameClasses.hpp"

#include <benchmark/benchmark.h>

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
