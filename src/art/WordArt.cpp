/*
 * Describes the battle's word widgets as clip designs and registers each under its clip name.
 * Small helpers return drawings that carry their sizes and colours with them, and the design
 * functions combine these with texts and icons into part lists. The window nests the two answer
 * buttons by class name, so the names used in windowDesign and registerWordArt must agree.
 */
#include "art/WordArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/ButtonArtIcons.hpp"
#include "art/PartBuilders.hpp"

#include <string>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t PLATE_TOP = 0x1C2633, PLATE_BOTTOM = 0x080B10;
constexpr std::uint32_t CONFIRM = 0x00FF00, DESTRUCTIVE = 0xFF0000, NEUTRAL = 0xFFCC99;
constexpr std::uint32_t INFO_GREY = 0x999999;

// The entry spans the end panel's list; the plate leaves the panel's rim free, the clear band
// below it spaces the rows and still takes taps.
constexpr double ENTRY_WIDTH = 640, ENTRY_HEIGHT = 46;
// 34 + 572 + 34 = 640 centres the plate in the entry, and 46 - 40 leaves a clear band of 6 below
// it.
constexpr double ROW_X = 34, ROW_WIDTH = 572, ROW_HEIGHT = 40;
constexpr double WINDOW_WIDTH = 400, WINDOW_HEIGHT = 164;
constexpr double ANSWER_WIDTH = 172, ANSWER_HEIGHT = 52;
constexpr double TAB_WIDTH = 38, TAB_HEIGHT = 60;

struct Side {
    std::uint32_t fill, rim;
};
constexpr Side PLAYER_SIDE{0x0E2A44, 0x33CCFF}, OPPONENT_SIDE{0x44101A, 0xFF4D4D};

Drawing plate(double w, double h, double radius, std::uint32_t rim, double rimWidth = 2) {
    // Captures by value, since the drawing runs after this function has returned.
    return [=](pf::Graphics& g, const Palette&) {
        g.lineStyle(rimWidth, rim);
        g.beginGradientFill(pf::GradientType::Linear, {PLATE_TOP, PLATE_BOTTOM}, {0.95, 0.95},
                            {0, 255}, pf::Matrix::gradientBox(w, h, 90, 0, 0));
        g.drawRoundRect(0, 0, w, h, radius);
        g.endFill();
        g.lineStyle();
    };
}

Drawing entryRow(const Side& side) {
    return [side](pf::Graphics& g, const Palette&) {
        // Alpha 0 keeps this fill unseen; it gives the entry a shape over its full 640 x 46,
        // including the rim and the band.
        g.beginFill(0x000000, 0);
        g.drawRect(0, 0, ENTRY_WIDTH, ENTRY_HEIGHT);
        g.endFill();
        g.lineStyle(2, side.rim, 0.9);
        g.beginGradientFill(pf::GradientType::Linear, {side.fill, PLATE_BOTTOM}, {0.95, 0.95},
                            {0, 255}, pf::Matrix::gradientBox(ROW_WIDTH, ROW_HEIGHT, 0, ROW_X, 0));
        g.drawRoundRect(ROW_X, 0, ROW_WIDTH, ROW_HEIGHT, 12);
        g.endFill();
        // The side's stripe and the chevron that promises the definition page.
        g.lineStyle();
        g.beginFill(side.rim);
        g.drawRoundRect(ROW_X + 6, 8, 6, ROW_HEIGHT - 16, 4);
        g.endFill();
        g.lineStyle(3, side.rim);
        // The chevron's centre is (584, 20), so its point lies at x 588, 18 short of the plate's
        // right edge at 606.
        const double cx = ROW_X + ROW_WIDTH - 22, cy = ROW_HEIGHT / 2;
        g.moveTo(cx - 4, cy - 8);
        g.lineTo(cx + 4, cy);
        g.lineTo(cx - 4, cy + 8);
    };
}

