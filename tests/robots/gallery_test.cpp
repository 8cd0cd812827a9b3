/*
 * Draws robots and the explosion clip into PNG files for viewing by eye; the checks cover little
 * more than that the files could be written. For the gallery, a probe robot's labels are turned
 * into a list of cells, and each cell is then drawn with a new robot stopped on that cell's frame.
 * The duel and explosion pictures use fixed lists of frames instead. Art has to be registered
 * before a robot or clip is made by name, which the fixture's constructor does.
 */
#include "art/ArtLibrary.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "robots/Mecha.hpp"
#include "robots/RobotRoster.hpp"
#include "support/harness.hpp"

#include <algorithm>
#include <cairo.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vz::test {
namespace {

// Writes build/*/snapshots/robots-<class>.png for a person to look at: every registered robot in
// each of its states (three moments of each segment, a row per state), then its steam style.
constexpr int CELL_W = 230, CELL_H = 290, COLUMNS = 6;
constexpr double SCALE = 0.45; // about the size a phone shows

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// One picture of the grid: the frame to stop on, the style to wear and the text printed over it.
struct Cell {
    std::string caption;
    int frame;
    std::string style;
};

// The frames at which a label's segment starts, runs and ends, up to the next label.
std::vector<Cell> statesOf(const Mecha& robot) {
    // Labels that share a frame become one state under the shortest name; between names of equal
    // length the first one met stays.
    std::vector<std::pair<int, std::string>> starts;
    for (const auto& [label, at] : robot.labels()) {
        const int frame = at;
        auto same = std::find_if(starts.begin(), starts.end(),
                                 [&](const auto& s) { return s.first == frame; });
        if (same == starts.end()) {
            starts.emplace_back(frame, label);
        } else if (label.size() < same->second.size()) {
            same->second = label;
        }
    }
    // Each segment ends just before the next start, so the starts must be in frame order before
    // the ends are worked out.
    std::sort(starts.begin(), starts.end());
    std::vector<Cell> cells;
    for (size_t i = 0; i < starts.size(); ++i) {
        const int first = starts[i].first;
        const int last = i + 1 < starts.size() ? starts[i + 1].first - 1 : robot.totalFrames();
        for (double at : {0.05, 0.35, 0.75}) {
            // Rounds to the nearest frame: a segment from 11 to 20 gives 11, 14 and 18. A segment
            // of one frame gives that frame three times.
            const int frame = first + int((last - first) * at + 0.5);
            cells.push_back({starts[i].second + " " + std::to_string(frame), frame, "basic"});
        }
    }
    // Ten frames into "hero" shows the idle under way rather than its first pose.
    const int hero = robot.labelFrame("hero") + 10;
    for (int frame : {hero, robot.labelFrame("aim"), robot.labelFrame("shootLevel1")})
        cells.push_back({"steam " + std::to_string(frame), frame, "steam"});
    return cells;
}

Surface renderGallery(const std::string& className) {
    auto probe = std::make_shared<Mecha>(className);
    const std::vector<Cell> cells = statesOf(*probe);
    // Rounds up so that a part-filled last row still gets its space: 21 cells make 4 rows.
    const int rows = int(cells.size() + COLUMNS - 1) / COLUMNS;
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, CELL_W * COLUMNS, CELL_H * rows),
                  cairo_surface_destroy);
    cairo_t* cr = cairo_create(image.get());
    for (size_t i = 0; i < cells.size(); ++i) {
        const double x = double(i % COLUMNS) * CELL_W, y = double(i / COLUMNS) * CELL_H;
        // The red value changes from row to row, giving bands that keep neighbouring rows apart.
        cairo_set_source_rgb(cr, (i / COLUMNS) % 2 ? 0.13 : 0.17, 0.19, 0.25);
        cairo_rectangle(cr, x, y, CELL_W, CELL_H);
        cairo_fill(cr);
        // The robot's art without its scripts, so each frame shows as drawn.
        auto robot = std::make_shared<Mecha>(className);
        // Both styles are set alike, so no part is left in the other look.
        robot->setPrimaryStyle(cells[i].style);
        robot->setSecondaryStyle(cells[i].style);
        robot->gotoAndStop(cells[i].frame);
        robot->setScaleX(SCALE);
        robot->setScaleY(SCALE);
        robot->setPosition(-5, 20);
        // The robot's own position is an offset within its cell; the translation adds the cell's
        // corner.
        pf::renderTree(cr, *robot, pf::Matrix::translation(x, y));
        // The weapon point, where the shot leaves.
        const auto* muzzle = robot->chargePoint();
        cairo_set_source_rgba(cr, 1, 0.2, 0.2, 0.9);
        cairo_set_line_width(cr, 2);
        // The circle is drawn outside the robot's tree, so the robot's scale and position are
        // applied by hand. The end angle of 6.3 is just over a full turn, which closes the ring.
        cairo_arc(cr, x + robot->x() + SCALE * muzzle->x(), y + robot->y() + SCALE * muzzle->y(), 5,
                  0, 6.3);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.9, 0.92, 0.95);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 14);
        cairo_move_to(cr, x + 8, y + 18);
        cairo_show_text(cr, cells[i].caption.c_str());
    }
    // The context is released by hand, while the image frees itself through its deleter once the
    // caller drops it.
    cairo_destroy(cr);
    cairo_surface_flush(image.get());
    return image;
}

