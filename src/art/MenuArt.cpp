/*
 * Builds the clips that belong to the menus as a whole: the title bar with its tintable layer, a
 * plain black square, the credits counter and the pointer. Small clips are registered under their
 * own names and then nested by titleBarDesign and creditsDisplayDesign, the counter being itself a
 * part of the title bar. Text with a shadow is made from several text fields with the same style,
 * shifted and recoloured. The pointer is the one animated clip; its press and its five looks lie
 * one after another on a single timeline, with frame numbers derived from a few constants.
 */
#include "art/MenuArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/PartBuilders.hpp"
#include "platform/library.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// The title bar, drawn for the design width; the bar stretches its strips to the visible area.
constexpr double BAR_WIDTH = 640, BAR_HEIGHT = 36;
constexpr std::uint32_t BAR_TOP = 0x2E3947, BAR_BOTTOM = 0x0A0E13;
constexpr std::uint32_t SHADOW = 0x000000;

// The credits counter.
constexpr double COUNTER_WIDTH = 176, COUNTER_HEIGHT = 34, COUNTER_HALF = 88;
constexpr std::uint32_t COUNTER_TOP = 0x222B36, COUNTER_BOTTOM = 0x0A0E13;
constexpr std::uint32_t COUNTER_EDGE = 0x4A5866;
constexpr std::uint32_t COIN = 0xFFCC33, COIN_DARK = 0xB3801A;
constexpr std::uint32_t LOOT_TILE = 0x33CCFF, LOOT_TILE_DARK = 0x1A6680;
constexpr std::uint32_t LOOT_READY = 0x66FF66;
constexpr std::uint32_t COUNTER_LABEL = 0x666666;

// The pointer: frames 1 to 20 are the press animation, then five looks of 11 frames.
constexpr int PRESS_LAST = 19, REST_FRAME = 20, LOOK_LENGTH = 11, LOOKS = 5;
// Comes to 20 + 11 * 5 = 75 frames, which is also where the fifth look ends.
constexpr int POINTER_FRAMES = REST_FRAME + LOOK_LENGTH * LOOKS;
constexpr std::uint32_t RETICLE = 0x66FFCC, RETICLE_OUTLINE = 0x06231A;
// One colour per look, in timeline order. Raising LOOKS without adding a colour here would leave
// the new look black, as missing array entries are zero.
constexpr std::uint32_t LOOK_COLOURS[LOOKS] = {0xFF3333, 0x33FF66, 0x33CCFF, 0xFFCC00, 0xFFFFFF};
constexpr double RING_RADIUS = 13, TICK_INNER = 9, TICK_OUTER = 20;

// Takes the style by value, so the caller's own stays as it was and can serve for several shadows.
// A positive shift moves the text right and down by the same amount.
CaptionStyle shifted(CaptionStyle style, double by, std::uint32_t colour) {
    style.x += by;
    style.y += by;
    style.color = colour;
    return style;
}

// Sets both scales alike and needs no shift, because the pointer's parts are drawn around 0, 0 and
// grow evenly from there.
Keyframe pose(std::string part, int at, double scale, double alpha, double rotation = 0,
              Ease ease = Ease::EaseOut) {
    Keyframe k;
    k.part = std::move(part);
    k.at = at;
    k.scaleX = k.scaleY = scale;
    k.alpha = alpha;
    k.rotation = rotation;
    k.ease = ease;
    return k;
}

// The title bar.

ClipDesign barBackgroundDesign() {
    ClipDesign design;
    design.parts = {drawn("strip", [](pf::Graphics& g, const Palette&) {
        g.beginGradientFill(pf::GradientType::Linear, {BAR_TOP, BAR_BOTTOM}, {1, 1}, {0, 255},
                            pf::Matrix::gradientBox(BAR_WIDTH, BAR_HEIGHT, 90, 0, 0));
        g.drawRect(0, 0, BAR_WIDTH, BAR_HEIGHT);
        g.endFill();
        // A soft drop shadow on the screen beneath.
        g.beginGradientFill(pf::GradientType::Linear, {SHADOW, SHADOW}, {0.55, 0}, {0, 255},
                            pf::Matrix::gradientBox(BAR_WIDTH, 6, 90, 0, BAR_HEIGHT));
        // The shadow lies below the bar, from y 36 to 42, fading from 0.55 to nothing. The clip is
        // therefore 6 units taller than BAR_HEIGHT, which matters to code that measures it.
        g.drawRect(0, BAR_HEIGHT, BAR_WIDTH, 6);
        g.endFill();
    })};
    return design;
}

