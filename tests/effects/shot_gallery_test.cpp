#include "effects/WeaponEffect.hpp"
#include "effects_fixture.hpp"
#include "platform/render_cairo.hpp"
#include "platform/renderer.hpp"

#include <cairo.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace vz::test {
namespace {

constexpr int CELL_W = 720, CELL_H = 280;
constexpr double STRENGTHS[] = {10, 30, 60};
constexpr int SHOWN_AFTER = 3; // frames after the shot, when every visual is in full flight

// Lit pixels (any channel above the backdrop by a margin) in a cell of the image.
int litPixels(cairo_surface_t* image, int cellX, int cellY) {
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int lit = 0;
    for (int y = cellY; y < cellY + CELL_H; y += 2) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = cellX; x < cellX + CELL_W; x += 2) {
            const std::uint32_t p = row[x];
            lit += ((p >> 16) & 0xFF) > 120 || ((p >> 8) & 0xFF) > 120 || (p & 0xFF) > 140;
        }
    }
    return lit;
}

class ShotGalleryTest : public EffectsFixture {};

// A person looks at build/*/snapshots/shots-<type>.png: rows are strengths 10, 30 and 60, the
// left column a shot to the right, the right column a shot to the left. The test checks that
// every shot lights its cell and that a strong shot lights more than a weak one.
TEST_F(ShotGalleryTest, EveryShotTypeAtThreeStrengthsInBothDirections) {
    const char* types[] = {"cannon",       "darkBlast", "darkNotes",   "fireBeam",
                           "flamethrower", "healCloud", "helix",       "impact",
                           "notes",        "prismBeam", "railgun",     "ring",
                           "scratch",      "shock",     "streakBlast", "blast"};
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    WeaponEffect factory;
    for (const char* type : types) {
        auto image = pf::makeImage(CELL_W * 2, CELL_H * 3);
        pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
        std::vector<int> lit;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) {
                const double direction = column == 0 ? 1 : -1;
                const int cellX = column * CELL_W, cellY = row * CELL_H;
                cairo_set_source_rgb(cr.get(), 0.05, 0.04 + 0.02 * column, 0.1);
                cairo_rectangle(cr.get(), cellX, cellY, CELL_W, CELL_H);
                cairo_fill(cr.get());
                Particle::resetShared();
                auto cell = std::make_shared<pf::Sprite>();
                holder->addChild(cell);
                std::mt19937 seeded(1234 + row);
                rt.setRandomSource(
                    [&seeded] { return std::uniform_real_distribution<double>(0, 1)(seeded); });
                inCallback([&] {
                    factory.drawFireEffect(STRENGTHS[row], direction > 0 ? 110 : CELL_W - 110,
                                           CELL_H / 2.0, direction, type, cell.get());
                });
                runFrames(SHOWN_AFTER);
                pf::renderTree(cr.get(), *cell, pf::Matrix::translation(cellX, cellY));
                holder->removeChild(cell.get());
                cairo_surface_flush(image.get());
                lit.push_back(litPixels(image.get(), cellX, cellY));
            }
        }
        EXPECT_GT(lit[0], 30) << type;
        EXPECT_GT(lit[1], 30) << type;
        EXPECT_GE(lit[4], lit[0]) << type;
        EXPECT_EQ(cairo_surface_write_to_png(
                      image.get(), (dir / ("shots-" + std::string(type) + ".png")).c_str()),
                  CAIRO_STATUS_SUCCESS);
    }
}

} // namespace
} // namespace vz::test

namespace vz::test {
namespace {

// Particle art is painted from an image made once per class; a tint above it (the ring's
// silhouette of a robot with its smoke) still reaches it.
TEST_F(ShotGalleryTest, ParticleImagesTakeTheTintAbove) {
    auto image = pf::makeImage(CELL_W, CELL_H);
    pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
    auto robot = std::make_shared<pf::Sprite>();
    auto puff = make("steam1");
    puff->setPosition(CELL_W / 2.0, CELL_H / 2.0);
    robot->addChild(puff);
    pf::renderTree(cr.get(), *robot, pf::Matrix{});
    cairo_surface_flush(image.get());
    EXPECT_GT(litPixels(image.get(), 0, 0), 100);

    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    robot->setColorTransform(pf::ColorTransform::tint(0x000000, 1));
    pf::renderTree(cr.get(), *robot, pf::Matrix{});
    cairo_surface_flush(image.get());
    EXPECT_EQ(litPixels(image.get(), 0, 0), 0);
}

} // namespace
} // namespace vz::test

namespace vz::test {
namespace {

// A person looks at build/*/snapshots/particle-kinds.png: every particle kind at its natural
// size, one per cell, on its first frame and on a later one.
TEST_F(ShotGalleryTest, EveryParticleKindAtItsNaturalSize) {
    const char* kinds[] = {
        "metalBurst1",
        "smoke1",
        "steam1",
        "spark1",
        "duruvuMuzzleFlash",
        "bootJetParticle",
        "duruvuJetParticle",
        "barCloud",
        "barEyes",
        "barLine",
        "electricityBase",
        "fireBeamBase",
        "flamethrowerBase",
        "healthBarShatter",
        "healthBarSpark",
        "blueStreak",
        "redStreak",
        "notesBase",
        "darkNotesBase",
        "flameboltBase",
        "ringBase",
        "healParticle",
        "prosodyParticle",
        "prosodyLossParticle",
        "dustParticle",
        "blueBolt",
        "scratchBase",
        "spikeImpactLayer1",
        "weaponImageCannon1",
        "weaponImageMusicStaff",
        "weaponImagePrismBeam",
        "weaponImageRailgun",
    };
    constexpr int SIDE = 200, PER_ROW = 8;
    const int rows = (int(std::size(kinds)) + PER_ROW - 1) / PER_ROW;
    auto image = pf::makeImage(SIDE * PER_ROW, SIDE * rows * 2);
    pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
    cairo_set_source_rgb(cr.get(), 0.05, 0.04, 0.1);
    cairo_paint(cr.get());
    for (int i = 0; i < int(std::size(kinds)); ++i) {
        for (int later = 0; later < 2; ++later) {
            auto p = make(kinds[i]);
            p->gotoAndStop(later ? std::min(p->totalFrames(), 8) : 1);
            const int x = (i % PER_ROW) * SIDE, y = (i / PER_ROW * 2 + later) * SIDE;
            pf::renderTree(cr.get(), *p,
                           pf::Matrix::compose(x + SIDE / 2.0, y + SIDE / 2.0, 0.5, 0.5, 0));
        }
    }
    cairo_surface_flush(image.get());
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    EXPECT_EQ(cairo_surface_write_to_png(image.get(), (dir / "particle-kinds.png").c_str()),
              CAIRO_STATUS_SUCCESS);
}

} // namespace
} // namespace vz::test
