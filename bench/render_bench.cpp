#include "platform/movie_clip.hpp"
#include "platform/render_cairo.hpp"
#include "platform/renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"

#include <benchmark/benchmark.h>

namespace pf = vz::platform;

namespace {

// Shapes (solid, gradient and stroked), text fields in both fonts and glowing clips.
void buildScene(pf::Stage& stage, int shapes, int fields, int glows) {
    for (int i = 0; i < shapes; ++i) {
        auto s = std::make_shared<pf::Shape>();
        auto& g = s->graphics();
        double x = (i * 37) % 600, y = (i * 53) % 920;
        switch (i % 3) {
        case 0:
            g.beginFill(0x224466 + i * 97);
            g.drawRoundRect(0, 0, 40, 30, 10);
            break;
        case 1:
            g.beginGradientFill(pf::GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 0.5}, {0, 255},
                                pf::Matrix::gradientBox(40, 40, 45, 0, 0));
            g.drawCircle(20, 20, 20);
            break;
        default:
            g.lineStyle(3, 0xFFFFFF);
            g.moveTo(0, 0);
            g.curveTo(20, -20, 40, 0);
            g.lineTo(40, 30);
            break;
        }
        s->setPosition(x, y);
        s->setRotation(i * 7);
        stage.addChild(s);
    }
    for (int i = 0; i < fields; ++i) {
        auto t = std::make_shared<pf::TextField>();
        pf::TextFormat f;
        f.font = i % 2 ? "Aldrich" : "Audiowide";
        f.size = 18 + i % 10;
        f.color = 0xFFCC99;
        t->setDefaultTextFormat(f);
        t->setWidth(300);
        t->setHeight(40);
        t->setText("Field " + std::to_string(i) + ": SPELL A WORD");
        t->setPosition((i % 2) * 320, i * 24);
        stage.addChild(t);
    }
    for (int i = 0; i < glows; ++i) {
        auto clip = std::make_shared<pf::MovieClip>();
        clip->graphics().beginFill(0x333333);
        clip->graphics().drawCircle(0, 0, 40);
        clip->setFilters({pf::GlowFilter{0x00FFFF, 1, 12, 12, 2, false, false}});
        clip->setPosition(60 + (i % 5) * 120, 300 + (i / 5) * 300);
        stage.addChild(clip);
    }
}

} // namespace

// One frame of the scene of state.range(0..2) shapes, fields and glowing clips, at 640 x 960.
// With state.range(3) set, everything moves by a fraction of a pixel each frame, so that no
// image kept from the frame before can be reused.
static void BM_RenderFrame(benchmark::State& state) {
    pf::Runtime rt;
    auto& stage = rt.stage();
    buildScene(stage, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)));
    bool moving = state.range(3) != 0;
    auto image = pf::makeImage(640, 960);
    pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
    for (auto _ : state) {
        if (moving) {
            for (const auto& child : stage.children())
                child->setX(child->x() + 0.37);
        }
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        pf::renderTree(cr.get(), stage, pf::fitDesignArea(640, 960));
        cairo_surface_flush(image.get());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The busy frame still and moving, then each kind of content alone, moving.
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"shapes", "fields", "glows", "moving"})
    ->Args({300, 40, 10, 0})
    ->Args({300, 40, 10, 1})
    ->Args({300, 0, 0, 1})
    ->Args({0, 40, 0, 1})
    ->Args({0, 0, 10, 1})
    ->Unit(benchmark::kMillisecond);
