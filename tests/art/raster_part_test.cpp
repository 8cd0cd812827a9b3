#include "art/RasterPart.hpp"
#include "platform/render_cairo.hpp"
#include "platform/renderer.hpp"
#include "platform/sprite.hpp"
#include "support/harness.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vz::test {
namespace {

// Four dots in the corners of a wide empty box and a bar from its left edge past the middle,
// so that a mirror shows: most of the image's cells hold no ink.
void sparseDrawing(pf::Graphics& g, const art::Palette&) {
    for (auto [x, y] : {std::pair{-90, -90}, {90, -90}, {-90, 90}, {90, 90}}) {
        g.beginFill(0xFFCC33);
        g.drawCircle(x, y, 9);
        g.endFill();
    }
    g.beginFill(0x33CCFF);
    g.drawRect(-100, -3, 150, 6);
    g.endFill();
}

std::vector<std::uint32_t> pixels(const pf::Stage& stage) {
    auto image = pf::makeImage(640, 960);
    {
        pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        pf::renderTree(cr.get(), stage, pf::fitDesignArea(640, 960));
    }
    cairo_surface_flush(image.get());
    const auto* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 960; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        out.insert(out.end(), row, row + 640);
    }
    return out;
}

int channelGap(std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int shift : {16, 8, 0})
        gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return gap;
}

struct Pose {
    double rotation, scaleX, scaleY, alpha;
};

// A rastered part, posed as particles are, shows every bit of its ink where the vector drawing
// would, and nothing elsewhere.
void expectInkAsDrawn(pf::Stage& stage, const art::PartDesign& design, const art::Drawing& drawing,
                      std::initializer_list<Pose> poses) {
    for (const auto& pose : poses) {
        auto holder = std::make_shared<pf::Sprite>();
        holder->setPosition(320.3, 480.6);
        holder->setRotation(pose.rotation);
        holder->setScaleX(pose.scaleX);
        holder->setScaleY(pose.scaleY);
        holder->setAlpha(pose.alpha);
        holder->addChild(design.make());
        stage.addChild(holder);
        const auto raster = pixels(stage);

        holder->removeChildAt(0);
        auto vector = std::make_shared<pf::Shape>();
        drawing(vector->graphics(), art::Palette{});
        holder->addChild(vector);
        const auto drawn = pixels(stage);
        stage.removeChild(holder.get());

        int inked = 0, wrong = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            inked += (drawn[i] & 0xFFFFFF) != 0;
            wrong += channelGap(raster[i], drawn[i]) > 64;
        }
        EXPECT_GT(inked, 1000) << "at rotation " << pose.rotation << ", scale " << pose.scaleX;
        EXPECT_LT(wrong, inked / 50)
            << "at rotation " << pose.rotation << ", scale " << pose.scaleX;
    }
}

using RasterPartTest = RuntimeFixture;

TEST_F(RasterPartTest, ShowsAllItsInkTurnedScaledAndMirrored) {
    expectInkAsDrawn(stage(), art::rastered("look", sparseDrawing), sparseDrawing,
                     {{0, 1, 1, 1},
                      {30, 1.3, 1.3, 0.8},
                      {-100, 1.1, 1.1, 1},
                      {45, 2.1, 2.1, 0.5},
                      {0, -1.2, 1.2, 1},
                      {180, 1.4, 1.4, 0.7},
                      {0, -1.1, -1.1, 1}});
}

// A round drawing painted unturned stays where it stands, mirrored too; stretched on one axis
// and turned, it keeps the turn that shows.
TEST_F(RasterPartTest, RoundPartShowsAsDrawnWhateverItsTurn) {
    const art::Drawing round = [](pf::Graphics& g, const art::Palette&) {
        g.beginGradientFill(pf::GradientType::Radial, {0xFFFFFF, 0x3366FF}, {1, 0.8}, {0, 255},
                            pf::Matrix::gradientBox(120, 120, 0, -60, -60));
        g.drawCircle(0, 0, 60);
        g.endFill();
    };
    expectInkAsDrawn(stage(), art::roundRastered("look", round), round,
                     {{0, 1, 1, 1},
                      {37, 1.3, 1.3, 0.8},
                      {-100, 0.6, 0.6, 1},
                      {20, -1.2, 1.2, 0.6},
                      {180, 1.4, 1.4, 0.7},
                      {90, 2.2, 0.7, 1}});
}

} // namespace
} // namespace vz::test