// Drawn in white; the bar tints the whole mask with its colour.
ClipDesign barColorMaskDesign() {
    ClipDesign design;
    // Two parts with different strength: a faint glaze over the whole bar, and the edge strip with
    // the tab, which takes the tint almost in full.
    design.parts = {drawn("glaze",
                          [](pf::Graphics& g, const Palette&) {
                              g.beginGradientFill(
                                  pf::GradientType::Linear, {0xFFFFFF, 0xFFFFFF}, {0.42, 0.10},
                                  {0, 255},
                                  pf::Matrix::gradientBox(BAR_WIDTH, BAR_HEIGHT, 90, 0, 0));
                              g.drawRect(0, 0, BAR_WIDTH, BAR_HEIGHT);
                              g.endFill();
                              g.beginFill(0xFFFFFF, 0.55);
                              g.drawRect(0, 0, BAR_WIDTH, 1);
                              g.endFill();
                          }),
                    drawn("edge", [](pf::Graphics& g, const Palette&) {
                        g.beginFill(0xFFFFFF);
                        // The strip covers y 33 to 36. The tab ends at 33, so it meets the strip
                        // without overlapping it.
                        g.drawRect(0, BAR_HEIGHT - 3, BAR_WIDTH, 3);
                        g.endFill();
                        // A slanted tab under the title.
                        g.beginFill(0xFFFFFF, 0.85);
                        g.moveTo(0, BAR_HEIGHT - 7);
                        g.lineTo(300, BAR_HEIGHT - 7);
                        // The slant moves 4 units sideways over 4 units of height, so the tab ends
                        // at 45 degrees.
                        g.lineTo(304, BAR_HEIGHT - 3);
                        g.lineTo(0, BAR_HEIGHT - 3);
                        g.lineTo(0, BAR_HEIGHT - 7);
                        g.endFill();
                    })};
    return design;
}

ClipDesign titleBarDesign() {
    const CaptionStyle title =
        caption("Audiowide", 20, 0xFFFFFF, pf::TextFormatAlign::Left, 8, 3, 440, 30);
    ClipDesign design;
    // The tinted layer lies beneath the texts and the counter, so the bar's colour does not reach
    // them. The shadow has to come before the title it belongs to. The counter starts at 640 - 176
    // = 464, which leaves 16 units after the title field's end at 448.
    design.parts = {
        nested("bgClip", "titleBarBackground"), nested("colorMask", "titleBarColorMask"),
        textPart("titleShadow", shifted(title, 1, SHADOW)), textPart("titleText", title),
        nested("creditDisplay", "creditsDisplay", BAR_WIDTH - COUNTER_WIDTH, 0)};
    return design;
}

// A plain black square of 100 units; owners size it and set its opacity.
ClipDesign blackMaskDesign() {
    ClipDesign design;
    design.parts = {drawn("square", [](pf::Graphics& g, const Palette&) {
        // Drawn at full opacity, so the owner's alpha is the final one. With a side of 100, a
        // scale of 6.4 covers a width of 640.
        g.beginFill(0x000000);
        g.drawRect(0, 0, 100, 100);
        g.endFill();
    })};
    return design;
}

// The credits counter: credits on the left half, waiting loot tiles on the right.

