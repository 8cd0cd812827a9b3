/*
 * Draws battle scenery: six arenas from one shared recipe, a plain backdrop, two edge shades, and
 * a building that can collapse. An arena's row in the table is copied into a palette, and the
 * drawing functions see only palette slots, plus tower counts and heights captured in closures.
 * Sky, towers and ground all meet at one horizon line. Nothing random is used, so a class looks
 * the same each time its art is recorded.
 */
#include "art/BattleArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/ClipDesign.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"

#include <cmath>
#include <tuple>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// As wide as any visible area; the sky and the ground keep their own heights about the horizon.
constexpr double LEFT = COVER_X, TOP = -320, WIDTH = COVER_W, HEIGHT = 1600;
// The skyline's towers keep the width they have over the design area and its margins.
constexpr double SKYLINE_SPAN = 1120;
// The sky takes the 790 units from TOP down to here, and the ground the remaining 810, down to
// 1280. Moving this line moves the towers with it.
constexpr double HORIZON = 470;

// The table fills these fields by position, so a new or reordered field means changing each row.
struct Arena {
    const char* className;
    std::uint32_t skyTop, skyLow, far, near, ground, lamp;
    int towers;    // skyline density
    double towerH; // tallest tower above the horizon
};

// The tower count divides the skyline's span, so it has to stay above zero.
constexpr Arena ARENAS[] = {
    {"viviBackground", 0x0B1630, 0x3A4C7A, 0x1E2A48, 0x121A30, 0x0A0F1E, 0x66DDFF, 9, 300},
    {"foundryBackground", 0x1A0A06, 0x7A3414, 0x3A1A10, 0x22100A, 0x140905, 0xFFAA33, 7, 240},
    {"gardenBackground", 0x0A1F16, 0x3F7A52, 0x1C3A2A, 0x10261A, 0x0A160E, 0xCCFF66, 5, 180},
    {"reactorBackground", 0x08121A, 0x1F5A66, 0x143A44, 0x0C242C, 0x061418, 0x33FFCC, 6, 260},
    {"skyportBackground", 0x1A2A5A, 0x9AB8E6, 0x4A5E8C, 0x2C3A5E, 0x1A2440, 0xFFFFFF, 4, 340},
    {"undercityBackground", 0x0A0810, 0x2E2240, 0x1C1628, 0x120E1A, 0x08060C, 0xFF3399, 11, 220},
};

void drawSky(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(pf::GradientType::Linear, {p.primary, p.secondary}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(WIDTH, HORIZON - TOP, 90, LEFT, TOP));
    // The sky reaches 2 units below the horizon so that no seam shows; the ground is drawn later
    // and covers the overlap.
    g.drawRect(LEFT, TOP, WIDTH, HORIZON - TOP + 2);
    g.endFill();
}

// A skyline of towers whose heights follow a fixed pattern, with lit windows.
void drawSkyline(pf::Graphics& g, std::uint32_t colour, std::uint32_t lamp, int towers,
                 double tallest, double phase) {
    // The step comes from the fixed span and not from WIDTH, so a wider cover adds towers instead
    // of stretching them. With 9 towers the step is about 124 and each tower about 100 wide.
    const double step = SKYLINE_SPAN / towers;
    for (int i = 0; LEFT + i * step < LEFT + WIDTH; ++i) {
        // The height stays between 0.45 and 1 times the tallest. For the first tower with phase
        // 0.4 and tallest 300 the factor is about 0.66, giving about 199.
        const double h = tallest * (0.45 + 0.55 * std::fabs(std::sin(i * 1.7 + phase)));
        const double x = LEFT + i * step + step * 0.1;
        const double w = step * 0.8;
        g.beginFill(colour);
        g.drawRect(x, HORIZON - h, w, h + 2);
        g.endFill();
        g.beginFill(lamp, 0.55);
        // The limits keep whole windows inside the tower: one starts above HORIZON - 12 and is 12
        // high, and its left edge stays more than 10 units from the right wall while it is 8 wide.
        for (double wy = HORIZON - h + 16; wy < HORIZON - 12; wy += 34) {
            for (double wx = x + 8; wx < x + w - 10; wx += 22) {
                // Position and phase decide which windows are lit. At phase 1.3 and height 300, x
                // = 130 gives 87.6, which leaves 0.6, so it is lit; x = 108 gives 79.46, which
                // leaves 1.46, so it stays dark.
                if (std::fmod(wx * 0.37 + wy * 0.11 + phase * 5, 3.0) < 1.2)
                    g.drawRect(wx, wy, 8, 12);
            }
        }
        g.endFill();
    }
}

void drawGround(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(pf::GradientType::Linear, {p.dark, p.secondary}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(WIDTH, TOP + HEIGHT - HORIZON, 90, LEFT, HORIZON));
    g.drawRect(LEFT, HORIZON, WIDTH, TOP + HEIGHT - HORIZON);
    g.endFill();
    g.lineStyle(2, p.glow, 0.35);
    for (int i = 0; i < 9; ++i) {
        // The squared index widens the gaps towards the viewer: the lines lie at 482, 491, 518 and
        // so on to 1058.
        const double y = HORIZON + 12 + i * i * 9.0;
        g.moveTo(LEFT, y);
        g.lineTo(LEFT + WIDTH, y);
    }
    // The lines are 20 apart at the horizon and 170 apart at the bottom, which makes the ground
    // seem to recede.
    for (int i = -8; i <= 8; ++i) {
        g.moveTo(320 + i * 20, HORIZON);
        g.lineTo(320 + i * 170, TOP + HEIGHT);
    }
}

