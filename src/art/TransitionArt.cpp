/*
 * Describes the 25-frame screen cover as data, draws its pieces, and builds captioned panels
 * directly as sprites. transAnimationDesign binds the door and lock drawings to parts that rest at
 * the seam, then moves them with keyframes given as offsets from that shut position.
 * registerTransitionArt hands the design function to defineClip under the clip's name and
 * registers the movie art as well. captionedPanel stands apart from that path and returns a new
 * sprite on each call.
 */
#include "art/TransitionArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/ClipDesign.hpp"
#include "art/Cover.hpp"
#include "art/MovieArt.hpp"
#include "art/PartBuilders.hpp"

#include <algorithm>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Frames 1 to 12 close, 13 holds and 14 to 25 open; the segments below cover them without a gap or
// an overlap.
constexpr int TOTAL_FRAMES = 25;
constexpr int SHUT_FRAME = 12;
constexpr int READY_FRAME = 13;
constexpr int OPEN_FRAME = 14;

constexpr double LEFT = COVER_X, WIDTH = COVER_W;
constexpr double SEAM = 480, DOOR_H = 1700;
constexpr double TRAVEL = 780;

Palette doorPalette() {
    Palette p;
    p.dark = 0x0A0F16;
    p.secondary = 0x1B2633;
    p.primary = 0x2E3E50;
    p.accent = 0xFFCC33;
    p.light = 0x9FB4C8;
    p.glow = 0x33CCFF;
    return p;
}

// A door's plate with its rivet rows and a hazard stripe along the edge that meets the other door.
void drawDoor(pf::Graphics& g, const Palette& p, bool top) {
    // Each door is drawn from its meeting edge at y 0: the top one fills -1700 to 0 and the bottom
    // one 0 to 1700, so both can rest on the same SEAM.
    double y0 = top ? -DOOR_H : 0;
    // The middle stops 220 and 35 mirror each other (255 - 220 = 35), which puts the brightest
    // band near the meeting edge on both doors.
    g.beginGradientFill(pf::GradientType::Linear, {p.dark, p.primary, p.secondary}, {1, 1, 1},
                        {0.0, top ? 220.0 : 35.0, 255.0},
                        pf::Matrix::gradientBox(WIDTH, DOOR_H, 90, LEFT, y0));
    g.drawRect(LEFT, y0, WIDTH, DOOR_H);
    g.endFill();
    double edge = top ? -28 : 0;
    g.beginFill(p.dark);
    g.drawRect(LEFT, edge, WIDTH, 28);
    g.endFill();
    g.beginFill(p.accent);
    // Each stripe is 20 wide and leans 28 to the right over its height of 28; a step of 48 leaves
    // gaps of 28 between them.
    for (double x = LEFT; x < LEFT + WIDTH; x += 48) {
        g.moveTo(x, edge + 28);
        g.lineTo(x + 20, edge + 28);
        g.lineTo(x + 48, edge);
        g.lineTo(x + 28, edge);
        g.lineTo(x, edge + 28);
    }
    g.endFill();
    g.lineStyle(2, p.light, 0.25);
    for (double row : {90.0, 300.0}) {
        double y = top ? -row : row;
        g.moveTo(LEFT, y);
        g.lineTo(LEFT + WIDTH, y);
    }
    // Ends the line style so that the rivets are filled without an outline.
    g.lineStyle();
    g.beginFill(p.light, 0.35);
    for (double x = 20; x < 640; x += 60) {
        g.drawCircle(x, top ? -110 : 110, 4);
        g.drawCircle(x, top ? -280 : 280, 4);
    }
    g.endFill();
}

void drawTopDoor(pf::Graphics& g, const Palette& p) {
    drawDoor(g, p, true);
}
void drawBottomDoor(pf::Graphics& g, const Palette& p) {
    drawDoor(g, p, false);
}

// The lock ring over the seam, lit while the doors are shut.
void drawLock(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(pf::GradientType::Radial, {p.secondary, p.dark}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(200, 200, 0, -100, -100));
    g.drawCircle(0, 0, 100);
    g.endFill();
    g.lineStyle(8, p.glow, 0.9);
    g.drawCircle(0, 0, 82);
    g.lineStyle(3, p.accent);
    g.drawCircle(0, 0, 100);
    g.lineStyle();
    g.beginFill(p.glow);
    g.moveTo(-44, -38);
    g.lineTo(-20, -38);
    g.lineTo(0, 16);
    g.lineTo(20, -38);
    g.lineTo(44, -38);
    g.lineTo(10, 46);
    g.lineTo(-10, 46);
    g.lineTo(-44, -38);
    g.endFill();
}