ClipDesign entryDesign() {
    ClipDesign design;
    design.totalFrames = 2;
    // Both frames stop, so an entry holds its look until something jumps to the other one; the
    // label "red" leads to frame 2.
    design.segments = {{.first = 1, .last = 1, .end = SegmentEnd::Stop},
                       {.first = 2, .last = 2, .labels = {"red"}, .end = SegmentEnd::Stop}};
    // Each row exists on one frame only, while the two texts span both, so either look has its
    // word and score. The score's box ends at x 564, clear of the chevron that starts at 580.
    design.parts = {
        spanned(drawn("playerRow", entryRow(PLAYER_SIDE)), 1, 1),
        spanned(drawn("opponentRow", entryRow(OPPONENT_SIDE)), 2, 2),
        // Spanned like the rows, so that they stay above them.
        spanned(textPart("wordText", caption("Audiowide", 20, 0xFFFFFF, pf::TextFormatAlign::Left,
                                             ROW_X + 22, 7, 360, 28)),
                1, 2),
        spanned(textPart("scoreText", caption("Audiowide", 20, NEUTRAL, pf::TextFormatAlign::Right,
                                              ROW_X + 380, 7, 150, 28)),
                1, 2),
    };
    return design;
}

// A button pictogram placed at (x, y).
PartDesign icon(const char* label, double x, double y, double scale) {
    // The icon's drawing is looked up once, here, and held by the closure; the ink is asked for
    // each time the part is drawn.
    const IconDrawing draw = iconDrawing(label);
    return drawn(
        "mark", [draw](pf::Graphics& g, const Palette&) { draw(g, iconInk()); }, x, y, scale);
}

ClipDesign answerDesign(std::uint32_t colour, const char* iconLabel, const char* caption_) {
    ClipDesign design;
    // The caption's box runs from x 50 to 164, right of the icon placed at 28, and leaves 8 before
    // the plate's edge at 172.
    design.parts = {
        drawn("plate", plate(ANSWER_WIDTH, ANSWER_HEIGHT, 14, colour)),
        icon(iconLabel, 28, ANSWER_HEIGHT / 2, 0.75),
        textPart("caption",
                 caption("Audiowide", 15, colour, pf::TextFormatAlign::Center, 50, 15,
                         ANSWER_WIDTH - 58, 24),
                 caption_),
    };
    return design;
}

ClipDesign windowDesign() {
    ClipDesign design;
    // The answer buttons stand at x 20 to 192 and 208 to 380, with a gap of 16, and end at y 150
    // in the window's height of 164.
    design.parts = {
        drawn("plate", plate(WINDOW_WIDTH, WINDOW_HEIGHT, 18, NEUTRAL, 2.5)),
        textPart("titleText",
                 caption("Audiowide", 14, NEUTRAL, pf::TextFormatAlign::Center, 10, 8,
                         WINDOW_WIDTH - 20, 20),
                 "WORD CHECK"),
        textPart("queryText", caption("Audiowide", 30, 0xFFFFFF, pf::TextFormatAlign::Center, 10,
                                      30, WINDOW_WIDTH - 20, 40)),
        textPart("hintText",
                 caption("Aldrich", 12, INFO_GREY, pf::TextFormatAlign::Center, 10, 72,
                         WINDOW_WIDTH - 20, 18),
                 "SHOULD THIS COUNT AS A WORD?"),
        nested("validButton", "wordQueryValidButton", 20, 98),
        nested("invalidButton", "wordQueryInvalidButton", WINDOW_WIDTH - 20 - ANSWER_WIDTH, 98),
    };
    return design;
}

ClipDesign tabDesign() {
    ClipDesign design;
    design.parts = {
        drawn("plate", plate(TAB_WIDTH, TAB_HEIGHT, 10, NEUTRAL)),
        icon("helpFull", TAB_WIDTH / 2, TAB_HEIGHT / 2, 0.62),
    };
    return design;
}

} // namespace

void registerWordArt() {
    defineClip("wordSummaryButton", entryDesign);
    // The lambdas supply the arguments, because defineClip is given a design function that takes
    // none; both answers share one layout.
    defineClip("wordQueryValidButton", [] { return answerDesign(CONFIRM, "check", "A WORD"); });
    defineClip("wordQueryInvalidButton",
               [] { return answerDesign(DESTRUCTIVE, "x", "NOT A WORD"); });
    defineClip("wordQueryWindow", windowDesign);
    defineClip("wordQueryButton", tabDesign);
}

} // namespace vz::art
