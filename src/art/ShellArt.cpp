/*
 * Builds the designs of two clips, the loading screen and the cloud badge, and registers each
 * under its name. A design function sets the length, palette and segments, places drawing
 * functions as parts, then adds keyframes that address those parts by name, so a renamed part
 * needs its keys renamed too. Drawing functions work round their own origin or from the clip's
 * corner, and the part's position moves them into place. The frame constants at the top tie
 * segments, spans and keys together and have to change as a set.
 */
#include "art/ShellArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/ClipDesign.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"

#include <string>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double CENTRE_X = 320;

// Loading screen. Everything stands above y 560, where start-up writes a line when the core data
// cannot be read.
constexpr double EMBLEM_Y = 262;
constexpr double TITLE_Y = 396;
constexpr double STATUS_Y = 500;
// The track ends at y 551 (546 + 5, plus a thin outline), so it keeps above the 560 line.
constexpr double SCAN_Y = 546, SCAN_HALF = 150, SCAN_BAR = 56;
// Keep it even: the sweep turns at SCAN_FRAMES / 2 + 1, frame 31, and integer division of an odd
// length would make the two halves unequal.
constexpr int SCAN_FRAMES = 60;
constexpr std::uint32_t TITLE_COLOR = 0xFFFFFF;
constexpr std::uint32_t STATUS_COLOR = 0xFFCC99;
constexpr const char* GAME_NAME = "VOCABRAZOR";

// Cloud badge: it rests unseen on frames 1 to 3, appears from frame 4, shows the upload running
// from "uploading" to the frame before "success", then the outcome.
constexpr int CLOUD_SAVE_FRAMES = 127;
// Each value is the first frame of its state, and the state before it ends one frame earlier:
// uploading 13 to 41, success 42 to 101, fail 102 to 127.
constexpr int CLOUD_SAVE_UPLOADING = 13;
constexpr int CLOUD_SAVE_SUCCESS = 42;
constexpr int CLOUD_SAVE_FAIL = 102;
constexpr double BADGE_W = 64;
constexpr double ICON_X = 33, ICON_Y = 27;
constexpr std::uint32_t CHECK_GREEN = 0x00FF00;
constexpr std::uint32_t CROSS_RED = 0xFF0000;

Palette loadingPalette() {
    Palette p;
    p.dark = 0x0A0F16;
    p.secondary = 0x182432;
    p.primary = 0x33CCFF;
    p.accent = 0xFFCC99;
    p.light = 0xE6F4FF;
    return p;
}

// Secondary and accent keep the Palette defaults, since no drawing of the badge reads them.
Palette badgePalette() {
    Palette p;
    p.dark = 0x16222E;
    p.primary = 0xB4D8F5;
    p.light = 0xF4FAFF;
    p.glow = 0x1E64B4;
    return p;
}

void drawBackground(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(pf::GradientType::Linear, {p.dark, p.secondary, p.dark}, {1, 1, 1},
                        {0, 120, 255}, pf::Matrix::gradientBox(COVER_W, 960, 90, COVER_X, 0));
    g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
    g.endFill();
    // Faint scan lines over the design area.
    g.beginFill(p.primary, 0.05);
    for (double y = 0; y < 960; y += 24)
        g.drawRect(COVER_X, y, COVER_W, 2);
    g.endFill();
}

// Two rings around a V cut like a blade, its edge marked by a dark groove.
void drawEmblem(pf::Graphics& g, const Palette& p) {
    g.lineStyle(6, p.primary, 0.55);
    g.drawCircle(0, 0, 120);
    g.lineStyle(2, p.primary, 0.8);
    g.drawCircle(0, 0, 98);
    g.lineStyle();
    const pf::Point v[] = {{-66, -58}, {-30, -58}, {0, 24},  {30, -58},
                           {66, -58},  {14, 70},   {-14, 70}};
    // The box matches the V's own bounds, x -66 to 66 and y -58 to 70, so light to accent runs
    // over its full height.
    g.beginGradientFill(pf::GradientType::Linear, {p.light, p.accent}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(132, 128, 90, -66, -58));
    g.moveTo(v[0].x, v[0].y);
    for (const auto& point : v)
        g.lineTo(point.x, point.y);
    g.lineTo(v[0].x, v[0].y);
    g.endFill();
    g.lineStyle(3, p.dark, 0.7);
    g.moveTo(-50, -50);
    g.lineTo(-2, 60);
    g.lineStyle();
}