ClipDesign counterPanelDesign() {
    ClipDesign design;
    design.parts = {drawn("panel", [](pf::Graphics& g, const Palette&) {
        g.lineStyle(1, COUNTER_EDGE);
        g.beginGradientFill(pf::GradientType::Linear, {COUNTER_TOP, COUNTER_BOTTOM}, {0.95, 0.95},
                            {0, 255},
                            pf::Matrix::gradientBox(COUNTER_WIDTH, COUNTER_HEIGHT, 90, 0, 0));
        // The half unit keeps the 1 wide stroke inside the panel: its centre runs from 0.5 to
        // 175.5, so the line covers 0 to 1 on the left and 175 to 176 on the right.
        g.drawRoundRect(0.5, 0.5, COUNTER_WIDTH - 1, COUNTER_HEIGHT - 1, 10);
        g.endFill();
        g.lineStyle();
        // The divider is drawn after the line style is cleared, otherwise this 1 wide rectangle
        // would get an outline of its own.
        g.beginFill(COUNTER_EDGE);
        g.drawRect(COUNTER_HALF, 5, 1, COUNTER_HEIGHT - 10);
        g.endFill();
        // The coin of the credits half.
        g.beginFill(COIN_DARK);
        // The dark disc is 1 larger in radius and sits 1 further right and down than the bright
        // one, so a dark crescent is left at the lower right.
        g.drawCircle(14, 18, 9);
        g.endFill();
        g.beginFill(COIN);
        g.drawCircle(13, 17, 8);
        g.endFill();
        g.beginFill(COIN_DARK);
        g.drawRect(11, 12, 4, 10);
        g.endFill();
    })};
    return design;
}

// Shares its name with a builder in LootIconArt.cpp. Both live in unnamed namespaces and so do not
// clash; this one is the counter's small symbol, registered as "creditsLootIcon".
ClipDesign lootIconDesign() {
    ClipDesign design;
    design.parts = {drawn("tile", [](pf::Graphics& g, const Palette&) {
        g.beginFill(LOOT_TILE_DARK);
        // The dark copy reaches from 1 to 18 and the bright tile from 0 to 16, so a strip 2 wide
        // shows at the right and bottom.
        g.drawRoundRect(1, 1, 17, 17, 5);
        g.endFill();
        g.beginFill(LOOT_TILE);
        g.drawRoundRect(0, 0, 16, 16, 5);
        g.endFill();
        g.beginFill(0xFFFFFF, 0.85);
        g.moveTo(8, 3);
        g.lineTo(13, 8);
        g.lineTo(8, 13);
        g.lineTo(3, 8);
        g.lineTo(8, 3);
        g.endFill();
    })};
    return design;
}

// Drawn around its origin rather than from a corner, so the position given in creditsDisplayDesign
// is the middle of the mark.
ClipDesign lootReadyDesign() {
    ClipDesign design;
    design.parts = {drawn("mark", [](pf::Graphics& g, const Palette&) {
        g.beginFill(LOOT_READY, 0.35);
        g.drawCircle(0, 0, 6);
        g.endFill();
        g.beginFill(LOOT_READY);
        g.drawCircle(0, 0, 3.5);
        g.endFill();
    })};
    return design;
}

// Invisible: it only takes the taps on the loot half.
ClipDesign lootAreaDesign() {
    ClipDesign design;
    design.parts = {drawn("area", [](pf::Graphics& g, const Palette&) {
        // Alpha 0 hides the fill, yet the shape is still there to be hit. The area is 88 by 34,
        // the size of the loot half.
        g.beginFill(0x000000, 0);
        g.drawRect(0, 0, COUNTER_WIDTH - COUNTER_HALF, COUNTER_HEIGHT);
        g.endFill();
    })};
    return design;
}

// Makes one number from three text fields: the shadow shifted by 2, the one shifted by 1, then the
// number itself on top. For "lootAmount" they are named lootAmountShadow2, lootAmountShadow1 and
// lootAmount. The fields are independent, so a new value must be written to the three or the
// shadows will not match.
std::vector<PartDesign> counterNumber(const std::string& name, double x) {
    const CaptionStyle number =
        caption("Audiowide", 14, 0xFFFFFF, pf::TextFormatAlign::Right, x, 1, 62, 20);
    return {textPart(name + "Shadow2", shifted(number, 2, 0x0B3A4A)),
            textPart(name + "Shadow1", shifted(number, 1, SHADOW)), textPart(name, number)};
}