// The palette slots are borrowed: accent holds the far towers' colour and light the near ones'.
// Renaming or reusing a slot here affects the drawings that read it.
ClipDesign arenaDesign(const Arena& arena) {
    ClipDesign design;
    design.palette.primary = arena.skyTop;
    design.palette.secondary = arena.skyLow;
    design.palette.dark = arena.ground;
    design.palette.glow = arena.lamp;
    design.palette.accent = arena.far;
    design.palette.light = arena.near;
    // The closures below outlive this call, so they capture these copies rather than the arena
    // reference.
    const int towers = arena.towers;
    const double tallest = arena.towerH;
    design.parts = {
        drawn("sky", drawSky),
        drawn("farCity",
              [towers, tallest](pf::Graphics& g, const Palette& p) {
                  // The far row has three more towers, so they are narrower, and it keeps the full
                  // height so that it shows above the near row at 0.7. The different phases keep
                  // the two outlines from matching.
                  drawSkyline(g, p.accent, p.glow, towers + 3, tallest, 0.4);
              }),
        drawn("nearCity",
              [towers, tallest](pf::Graphics& g, const Palette& p) {
                  drawSkyline(g, p.light, p.glow, towers, tallest * 0.7, 1.3);
              }),
        drawn("ground", drawGround),
    };
    return design;
}

void drawBackdrop(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(pf::GradientType::Linear, {p.primary, p.dark}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(WIDTH, HEIGHT, 90, LEFT, TOP));
    g.drawRect(LEFT, TOP, WIDTH, HEIGHT);
    g.endFill();
}

// Both colour stops are the same; only the opacity changes. With down set it falls from 0.7 at the
// top to 0 over 120 units, otherwise it rises from 0 to 0.7.
void drawShade(pf::Graphics& g, const Palette& p, double y, bool down) {
    g.beginGradientFill(pf::GradientType::Linear, {p.dark, p.dark},
                        {down ? 0.7 : 0, down ? 0 : 0.7}, {0, 255},
                        pf::Matrix::gradientBox(WIDTH, 120, 90, LEFT, y));
    g.drawRect(LEFT, y, WIDTH, 120);
    g.endFill();
}

ClipDesign layerDesign(Drawing drawing) {
    ClipDesign design;
    design.palette.primary = 0x1A1030;
    design.palette.dark = 0x07060F;
    design.parts = {drawn("art", std::move(drawing))};
    return design;
}

// The ranges follow frame 1 without gaps or overlap, and FALL2_END is also the length of the clip.
constexpr int FALL1_FIRST = 2, FALL1_END = 147, FALL2_FIRST = 148, FALL2_END = 300;

// The origin is at the middle of the foot, so the building tilts around its base when it is
// rotated.
void drawCityBuilding(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(pf::GradientType::Linear, {p.secondary, p.dark}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(90, 320, 0, -45, -320));
    g.drawRect(-45, -320, 90, 320);
    g.endFill();
    g.beginFill(p.glow, 0.6);
    for (double y = -300; y < -20; y += 30) {
        for (double x = -33; x < 35; x += 22)
            g.drawRect(x, y, 10, 14);
    }
    g.endFill();
}

ClipDesign cityBuildingDesign() {
    ClipDesign design;
    design.palette.secondary = 0x2C3A5E;
    design.palette.dark = 0x0E1422;
    design.palette.glow = 0xFFCC66;
    design.parts = {drawn("tower", drawCityBuilding)};
    return design;
}

// Stands on frame 1; each collapse sinks and tilts the building into a cloud of dust.
ClipDesign buildingContainerDesign() {
    ClipDesign design;
    design.totalFrames = FALL2_END;
    // Each segment ends in a stop, so the building stands until a fall is asked for by label, and
    // the first fall does not run on into the second.
    design.segments = {
        {.first = 1, .last = 1, .end = SegmentEnd::Stop},
        {.first = FALL1_FIRST, .last = FALL1_END, .labels = {"fall1"}, .end = SegmentEnd::Stop},
        {.first = FALL2_FIRST, .last = FALL2_END, .labels = {"fall2"}, .end = SegmentEnd::Stop}};
    design.parts = {nested("theBuilding", "cityBuilding")};
    std::vector<Keyframe> keys;
    for (auto [first, last, tilt] :
         {std::tuple{FALL1_FIRST, FALL1_END, 12.0}, std::tuple{FALL2_FIRST, FALL2_END, -18.0}}) {
        auto up = key("theBuilding", first, Ease::EaseInOut), down = key("theBuilding", last);
        // Each fall starts from an upright building, whatever the end of the other left behind.
        // The drop of 330 is a little more than the building's height of 320.
        up.dy = 0, up.rotation = 0, up.alpha = 1;
        down.dy = 330, down.rotation = tilt, down.alpha = 0.2;
        keys.insert(keys.end(), {up, down});
    }
    design.keyframes = keys;
    return design;
}

} // namespace

void registerBattleArt() {
    defineClip("cityBuilding", cityBuildingDesign);
    defineClip("buildingContainer", buildingContainerDesign);
    for (const auto& arena : ARENAS) {
        // The closure keeps its own copy of the row, because the design is described only after
        // this loop has ended.
        defineClip(arena.className, [arena] { return arenaDesign(arena); });
    }
    defineClip("battle_backgroundClip", [] { return layerDesign(drawBackdrop); });
    defineClip("battle_screenShadeTop", [] {
        // The shade needs a position and a direction besides the usual two arguments, so a closure
        // supplies them: this one covers -40 to 80, the bottom one 880 to 1000.
        return layerDesign([](pf::Graphics& g, const Palette& p) { drawShade(g, p, -40, true); });
    });
    defineClip("battle_screenShadeBottom", [] {
        return layerDesign([](pf::Graphics& g, const Palette& p) { drawShade(g, p, 880, false); });
    });
}

} // namespace vz::art
