/*
 * Builds the clip designs for a looping backdrop of light, two pulsing portrait markers and a lock
 * overlay, and registers each under a clip name. Draw functions record shapes around a local
 * origin; design functions place them as named parts and add keyframes for sway, turn and pulse.
 * Both markers come from one design and differ only in tab text and primary colour. Each loop is
 * keyed so that its last frame leads back into its first without a jump.
 */
#include "art/ChampionSelectArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// The portraits are character icons of 100 x 100 units; the markers and the lock fit them.
constexpr double ICON = 100;
constexpr int PULSE_FRAMES = 36;

// The wash's sky spans the cover area, so that wide screens see no edge of it.
constexpr double WASH_X = COVER_X, WASH_Y = -120, WASH_W = COVER_W;
constexpr std::uint32_t WASH_SKY = 0xBFEFFF, WASH_FLOOR = 0xFFFFFF;
constexpr std::uint32_t BEAM = 0x33CCFF, GRID = 0x0099CC;
constexpr int WASH_FRAMES = 90;
// Down past the bottom of the tallest screens, so that no beam shows its end.
constexpr double BEAM_LENGTH = 1400;

void drawWashSky(pf::Graphics& g, const Palette&) {
    // The box starts at y -120 and is 700 high, so the fill has faded out fully at y 580 and
    // leaves no lower edge.
    g.beginGradientFill(pf::GradientType::Linear, {WASH_SKY, WASH_FLOOR, WASH_FLOOR}, {1, 0.6, 0},
                        {0, 150, 255}, pf::Matrix::gradientBox(WASH_W, 700, 90, WASH_X, WASH_Y));
    g.drawRect(WASH_X, WASH_Y, WASH_W, 700);
    g.endFill();
    // A floor grid in perspective under the title, where the robot stands.
    g.lineStyle(1, GRID, 0.18);
    // Seventeen lines fan out from x 320: 24 units apart at y 210 and 110 apart at y 620, which
    // gives the floor its depth.
    for (int i = -8; i <= 8; ++i) {
        g.moveTo(320 + i * 24, 210);
        g.lineTo(320 + i * 110, 620);
    }
    // The gaps grow towards the viewer, 32, 48, 70, 100, then 140 units, to match the fan.
    for (double y : {230.0, 262.0, 310.0, 380.0, 480.0, 620.0}) {
        g.moveTo(WASH_X, y);
        g.lineTo(WASH_X + WASH_W, y);
    }
}

// A soft shaft of light from the top; three of them sway across the wash.
void drawBeam(pf::Graphics& g, const Palette&) {
    g.beginGradientFill(pf::GradientType::Linear, {BEAM, BEAM, BEAM}, {0, 0.22, 0}, {0, 128, 255},
                        pf::Matrix::gradientBox(200, BEAM_LENGTH, 0, -100, 0));
    // The shaft is centred on x 0 and starts at y 0, so a rotation swings it from its top.
    g.moveTo(-30, 0);
    g.lineTo(30, 0);
    g.lineTo(100, BEAM_LENGTH);
    g.lineTo(-100, BEAM_LENGTH);
    g.lineTo(-30, 0);
    g.endFill();
}

// The Rudodaroda emblem, faint, where the title animation will stand.
void drawWashEmblem(pf::Graphics& g, const Palette&) {
    g.lineStyle(6, BEAM, 0.35);
    g.drawCircle(0, 0, 70);
    g.lineStyle(3, BEAM, 0.25);
    g.drawCircle(0, 0, 52);
    g.lineStyle();
    g.beginFill(BEAM, 0.2);
    for (int i = 0; i < 3; ++i) {
        // Subtracting a quarter turn points the first blade up; the blades then stand at -90, 30
        // and 150 degrees.
        const double a = 2 * std::numbers::pi * i / 3 - std::numbers::pi / 2;
        g.moveTo(0, 0);
        g.lineTo(60 * std::cos(a - 0.35), 60 * std::sin(a - 0.35));
        g.lineTo(60 * std::cos(a + 0.35), 60 * std::sin(a + 0.35));
        g.lineTo(0, 0);
    }
    g.endFill();
}

ClipDesign lightWashDesign() {
    ClipDesign c;
    c.totalFrames = WASH_FRAMES;
    c.segments = {{1, WASH_FRAMES, {"wash"}, SegmentEnd::Loop, "wash"}};
    c.parts = {drawn("sky", drawWashSky), drawn("beamLeft", drawBeam, 120, -120),
               drawn("beamMid", drawBeam, 330, -120), drawn("beamRight", drawBeam, 540, -120),
               drawn("emblem", drawWashEmblem, 320, 120)};
    const struct {
        const char* part;
        double swing;
    } beams[] = {{"beamLeft", 4}, {"beamMid", -3}, {"beamRight", 5}};
    for (const auto& b : beams) {
        // Frames 1, 45 and 90: the pose is the same at both ends, so the loop closes smoothly.
        for (int f : {1, WASH_FRAMES / 2, WASH_FRAMES}) {
            Keyframe k = key(b.part, f, Ease::EaseInOut);
            k.rotation = f == WASH_FRAMES / 2 ? b.swing : 0;
            k.alpha = f == WASH_FRAMES / 2 ? 0.6 : 1;
            c.keyframes.push_back(k);
        }
    }
    for (int f : {1, WASH_FRAMES}) {
        Keyframe k = key("emblem", f);
        // The emblem looks the same after a third of a turn, so 120 degrees make a full cycle.
        // Frame 90 stops one step short, at about 118.67, and the return to frame 1 supplies the
        // last 1.33 degrees.
        k.rotation = f == 1 ? 0 : 360.0 * (WASH_FRAMES - 1) / WASH_FRAMES / 3;
        c.keyframes.push_back(k);
    }
    return c;
}