ClipDesign transAnimationDesign() {
    ClipDesign design;
    design.totalFrames = TOTAL_FRAMES;
    design.palette = doorPalette();
    design.segments = {{1, SHUT_FRAME, {}, SegmentEnd::Next, ""},
                       {READY_FRAME, READY_FRAME, {"readyState"}, SegmentEnd::Next, ""},
                       {OPEN_FRAME, TOTAL_FRAMES, {"loadComplete"}, SegmentEnd::Stop, ""}};
    // Parts are added in this order, so the lock lies above both doors.
    design.parts = {{.name = "topDoor", .drawing = drawTopDoor, .y = SEAM},
                    {.name = "bottomDoor", .drawing = drawBottomDoor, .y = SEAM},
                    {.name = "lock", .drawing = drawLock, .x = 320, .y = SEAM}};

    // Closing: the doors slam in, gathering speed; the lock appears as they meet.
    auto topOpen = key("topDoor", 1, Ease::EaseInOut), topShut = key("topDoor", 11);
    auto botOpen = key("bottomDoor", 1, Ease::EaseInOut), botShut = key("bottomDoor", 11);
    // With the rest position at 480, the top door's edge starts at -300 and the bottom door's at
    // 1260, leaving 1560 open between them.
    topOpen.dy = -TRAVEL, topShut.dy = 0, botOpen.dy = TRAVEL, botShut.dy = 0;
    auto lockHidden = key("lock", 8, Ease::EaseOut), lockShown = key("lock", SHUT_FRAME);
    lockHidden.alpha = 0, lockHidden.scaleX = lockHidden.scaleY = 0.4;
    lockShown.alpha = 1, lockShown.scaleX = lockShown.scaleY = 1;
    // Alpha is 0 at frames 1 and 8, so the lock stays unseen until 8, then fades in and grows to
    // full size at 12, one frame after the doors meet.
    auto lockStart = key("lock", 1);
    lockStart.alpha = 0;
    design.keyframes = {topOpen, topShut, botOpen, botShut, lockStart, lockHidden, lockShown};

    // Opening: the lock turns away, then the doors part.
    auto lockTurn = key("lock", OPEN_FRAME, Ease::EaseInOut), lockGone = key("lock", 18);
    lockTurn.alpha = 1, lockTurn.rotation = 0, lockGone.alpha = 0, lockGone.rotation = 90;
    lockGone.scaleX = lockGone.scaleY = 0.6;
    auto topHold = key("topDoor", 16, Ease::EaseInOut), topGone = key("topDoor", TOTAL_FRAMES);
    auto botHold = key("bottomDoor", 16, Ease::EaseInOut),
         botGone = key("bottomDoor", TOTAL_FRAMES);
    // A dy of 0 at frame 16 repeats the value of frame 11 and keeps the doors still in between.
    // They start to part while the lock is still fading, which ends at 18.
    topHold.dy = 0, topGone.dy = -TRAVEL, botHold.dy = 0, botGone.dy = TRAVEL;
    design.keyframes.insert(design.keyframes.end(),
                            {lockTurn, lockGone, topHold, topGone, botHold, botGone});
    return design;
}

} // namespace

void registerTransitionArt() {
    defineClip("transAnimation", transAnimationDesign);
    registerMovieArt();
}

std::shared_ptr<pf::Sprite> captionedPanel(const std::string& name, const std::string& title,
                                           const std::string& subtitle, std::uint32_t colour,
                                           double width, double height) {
    auto panel = std::make_shared<pf::Sprite>();
    panel->setName(name);
    auto& g = panel->graphics();
    g.lineStyle(3, colour);
    g.beginFill(colour, 0.18);
    g.drawRoundRect(0, 0, width, height, 18);
    g.endFill();
    // The title takes 0.38 of the height, capped at 34: a height of 90 gives 34.2 and so 34, a
    // height of 60 gives 22.8.
    double titleSize = std::min(34.0, height * 0.38);
    // Without a subtitle the title is centred: at height 90 its box is 44.2 high and starts at
    // 22.9. With one it runs from 8 to 52.2, just above the subtitle's start at 54.
    auto titleField = captionField({.font = "Audiowide",
                                    .size = titleSize,
                                    .color = colour,
                                    .y = subtitle.empty() ? (height - titleSize * 1.3) / 2 : 8,
                                    .width = width,
                                    .height = titleSize * 1.3});
    titleField->setName("titleText");
    titleField->setText(title);
    panel->addChild(titleField);
    if (!subtitle.empty()) {
        auto sub = captionField({.size = 18, .y = height - 36, .width = width, .height = 28});
        sub->setName("subtitleText");
        sub->setText(subtitle);
        panel->addChild(sub);
    }
    return panel;
}

} // namespace vz::art