void drawScanTrack(pf::Graphics& g, const Palette& p) {
    g.lineStyle(1.5, p.primary, 0.45);
    g.beginFill(p.dark);
    // Four units longer than the sweep at each end, so the bar stays inside the track at its
    // turning points.
    g.drawRoundRect(-SCAN_HALF - 4, -5, 2 * SCAN_HALF + 8, 10, 10);
    g.endFill();
    g.lineStyle();
    g.beginFill(p.primary, 0.3);
    g.drawRect(-SCAN_HALF, -1, 2 * SCAN_HALF, 2);
    g.endFill();
}

void drawScanBar(pf::Graphics& g, const Palette& p) {
    // Alpha runs 0, 1, 0 along the bar, which gives it soft ends. It is drawn round x 0, so a
    // key's dx is the offset of its middle.
    g.beginGradientFill(pf::GradientType::Linear, {p.primary, p.light, p.primary}, {0, 1, 0},
                        {0, 128, 255}, pf::Matrix::gradientBox(SCAN_BAR, 6, 0, -SCAN_BAR / 2, -3));
    g.drawRoundRect(-SCAN_BAR / 2, -3, SCAN_BAR, 6, 6);
    g.endFill();
}

// The cloud's lobes are filled one by one (fills are even-odd): a dark silhouette first, a little
// larger, then the light body in one shared gradient so the lobes meet without seams.
struct Lobe {
    double x, y, r;
};
constexpr Lobe LOBES[] = {{19, 24, 11}, {34, 17, 14}, {48, 25, 10}};
constexpr double BASE_X = 7, BASE_Y = 21, BASE_W = 50, BASE_H = 18;

void drawCloud(pf::Graphics& g, const Palette& p) {
    // All dark shapes go down before the first light one. Finishing lobe by lobe would lay a later
    // lobe's dark rim over an earlier light body.
    for (double grow : {2.0, 0.0}) {
        for (const auto& lobe : LOBES) {
            if (grow > 0) {
                g.beginFill(p.dark);
            } else {
                g.beginGradientFill(pf::GradientType::Linear, {p.light, p.primary}, {1, 1},
                                    {40, 255}, pf::Matrix::gradientBox(BADGE_W, 40, 90, 0, 2));
            }
            g.drawCircle(lobe.x, lobe.y, lobe.r + grow);
            g.endFill();
        }
        if (grow > 0) {
            g.beginFill(p.dark);
        } else {
            g.beginGradientFill(pf::GradientType::Linear, {p.light, p.primary}, {1, 1}, {40, 255},
                                pf::Matrix::gradientBox(BADGE_W, 40, 90, 0, 2));
        }
        // The corner size equals the height, 22 in the dark pass and 18 in the light one, so the
        // ends are half circles.
        g.drawRoundRect(BASE_X - grow, BASE_Y - grow, BASE_W + 2 * grow, BASE_H + 2 * grow,
                        BASE_H + 2 * grow);
        g.endFill();
    }
}

void drawArrow(pf::Graphics& g, const Palette& p) {
    g.beginFill(p.glow);
    g.moveTo(0, -10);
    g.lineTo(9, 0);
    g.lineTo(3, 0);
    g.lineTo(3, 9);
    g.lineTo(-3, 9);
    g.lineTo(-3, 0);
    g.lineTo(-9, 0);
    g.lineTo(0, -10);
    g.endFill();
}

// A thick mark over a darker one of the same path, so it reads on the light cloud.
template <class Path>
void strokedMark(pf::Graphics& g, const Palette& p, std::uint32_t color, Path path) {
    // path runs twice, so it must only issue drawing calls and begin with its own moveTo. The
    // widths 8 and 4.5 leave a dark rim of 1.75 on each side.
    g.lineStyle(8, p.dark, 1, pf::CapsStyle::Round, pf::JointStyle::Round);
    path();
    g.lineStyle(4.5, color, 1, pf::CapsStyle::Round, pf::JointStyle::Round);
    path();
    g.lineStyle();
}