ClipDesign creditsDisplayDesign() {
    ClipDesign design;
    // Both halves follow the same grid: number and label are 62 wide and right-aligned, ending at
    // 84 in the left half and at 172 in the right, 4 units before the edge of the half.
    design.parts = {nested("panel", "creditsDisplayPanel")};
    for (auto& part : counterNumber("creditAmount", 22))
        design.parts.push_back(std::move(part));
    design.parts.push_back(
        textPart("creditsLabel",
                 caption("Aldrich", 8, COUNTER_LABEL, pf::TextFormatAlign::Right, 22, 20, 62, 12)));
    design.parts.push_back(nested("lootIcon", "creditsLootIcon", COUNTER_HALF + 7, 9));
    // The mark's centre lands on 110, 9, the top right corner of the loot symbol, which covers x
    // 95 to 111 from y 9 down. It comes after the symbol to lie over it.
    design.parts.push_back(nested("lootIconReady", "creditsLootReady", COUNTER_HALF + 22, 9));
    for (auto& part : counterNumber("lootAmount", COUNTER_HALF + 22))
        design.parts.push_back(std::move(part));
    design.parts.push_back(
        textPart("lootLabel", caption("Aldrich", 8, COUNTER_LABEL, pf::TextFormatAlign::Right,
                                      COUNTER_HALF + 22, 20, 62, 12)));
    // Stays the last part so that it lies above the symbol, mark and numbers of the loot half and
    // gets the taps meant for them.
    design.parts.push_back(nested("lootMaskClickArea", "creditsLootArea", COUNTER_HALF, 0));
    return design;
}

// The pointer, centred on its origin (the pointer's hot spot).

void drawRing(pf::Graphics& g, std::uint32_t colour, double radius) {
    g.lineStyle(5, RETICLE_OUTLINE, 0.6);
    g.drawCircle(0, 0, radius);
    g.lineStyle(2.2, colour);
    g.drawCircle(0, 0, radius);
    g.lineStyle();
}

void drawTicks(pf::Graphics& g) {
    // The first pass draws the dark borders of the four ticks, the second the bright cores, so no
    // border covers a core. The test against 3 tells the passes apart; new widths must stay on
    // either side of it.
    for (double thickness : {5.0, 2.2}) {
        g.lineStyle(thickness, thickness > 3 ? RETICLE_OUTLINE : RETICLE, thickness > 3 ? 0.6 : 1,
                    pf::CapsStyle::Round);
        for (int i = 0; i < 4; ++i) {
            // Steps of 90 degrees put the ticks right, down, left and up. They run from 9 to 20
            // and so cross the ring at 13.
            const double a = i * std::numbers::pi / 2;
            g.moveTo(std::cos(a) * TICK_INNER, std::sin(a) * TICK_INNER);
            g.lineTo(std::cos(a) * TICK_OUTER, std::sin(a) * TICK_OUTER);
        }
    }
    g.lineStyle();
}