// Corner brackets just outside the portrait, in the palette's primary colour, over a glow.
void drawBrackets(pf::Graphics& g, const Palette& p) {
    constexpr double out = 6, arm = 28;
    g.lineStyle(10, p.primary, 0.25, pf::CapsStyle::Round);
    g.drawRoundRect(-out, -out, ICON + 2 * out, ICON + 2 * out, 14);
    g.lineStyle(5, p.primary, 1, pf::CapsStyle::Square);
    const double lo = -out, hi = ICON + out;
    // Each row is a corner and the directions in which its arms run inwards: from (106, -6) with
    // -1 and 1, to (78, -6) and (106, 22).
    for (auto [cx, cy, sx, sy] : {std::array{lo, lo, 1.0, 1.0},
                                  {hi, lo, -1.0, 1.0},
                                  {lo, hi, 1.0, -1.0},
                                  {hi, hi, -1.0, -1.0}}) {
        g.moveTo(cx, cy + sy * arm);
        g.lineTo(cx, cy);
        g.lineTo(cx + sx * arm, cy);
    }
}

// A small tab above the portrait naming the side.
void drawTab(pf::Graphics& g, const Palette& p) {
    g.beginFill(p.primary);
    // Placed at y -22, this 16-unit-high tab ends at y -6, right on the brackets' top line.
    g.moveTo(-22, 0);
    g.lineTo(22, 0);
    g.lineTo(16, 16);
    g.lineTo(-16, 16);
    g.lineTo(-22, 0);
    g.endFill();
}

ClipDesign selectedIconDesign(const char* tabText) {
    ClipDesign c;
    c.totalFrames = PULSE_FRAMES;
    c.segments = {{1, PULSE_FRAMES, {"pulse"}, SegmentEnd::Loop, "pulse"}};
    c.parts = {drawn("brackets", drawBrackets), drawn("tab", drawTab, ICON / 2, -22),
               textPart("tabText",
                        caption("Audiowide", 11, 0x000000, pf::TextFormatAlign::Center,
                                ICON / 2 - 22, -23, 44, 16),
                        tabText)};
    // Dims to 0.55 at frame 18 and is back at full alpha on 36; the tab and its text have no
    // keyframes and stay steady.
    for (int f : {1, PULSE_FRAMES / 2, PULSE_FRAMES}) {
        Keyframe k = key("brackets", f, Ease::EaseInOut);
        k.alpha = f == PULSE_FRAMES / 2 ? 0.55 : 1;
        c.keyframes.push_back(k);
    }
    return c;
}

// A dark shade over the portrait with a padlock in its middle.
void drawLockShade(pf::Graphics& g, const Palette&) {
    g.beginFill(0x000000, 0.4);
    g.drawRect(0, 0, ICON, ICON);
    g.endFill();
    g.lineStyle(2, 0xFF3333, 0.8);
    g.drawRect(1, 1, ICON - 2, ICON - 2);
}

void drawPadlock(pf::Graphics& g, const Palette&) {
    constexpr std::uint32_t steel = 0xE6EEF4, edge = 0x1C2228, red = 0xFF3333;
    // The shackle goes first, since the body, starting at y -2, has to cover its ends at y 0.
    g.lineStyle(7, steel, 1, pf::CapsStyle::Round);
    g.moveTo(-13, 0);
    g.lineTo(-13, -10);
    g.curveTo(-13, -26, 0, -26);
    g.curveTo(13, -26, 13, -10);
    g.lineTo(13, 0);
    g.lineStyle(2, edge);
    g.beginGradientFill(pf::GradientType::Linear, {0xFF6666, red}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(40, 30, 90, -20, -2));
    g.drawRoundRect(-20, -2, 40, 30, 8);
    g.endFill();
    g.lineStyle();
    g.beginFill(edge);
    g.drawCircle(0, 9, 4);
    g.moveTo(-2, 10);
    g.lineTo(2, 10);
    g.lineTo(3, 20);
    g.lineTo(-3, 20);
    g.lineTo(-2, 10);
    g.endFill();
}

ClipDesign iconLockDesign() {
    ClipDesign c;
    c.parts = {drawn("shade", drawLockShade),
               drawn("padlock", drawPadlock, ICON * 0.72, ICON * 0.7, 0.7)};
    return c;
}

} // namespace

void registerChampionSelectArt() {
    defineClip("rudodarodaLightWash", lightWashDesign);
    defineClip("playerSelectedIcon", [] {
        // The palette can be set after the parts are built, because the draw functions read it
        // only when the drawings are recorded.
        ClipDesign c = selectedIconDesign("YOU");
        c.palette.primary = 0x00CC66;
        return c;
    });
    defineClip("opponentSelectedIcon", [] {
        ClipDesign c = selectedIconDesign("FOE");
        c.palette.primary = 0xFF3366;
        return c;
    });
    defineClip("characterIconLock", iconLockDesign);
}

} // namespace vz::art
