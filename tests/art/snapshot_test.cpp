/*
 * Draws chosen frames of the test clips side by side into one image, saves it as a PNG and probes
 * single pixels of it. The cell list fixes both the picture and the numbers used by the probes, so
 * a cell inserted in the middle shifts the indices checked at the end. Positions inside a cell are
 * measured from the clip's origin.
 */
#include "art/ArtLibrary.hpp"
#include "art/TimelineClip.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "support/harness.hpp"
#include "support/test_clip_art.hpp"

#include <cairo.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace vz::test {
namespace {

constexpr int CELL_W = 260, CELL_H = 300;
constexpr double FOOT_X = 90, FOOT_Y = 270; // where the clip's origin stands in a cell

// One picture of the strip: the class to create and the frame to stop it on.
struct Cell {
    const char* className;
    int frame;
};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The frames of the cells side by side in one image, each on its own backdrop.
Surface renderStrip(const std::vector<Cell>& cells) {
    Surface image(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, CELL_W * int(cells.size()), CELL_H),
        cairo_surface_destroy);
    cairo_t* cr = cairo_create(image.get());
    for (size_t i = 0; i < cells.size(); ++i) {
        cairo_set_source_rgb(cr, i % 2 ? 0.16 : 0.2, 0.2, 0.24);
        cairo_rectangle(cr, double(i * CELL_W), 0, CELL_W, CELL_H);
        cairo_fill(cr);
        auto clip = pf::Library::create<art::TimelineClip>(cells[i].className);
        clip->gotoAndStop(cells[i].frame);
        clip->setPosition(FOOT_X, FOOT_Y);
        // The translation moves the clip into its cell, while its own position places the origin
        // within it.
        pf::renderTree(cr, *clip, pf::Matrix::translation(double(i * CELL_W), 0));
    }
    cairo_destroy(cr);
    // Pending drawing must reach the memory before pixels are read from it directly.
    cairo_surface_flush(image.get());
    return image;
}

// The stride counts bytes, so the row is found before the cast to 32-bit pixels. The mask drops
// alpha.
std::uint32_t pixel(cairo_surface_t* image, int x, int y) {
    auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

class ArtSnapshotTest : public RuntimeFixture {};

// A person looks at build/snapshots/art-test-strip.png; the test checks that the shot's flash is
// drawn at the muzzle on the fire frame only.
TEST_F(ArtSnapshotTest, TestClipStripShowsEachSegment) {
    art::registerAll();
    art::registerTestClipArt();
    const int fire = art::TEST_CLIP_FIRE_FRAME;
    const std::vector<Cell> cells = {
        {"artTestClip", 1},    {"artTestClip", 7},  {"artTestClip", 16},
        {"artTestClip", fire}, {"artTestClip", 27}, {"artTestClip", 44},
        {"artTestClip", 48},   {"artTestClip", 56}, {"artTestClipRed", fire},
    };
    Surface strip = renderStrip(cells);
    std::filesystem::path dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(cairo_surface_write_to_png(strip.get(), (dir / "art-test-strip.png").c_str()),
              CAIRO_STATUS_SUCCESS);

    // Takes the flash's resting place from the timeline, because a new clip stands on frame 1 and
    // has no flash child. For cell 3 the probe's x is 3 * 260 + 90 + flash.x.
    auto flashCore = [&](int cell) {
        auto clip = pf::Library::create<art::TimelineClip>("artTestClip");
        auto flash = clip->art().timeline().parts()[clip->art().timeline().partIndex("flash")];
        return pixel(strip.get(), int(cell * CELL_W + FOOT_X + flash.x), int(FOOT_Y + flash.y));
    };
    EXPECT_EQ(flashCore(3), 0xFFFFFFu);
    // Cell 2 shows frame 16, before the shot; cell 8 is the red variant on the fire frame.
    EXPECT_NE(flashCore(2), 0xFFFFFFu);
    EXPECT_EQ(flashCore(8), 0xFFFFFFu);
}

} // namespace
} // namespace vz::test