void drawCheck(pf::Graphics& g, const Palette& p) {
    strokedMark(g, p, CHECK_GREEN, [&] {
        g.moveTo(-9, 0);
        g.lineTo(-3, 7);
        g.lineTo(10, -8);
    });
}

void drawCross(pf::Graphics& g, const Palette& p) {
    strokedMark(g, p, CROSS_RED, [&] {
        g.moveTo(-7, -7);
        g.lineTo(7, 7);
        g.moveTo(7, -7);
        g.lineTo(-7, 7);
    });
}

// A mark pops in from small, overshooting a little.
void popIn(ClipDesign& design, const std::string& part, int first) {
    // Keys fall at first, first + 6 and first + 10: for the check 42, 48 and 52, for the cross
    // 102, 108 and 112. The part's span has to reach that last key.
    auto small = key(part, first, Ease::EaseOut), over = key(part, first + 6, Ease::EaseInOut),
         settled = key(part, first + 10);
    small.scaleX = small.scaleY = 0.3, small.alpha = 0;
    over.scaleX = over.scaleY = 1.2, over.alpha = 1;
    settled.scaleX = settled.scaleY = 1, settled.alpha = 1;
    design.keyframes.insert(design.keyframes.end(), {small, over, settled});
}

ClipDesign loadingScreenDesign() {
    ClipDesign design;
    design.totalFrames = SCAN_FRAMES;
    design.palette = loadingPalette();
    design.segments = {{1, SCAN_FRAMES, {"scan"}, SegmentEnd::Loop, "scan"}};
    CaptionStyle title{.font = "Audiowide",
                       .size = 64,
                       .color = TITLE_COLOR,
                       .x = 20,
                       .y = TITLE_Y,
                       .width = 600,
                       .height = 84,
                       .halo = true};
    CaptionStyle status{
        .size = 22, .color = STATUS_COLOR, .x = 20, .y = STATUS_Y, .width = 600, .height = 34};
    design.parts = {drawn("background", drawBackground, 0, 0),
                    drawn("emblem", drawEmblem, CENTRE_X, EMBLEM_Y),
                    textPart("title", title, GAME_NAME),
                    textPart("loadingStatus", status),
                    drawn("scanTrack", drawScanTrack, CENTRE_X, SCAN_Y),
                    drawn("scanBar", drawScanBar, CENTRE_X, SCAN_Y)};

    auto left = key("scanBar", 1, Ease::EaseInOut),
         right = key("scanBar", SCAN_FRAMES / 2 + 1, Ease::EaseInOut),
         back = key("scanBar", SCAN_FRAMES);
    // The bar's middle stops half a bar short of the end: 150 - 28 = 122.
    const double travel = SCAN_HALF - SCAN_BAR / 2;
    // The last frame stops one average step short of the start, -122 + 244 / 30 = -113.9, so the
    // loop does not hold the same pose on frame 60 and frame 1.
    left.dx = -travel, right.dx = travel, back.dx = -travel + 2 * travel / (SCAN_FRAMES / 2);
    auto dim = key("emblem", 1, Ease::EaseInOut),
         lit = key("emblem", SCAN_FRAMES / 2 + 1, Ease::EaseInOut),
         dimAgain = key("emblem", SCAN_FRAMES);
    dim.alpha = 0.75, lit.alpha = 1, dimAgain.alpha = 0.76;
    design.keyframes = {left, right, back, dim, lit, dimAgain};
    return design;
}

