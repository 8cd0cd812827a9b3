/*
 * Builds the help card and the smaller clips it is put together from. The badge, the icon and the
 * pointer are designs of their own, which the card nests by class name, so the names in
 * registerHelpArt and in cardDesign must match. The card and the badge each run a looping
 * "breathe" segment up to the same last frame, but the visible pulse comes from the badge's prompt
 * alone.
 */
#include "art/HelpArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/PartBuilders.hpp"

#include <string>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// The card plays its first frame once, then breathes over frames 2 to 60.
constexpr int LAST_FRAME = 60, PULSE_PEAK = 31;
constexpr std::uint32_t BOX = 0x00008A, FRAME = 0x4A6AFC, LINE = 0x8CA4FF;
constexpr std::uint32_t TITLE_YELLOW = 0xFFE066;
constexpr double ICON_SIZE = 56;

// A key that changes nothing but the part's alpha, eased at both ends so that the pulse has no
// sharp turns.
Keyframe alphaAt(std::string part, int at, double alpha) {
    Keyframe k;
    k.part = std::move(part);
    k.at = at;
    k.alpha = alpha;
    k.ease = Ease::EaseInOut;
    return k;
}

// The badge: a plate the code redraws, and the prompt above it, which stays and breathes while
// the card waits for a tap.
ClipDesign badgeDesign() {
    // The field runs from 12 to 170, inside the plate's 6 to 176, which leaves the prompt six
    // units of room on either side.
    const CaptionStyle prompt{.font = "Audiowide",
                              .size = 13,
                              .color = 0xFFFFFF,
                              .x = 12,
                              .y = -1,
                              .width = 158,
                              .height = 26};
    ClipDesign design;
    design.totalFrames = LAST_FRAME;
    // Unlike the card, the badge has no separate first frame: the whole clip is one segment that
    // loops back to itself.
    design.segments = {SegmentDesign{1, LAST_FRAME, {"breathe"}, SegmentEnd::Loop, "breathe"}};
    design.parts = {drawn("plate",
                          [](pf::Graphics& g, const Palette&) {
                              g.lineStyle(2, LINE);
                              g.beginFill(FRAME);
                              g.drawRect(6, -8, 170, 40);
                              g.endFill();
                          }),
                    textPart("prompt", prompt, "TAP TO CONTINUE")};
    // Alpha goes from 1 to 0.55 at the middle and back to 1. The first and last values must be
    // equal, or the prompt would jump each time the loop starts again.
    design.keyframes = {alphaAt("prompt", 1, 1), alphaAt("prompt", PULSE_PEAK, 0.55),
                        alphaAt("prompt", LAST_FRAME, 1)};
    return design;
}

// A round help badge with a question mark.
ClipDesign dexieDesign() {
    ClipDesign design;
    design.parts = {drawn("disc",
                          [](pf::Graphics& g, const Palette&) {
                              // The centre lies at (r, r) instead of the origin, so the disc fills
                              // the box from 0 to 56, the same box that the gradient and the
                              // mark's field width use.
                              const double r = ICON_SIZE / 2;
                              g.lineStyle(3, LINE);
                              g.beginGradientFill(
                                  pf::GradientType::Radial, {0x6F8BFF, BOX}, {1, 1}, {0, 255},
                                  pf::Matrix::gradientBox(ICON_SIZE, ICON_SIZE, 0, 0, 0));
                              g.drawCircle(r, r, r);
                              g.endFill();
                              g.lineStyle();
                          }),
                    textPart("mark",
                             CaptionStyle{.font = "Audiowide",
                                          .size = 34,
                                          .color = TITLE_YELLOW,
                                          .x = 0,
                                          .y = 6,
                                          .width = ICON_SIZE,
                                          .height = 44},
                             "?")};
    return design;
}

// The tip of the triangle is the clip's origin and its base lies 40 units above, so placing the
// clip places the point, and turning it swings the body around the tip.
ClipDesign calloutDesign() {
    ClipDesign design;
    design.parts = {drawn("pointer", [](pf::Graphics& g, const Palette&) {
        g.lineStyle(2, LINE);
        g.beginFill(FRAME);
        g.moveTo(0, 0);
        g.lineTo(30, -40);
        g.lineTo(50, -40);
        g.lineTo(0, 0);
        g.endFill();
    })};
    return design;
}

// The text is 388 wide at x = 6, which leaves the same margin of six units on both sides of the
// 400 wide box.
ClipDesign cardDesign() {
    CaptionStyle text;
    text.font = "Aldrich";
    text.size = 16;
    text.color = 0xFFFFFF;
    text.align = pf::TextFormatAlign::Left;
    text.x = 6;
    text.y = 6;
    text.width = 388;
    text.height = 100;
    ClipDesign design;
    design.totalFrames = LAST_FRAME;
    // Frame 1 is a segment of its own that passes on to the next; the loop returns to frame 2, so
    // the first frame is not played again.
    design.segments = {SegmentDesign{1, 1, {}, SegmentEnd::Next, {}},
                       SegmentDesign{2, LAST_FRAME, {"breathe"}, SegmentEnd::Loop, "breathe"}};
    // The parts are listed from back to front: the overlay lies under the box, and the text over
    // it. The badge at (220, 110) puts its plate from 102 to 142, across the card's lower edge at
    // 120, and the icon's offset of half its size centres it on the upper right corner.
    design.parts = {
        nested("clickOverlay", "blackMask"),
        drawn("bg",
              [](pf::Graphics& g, const Palette&) {
                  g.lineStyle(2, LINE);
                  g.beginFill(BOX);
                  g.drawRect(0, 0, 400, 120);
                  g.endFill();
              }),
        nested("callout", "helpCallout", 40, 0),
        textPart("helpText", text, {}, true),
        nested("clickToContinue", "helpClickBadge", 220, 110),
        nested("dexieIcon", "helpDexieIcon", 400 - ICON_SIZE / 2, -ICON_SIZE / 2),
        nested("disableTutorial", "helpDisableTutorial", 520, 2),
    };
    return design;
}

} // namespace

// The nested clips are defined before the card that names them.
void registerHelpArt() {
    defineClip("helpClickBadge", badgeDesign);
    defineClip("helpDexieIcon", dexieDesign);
    defineClip("helpCallout", calloutDesign);
    defineClip("HelpEntry", cardDesign);
}

} // namespace vz::art