class RobotGalleryTest : public RuntimeFixture {
protected:
    RobotGalleryTest() { art::registerAll(); }
};

TEST_F(RobotGalleryTest, WritesEveryRobotInEachState) {
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    // Every test here makes the folder itself, so each can run alone and in any order.
    std::filesystem::create_directories(dir);
    for (const auto& role : robotRoster()) {
        SCOPED_TRACE(role.className);
        Surface image = renderGallery(role.className);
        const auto path = dir / ("robots-" + role.className + ".png");
        // Cairo keeps a drawing surface's error in its status, so a canvas that could not be
        // created also fails here.
        ASSERT_EQ(cairo_surface_write_to_png(image.get(), path.c_str()), CAIRO_STATUS_SUCCESS);
    }
}

// Two robots where a battle puts them, aiming at each other, at phone size (640 x 960).
TEST_F(RobotGalleryTest, WritesTwoRobotsFacingOff) {
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960), cairo_surface_destroy);
    cairo_t* cr = cairo_create(image.get());
    cairo_set_source_rgb(cr, 0.12, 0.15, 0.2);
    cairo_paint(cr);
    // The places mirror each other across the 640 width, 40 in from either edge. A negative scaleX
    // turns the second robot round: a point 100 along its art lands at 600 - 62 = 538, against 40
    // + 62 = 102 for the first.
    const struct {
        const char* className;
        double x, scaleX;
        int frame;
    } sides[] = {{"basicMecha", 40, 0.62, 55}, {"viviMecha", 600, -0.62, 61}};
    for (const auto& side : sides) {
        auto robot = std::make_shared<Mecha>(side.className);
        robot->gotoAndStop(side.frame);
        robot->setPosition(side.x, 160);
        robot->setScaleX(side.scaleX);
        robot->setScaleY(0.62);
        // Positions are already in canvas units, so no further offset is needed.
        pf::renderTree(cr, *robot, pf::Matrix{});
    }
    cairo_destroy(cr);
    cairo_surface_flush(image.get());
    const auto path = std::filesystem::path(VZ_BINARY_DIR) / "snapshots" / "robots-duel.png";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(cairo_surface_write_to_png(image.get(), path.c_str()), CAIRO_STATUS_SUCCESS);
}

// The explosion the robots' scripts place, frame by frame.
TEST_F(RobotGalleryTest, WritesTheExplosion) {
    // The picks lie closer together at the start, where steps of 2 or 3 frames separate them, than
    // later on.
    const int frames[] = {1, 3, 5, 8, 12, 18, 26, 34, 44, 49};
    constexpr int SIDE = 200;
    // A single row with one square per frame: ten frames make 2000 by 200.
    Surface image(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SIDE * int(std::size(frames)), SIDE),
        cairo_surface_destroy);
    cairo_t* cr = cairo_create(image.get());
    for (size_t i = 0; i < std::size(frames); ++i) {
        cairo_set_source_rgb(cr, i % 2 ? 0.13 : 0.17, 0.19, 0.25);
        cairo_rectangle(cr, double(i) * SIDE, 0, SIDE, SIDE);
        cairo_fill(cr);
        auto clip = pf::Library::create<pf::MovieClip>("explosion1");
        ASSERT_NE(clip, nullptr);
        clip->gotoAndStop(frames[i]);
        // Puts the clip's origin in the middle of its square, leaving room for the blast on all
        // sides.
        clip->setPosition(SIDE / 2.0, SIDE / 2.0);
        pf::renderTree(cr, *clip, pf::Matrix::translation(double(i) * SIDE, 0));
    }
    cairo_destroy(cr);
    cairo_surface_flush(image.get());
    const auto path = std::filesystem::path(VZ_BINARY_DIR) / "snapshots" / "robots-explosion1.png";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(cairo_surface_write_to_png(image.get(), path.c_str()), CAIRO_STATUS_SUCCESS);
}

} // namespace
} // namespace vz::test
