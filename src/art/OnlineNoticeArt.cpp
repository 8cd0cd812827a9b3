/*
 * Builds two notices, each a rimmed plate with a title and a hint, and registers them by clip
 * name. The plate and caption helpers share one centre line, so a builder mainly chooses sizes,
 * colours and a top edge from which the rest is measured. The turn notice stands still, while the
 * match alert has a labelled run of frames in which its plate pulses.
 */
#include "art/OnlineNoticeArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/ClipDesign.hpp"
#include "art/PartBuilders.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double CENTRE_X = 320;
// Frame 1 is the alert's resting state, so the flash starts at 2; FLASH_LAST is also the clip's
// length.
constexpr int FLASH_FIRST = 2, FLASH_LAST = 31;

// A dark plate with a coloured rim, centred on x 0.
Drawing plate(double width, double height, std::uint32_t rim) {
    // The sizes and rim are captured by value because the drawing runs after plate has returned.
    // Its origin is the middle of the top edge, so callers place it at the centre line and their
    // top.
    return [width, height, rim](pf::Graphics& g, const Palette&) {
        g.lineStyle(3, rim, 0.9);
        g.beginGradientFill(pf::GradientType::Linear, {0x1C2430, 0x07090D}, {0.92, 0.92}, {0, 255},
                            pf::Matrix::gradientBox(width, height, 90, -width / 2, 0));
        g.drawRoundRect(-width / 2, 0, width, height, 24, 24);
        g.endFill();
    };
}

CaptionStyle centred(const char* font, double size, std::uint32_t colour, double y, double height) {
    // The text box runs from x 60 to 580, evenly about the centre line at 320.
    return CaptionStyle{.font = font,
                        .size = size,
                        .color = colour,
                        .x = CENTRE_X - 260,
                        .y = y,
                        .width = 520,
                        .height = height,
                        .halo = true};
}

ClipDesign enemyTurnDesign() {
    ClipDesign design;
    // Moving this shifts the whole notice. The plate covers y 600 to 724, with the title box at
    // 622 to 662 and the hint box at 670 to 698.
    const double top = 600;
    design.parts = {
        drawn("plate", plate(540, 124, 0xFFCC99), CENTRE_X, top),
        textPart("titleText", centred("Audiowide", 28, 0xFFCC99, top + 22, 40), "OPPONENT'S TURN"),
        textPart("hintText", centred("Aldrich", 17, 0x999999, top + 70, 28),
                 "Waiting for their move. Tap to return to the menu."),
    };
    return design;
}

ClipDesign alertDesign() {
    ClipDesign design;
    design.totalFrames = FLASH_LAST;
    // The clip rests on frame 1 until the flashNotifier label is played; that run then stops on
    // its last frame instead of looping.
    design.segments = {{1, 1, {}, SegmentEnd::Stop, ""},
                       {FLASH_FIRST, FLASH_LAST, {"flashNotifier"}, SegmentEnd::Stop, ""}};
    const double top = 130;
    design.parts = {
        drawn("plate", plate(420, 84, 0x00FF00), CENTRE_X, top),
        textPart("titleText", centred("Audiowide", 20, 0x00FF00, top + 12, 30),
                 "ANOTHER MATCH AWAITS YOU"),
        textPart("hintText", centred("Aldrich", 15, 0x999999, top + 46, 24),
                 "Tap to return to the menu."),
    };
    for (int at : {FLASH_FIRST, FLASH_FIRST + 7, FLASH_FIRST + 14, FLASH_FIRST + 21, FLASH_LAST}) {
        auto pulse = key("plate", at, Ease::EaseInOut);
        // The keys fall on frames 2, 9, 16, 23 and 31. Their distances from 2 leave remainders 0,
        // 7, 0, 7 and 1, so the plate dims at 9 and 23 and ends fully bright. Changing the spacing
        // means changing this test too.
        const bool dim = (at - FLASH_FIRST) % 14 == 7;
        pulse.alpha = dim ? 0.25 : 1.0;
        design.keyframes.push_back(pulse);
    }
    return design;
}

} // namespace

void registerOnlineNoticeArt() {
    defineClip("enemyTurnNotifier", enemyTurnDesign);
    defineClip("apnsUpdateNotifier", alertDesign);
}

} // namespace vz::art