ClipDesign reticleDesign() {
    ClipDesign design;
    design.totalFrames = POINTER_FRAMES;
    // The press runs through to frame 20, where the pointer stops and rests. These two segments
    // end at REST_FRAME; the loop below adds one more for each look.
    design.segments = {
        {1, PRESS_LAST, {}, SegmentEnd::Next, {}},
        {REST_FRAME, REST_FRAME, {std::string(POINTER_END_LABEL)}, SegmentEnd::Stop, {}}};
    // These three parts have no span of their own, so they are present on the looks' frames too.
    // The dot has no keyframes and holds still through the press.
    design.parts = {
        drawn("ring", [](pf::Graphics& g, const Palette&) { drawRing(g, RETICLE, RING_RADIUS); }),
        drawn("ticks", [](pf::Graphics& g, const Palette&) { drawTicks(g); }),
        drawn("dot", [](pf::Graphics& g, const Palette&) {
            g.beginFill(RETICLE_OUTLINE, 0.6);
            g.drawCircle(0, 0, 3.5);
            g.endFill();
            g.beginFill(RETICLE);
            g.drawCircle(0, 0, 2);
            g.endFill();
        })};
    // The press: a ripple spreads and fades while the reticle snaps in and turns into place.
    PartDesign ripple = drawn("ripple", [](pf::Graphics& g, const Palette&) {
        g.lineStyle(3, 0xFFFFFF, 0.9);
        g.drawCircle(0, 0, RING_RADIUS + 3);
        g.lineStyle();
    });
    // Keeps the ripple off the rest frame and the looks, whose frames would otherwise carry it
    // along.
    ripple.spanFirst = 1;
    ripple.spanLast = PRESS_LAST;
    design.parts.push_back(std::move(ripple));
    // The ring comes in from 1.7, dips to 0.82 on frame 8 and settles at 1 by frame 19. The ticks
    // start turned by 45 degrees and are straight by frame 10. The ripple grows from radius 9.6 to
    // 41.6 and has faded out by frame 14, before its span ends on 19.
    design.keyframes = {pose("ring", 1, 1.7, 0.4),
                        pose("ring", 8, 0.82, 1),
                        pose("ring", PRESS_LAST, 1, 1, 0, Ease::EaseInOut),
                        pose("ticks", 1, 1.4, 0.5, 45),
                        pose("ticks", 10, 1, 1, 0),
                        pose("ripple", 1, 0.6, 1),
                        pose("ripple", 14, 2.6, 0, 0, Ease::Linear)};
    // The five further looks: a coloured ring that swells in and settles.
    for (int look = 0; look < LOOKS; ++look) {
        // Look 0 takes frames 21 to 31, look 1 frames 32 to 42, and look 4 ends on 75, the last
        // frame of the clip.
        const int first = REST_FRAME + 1 + look * LOOK_LENGTH, last = first + LOOK_LENGTH - 1;
        // The segment has no label, so a look is reached by its frame number. Changing LOOK_LENGTH
        // or REST_FRAME moves those numbers.
        design.segments.push_back({first, last, {}, SegmentEnd::Stop, {}});
        const std::uint32_t colour = LOOK_COLOURS[look];
        // Part names count from 1, so look 0 is "look1". The keyframes below find the part by this
        // name, and a shared name would mix up the looks.
        const std::string name = "look" + std::to_string(look + 1);
        PartDesign halo = drawn(name, [colour](pf::Graphics& g, const Palette&) {
            g.beginFill(colour, 0.22);
            g.drawCircle(0, 0, RING_RADIUS + 4);
            g.endFill();
            drawRing(g, colour, RING_RADIUS + 4);
        });
        halo.spanFirst = first;
        halo.spanLast = last;
        design.parts.push_back(std::move(halo));
        // The ring appears at half size and transparent, overshoots to 1.2 four frames later and
        // is back to 1 on the last frame, where the segment stops. For look 0 these keys lie on
        // 21, 25 and 31.
        design.keyframes.push_back(pose(name, first, 0.5, 0));
        design.keyframes.push_back(pose(name, first + 4, 1.2, 1));
        design.keyframes.push_back(pose(name, last, 1, 1, 0, Ease::EaseInOut));
    }
    return design;
}

} // namespace

// The nested names used in titleBarDesign and creditsDisplayDesign must match the strings here.
void registerMenuArt() {
    defineClip("titleBarBackground", barBackgroundDesign);
    defineClip("titleBarColorMask", barColorMaskDesign);
    defineClip("titleBarObject", titleBarDesign);

    defineClip("blackMask", blackMaskDesign);

    defineClip("creditsDisplayPanel", counterPanelDesign);
    defineClip("creditsLootIcon", lootIconDesign);
    defineClip("creditsLootReady", lootReadyDesign);
    defineClip("creditsLootArea", lootAreaDesign);
    defineClip("creditsDisplay", creditsDisplayDesign);

    defineClip("reticleCursor", reticleDesign);
}

} // namespace vz::art