ClipDesign cloudSaveIndicatorDesign() {
    ClipDesign design;
    design.totalFrames = CLOUD_SAVE_FRAMES;
    design.palette = badgePalette();
    design.segments = {
        {CLOUD_SAVE_UPLOADING, CLOUD_SAVE_SUCCESS - 1, {"uploading"}, SegmentEnd::Next, ""},
        {CLOUD_SAVE_SUCCESS, CLOUD_SAVE_FAIL - 1, {"success"}, SegmentEnd::Next, ""},
        {CLOUD_SAVE_FAIL, CLOUD_SAVE_FRAMES, {"fail"}, SegmentEnd::Next, ""},
    };
    PartDesign arrow = drawn("arrow", drawArrow, ICON_X, ICON_Y);
    // The icons' spans meet without overlapping, arrow 4 to 41, check 42 to 101, cross 102 to 127,
    // so one icon at most is present on a frame.
    arrow.spanFirst = 4;
    arrow.spanLast = CLOUD_SAVE_SUCCESS - 1;
    PartDesign check = drawn("check", drawCheck, ICON_X, ICON_Y);
    check.spanFirst = CLOUD_SAVE_SUCCESS;
    check.spanLast = CLOUD_SAVE_FAIL - 1;
    PartDesign cross = drawn("cross", drawCross, ICON_X, ICON_Y);
    cross.spanFirst = CLOUD_SAVE_FAIL;
    cross.spanLast = CLOUD_SAVE_FRAMES;
    design.parts = {drawn("cloud", drawCloud, 0, 0), arrow, check, cross};

    // Resting unseen, then fading in while the arrow rises into place.
    auto hidden = key("cloud", 3, Ease::EaseOut), shown = key("cloud", CLOUD_SAVE_UPLOADING - 1);
    hidden.alpha = 0, shown.alpha = 1;
    auto arrowIn = key("arrow", 4, Ease::EaseOut), arrowThere = key("arrow", 12);
    arrowIn.alpha = 0, arrowIn.dy = 8, arrowThere.alpha = 1, arrowThere.dy = 0;
    design.keyframes = {hidden, shown, arrowIn, arrowThere};
    // Uploading: the arrow rises and sinks back, pulsing, once per pass.
    const int up = CLOUD_SAVE_UPLOADING, mid = (CLOUD_SAVE_UPLOADING + CLOUD_SAVE_SUCCESS) / 2;
    // mid is (13 + 42) / 2 = 27. The last key repeats the first one's values, so a pass ends in
    // the pose it began with.
    auto low = key("arrow", up, Ease::EaseInOut), high = key("arrow", mid, Ease::EaseInOut),
         lowAgain = key("arrow", CLOUD_SAVE_SUCCESS - 1);
    low.dy = 2, low.alpha = 1, high.dy = -4, high.alpha = 0.55, lowAgain.dy = 2, lowAgain.alpha = 1;
    design.keyframes.insert(design.keyframes.end(), {low, high, lowAgain});
    // Success: the check pops in, holds, and the badge fades away.
    popIn(design, "check", CLOUD_SAVE_SUCCESS);
    // The key at frame 82 holds full alpha until the fade starts; the cloud's key before it is at
    // frame 12.
    auto stay = key("cloud", CLOUD_SAVE_SUCCESS + 40, Ease::EaseInOut),
         fade = key("cloud", CLOUD_SAVE_FAIL - 2);
    stay.alpha = 1, fade.alpha = 0, fade.dy = -6;
    auto checkStay = key("check", CLOUD_SAVE_SUCCESS + 40, Ease::EaseInOut),
         checkFade = key("check", CLOUD_SAVE_FAIL - 2);
    // Same frames and values as the cloud, so mark and badge fade and lift as one by frame 100.
    checkStay.alpha = 1, checkFade.alpha = 0, checkFade.dy = -6;
    design.keyframes.insert(design.keyframes.end(), {stay, fade, checkStay, checkFade});
    // Fail: the cross pops in with a shake of the badge, then both stay.
    popIn(design, "cross", CLOUD_SAVE_FAIL);
    const double shakes[] = {0, 3, -3, 2, -2, 0};
    for (int i = 0; i < 6; ++i) {
        // Keys fall on frames 102 to 112, two apart, ending as the cross settles. Only dx is set,
        // so the values key() gives for alpha and dy must bring the cloud back from alpha 0 and dy
        // -6 at frame 100.
        auto k = key("cloud", CLOUD_SAVE_FAIL + 2 * i);
        k.dx = shakes[i];
        design.keyframes.push_back(k);
    }
    return design;
}

} // namespace

void registerShellArt() {
    defineClip("loadingScreen", loadingScreenDesign);
    defineClip("cloudSaveIndicator", cloudSaveIndicatorDesign);
}

} // namespace vz::art
