/*
 * Builds the pictures and timelines of the battle's health bar, turn clock and power button from
 * vector drawing code. Small helpers make segments, keyframes and drawings, the design functions
 * assemble them into a ClipDesign, and registerBattleWidgetsArt files those functions under class
 * names. The larger widgets take in the smaller ones through nested() by class name, so a name
 * changed in one place must change in the other. Sizes and frame numbers shared with the code that
 * moves the parts come from the widgets namespace in the header. Drawings run after the function
 * that made them has returned, so they capture their values by copy.
 */
#include "art/BattleWidgetsArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"
#include "platform/sprite.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;
using namespace widgets;

namespace {

constexpr std::uint32_t PLATE_TOP = 0x1C2633, PLATE_BOTTOM = 0x080B10, PLATE_EDGE = 0x3A4A5C;
constexpr std::uint32_t LOW_TINT = 0xFF9900, CRITICAL_TINT = 0xFF1A1A;
constexpr std::uint32_t GAIN = 0x99FF99, CAP = 0x661414, CAP_STRIPE = 0xCC3333;
constexpr std::uint32_t POWER_BAR = 0x33CCFF, POWER_BAR_DARK = 0x0B2A3A;
// The trail's two stretches must meet without a gap: frames 1 to 18 fade after a loss, 19 to 36
// burn away at death.
constexpr int TRAIL_LAST = 18, TRAIL_END_FIRST = 19, TRAIL_END_LAST = 36;
constexpr int GAIN_LAST = 30;
// Each held state spans two frames: a state played again from the frame it rests on would
// otherwise run on into the next state's frame.
constexpr int LOW_FIRST = 3, LOW_LAST = 4;
constexpr int CRITICAL_FIRST = 5, CRITICAL_LAST = 22;
constexpr int PULSE_LAST = 24;

// Plays from first to last and holds there. Without labels the stretch has no name to be called
// by, so it is reached by its frame number.
SegmentDesign stopAt(int first, int last, std::vector<std::string> labels = {}) {
    return {first, last, std::move(labels), SegmentEnd::Stop, {}};
}

// The label is passed twice, as the name of the stretch and as the target of the jump back, so the
// loop returns to its own start.
SegmentDesign loopAt(int first, int last, std::string label) {
    return {first, last, {label}, SegmentEnd::Loop, label};
}

// Sets the alpha and leaves position and scale at the Keyframe defaults.
Keyframe alphaAt(const std::string& part, int at, double alpha, Ease ease = Ease::Linear) {
    return {.part = part, .at = at, .alpha = alpha, .ease = ease};
}

// A fill without an outline, from the part's origin; a radius of 0 gives square corners.
Drawing box(double w, double h, std::uint32_t colour, double alpha = 1, double radius = 0) {
    return [=](pf::Graphics& g, const Palette&) {
        g.beginFill(colour, alpha);
        if (radius > 0) {
            g.drawRoundRect(0, 0, w, h, radius);
        } else {
            g.drawRect(0, 0, w, h);
        }
        g.endFill();
    };
}

// A dark plate with a lit rim, the ground of every widget.
Drawing plate(double w, double h, double radius) {
    return [=](pf::Graphics& g, const Palette&) {
        g.lineStyle(1.5, PLATE_EDGE);
        // The 90 turns the gradient downwards, so PLATE_TOP lies along the upper edge and
        // PLATE_BOTTOM along the lower one. At 0.92 the plate lets a little of the arena through.
        g.beginGradientFill(pf::GradientType::Linear, {PLATE_TOP, PLATE_BOTTOM}, {0.92, 0.92},
                            {0, 255}, pf::Matrix::gradientBox(w, h, 90, 0, 0));
        g.drawRoundRect(0, 0, w, h, radius);
        g.endFill();
        // Clears the line style so that the rim's stroke does not carry over to later drawing.
        g.lineStyle();
    };
}

// A clip whose only part is the placeholder of a fill: the code draws the fill over its
// rectangle and hides it.
ClipDesign fillDesign(double w, double h) {
    ClipDesign design;
    design.parts = {drawn("placeholder", box(w, h, 0x808080))};
    return design;
}

// The health bar's background: steady, amber when low, pulsing red when critical.
ClipDesign healthBackgroundDesign() {
    // The plate is 452 by 30 and healthBarDesign stands it at (0, HEALTH_Y - 4), which leaves a
    // margin of 6 at the sides of the bar and 4 above and below it.
    const double w = HEALTH_WIDTH + 12, h = HEALTH_HEIGHT + 8;
    ClipDesign design;
    design.totalFrames = CRITICAL_LAST;
    // The segments cover the timeline in order: 1 to 2 steady, 3 to 4 low, 5 to 22 critical.
    // Moving one boundary means moving its neighbour and the spans of the tints below.
    design.segments = {stopAt(1, LOW_FIRST - 1, {"stable"}),
                       stopAt(LOW_FIRST, LOW_LAST, {"lowHealth"}),
                       loopAt(CRITICAL_FIRST, CRITICAL_LAST, "criticalHealth")};
    // The plate has no span and stays through all three states, while the two tints lie above it
    // in frame ranges that do not overlap, so they never show together.
    design.parts = {drawn("plate", plate(w, h, 8)),
                    spanned(drawn("low", box(w, h, LOW_TINT, 0.35, 8)), LOW_FIRST, LOW_LAST),
                    spanned(drawn("critical", box(w, h, CRITICAL_TINT, 0.6, 8)), CRITICAL_FIRST,
                            CRITICAL_LAST)};
    // The pulse climbs from 0.25 at frame 5 to 1 at frame 13, (5 + 22) / 2 in whole numbers, and
    // is back at 0.25 on frame 22. Equal ends keep the loop from jumping.
    design.keyframes = {
        alphaAt("critical", CRITICAL_FIRST, 0.25),
        alphaAt("critical", (CRITICAL_FIRST + CRITICAL_LAST) / 2, 1, Ease::EaseInOut),
        alphaAt("critical", CRITICAL_LAST, 0.25, Ease::EaseInOut)};
    return design;
}

// The trail of a loss fades out; "endMe" flares and burns away at death.
ClipDesign trailDesign() {
    ClipDesign design;
    design.totalFrames = TRAIL_END_LAST;
    design.segments = {stopAt(1, TRAIL_LAST), stopAt(TRAIL_END_FIRST, TRAIL_END_LAST, {"endMe"})};
    design.parts = {drawn("streak", box(HEALTH_WIDTH, HEALTH_HEIGHT, 0xFFFFFF))};
    // Alpha falls from 0.85 to 0 over frames 1 to 18, then stands at 1 on frame 19. As 18 and 19
    // are neighbours, nothing is blended between them and the flare starts at full strength.
    design.keyframes = {alphaAt("streak", 1, 0.85), alphaAt("streak", TRAIL_LAST, 0, Ease::EaseOut),
                        alphaAt("streak", TRAIL_END_FIRST, 1),
                        alphaAt("streak", TRAIL_END_LAST, 0, Ease::EaseOut)};
    return design;
}

// Drawn 100 wide; the bar stretches it over the gained part.
ClipDesign gainDesign() {
    ClipDesign design;
    design.totalFrames = GAIN_LAST;
    design.segments = {stopAt(1, GAIN_LAST)};
    design.parts = {drawn("glow", box(100, HEALTH_HEIGHT, GAIN))};
    // The glow ends at 0.35 and not at 0, so it stays faintly visible while the clip rests on its
    // last frame.
    design.keyframes = {alphaAt("glow", 1, 1), alphaAt("glow", GAIN_LAST, 0.35, Ease::EaseOut)};
    return design;
}

// Drawn 100 wide: a striped block over the health that healing can no longer reach.
ClipDesign capDesign() {
    ClipDesign design;
    design.parts = {drawn("block", [](pf::Graphics& g, const Palette&) {
        g.beginFill(CAP, 0.9);
        g.drawRect(0, 0, 100, HEALTH_HEIGHT);
        g.endFill();
        g.lineStyle(2, CAP_STRIPE, 0.8);
        // Slanting stripes 8 apart, each running 22 across and 22 down, cut off at the block's
        // sides. The line for x = -14 goes from (0, 14) to (8, 22), and the last, x = 98, from
        // (98, 0) to (100, 2). Starting at -HEALTH_HEIGHT is what fills the lower left corner.
        for (double x = -HEALTH_HEIGHT; x < 100; x += 8) {
            g.moveTo(std::max(0.0, x), std::max(0.0, x) - x);
            g.lineTo(std::min(100.0, x + HEALTH_HEIGHT), std::min(100.0, x + HEALTH_HEIGHT) - x);
        }
        g.lineStyle();
    })};
    return design;
}

// A text field wrapped in a sprite of its own: the sprite takes the part's name and position, the
// field inside takes the second name.
PartDesign holder(const std::string& name, const std::string& field, const CaptionStyle& style,
                  double x, double y) {
    // The part's x and y place the sprite, so the field must sit at its origin; a position left in
    // the style would be added a second time.
    CaptionStyle placed = style;
    placed.x = placed.y = 0;
    return {.name = name,
            .make =
                [field, placed] {
                    // Sprite and field are made afresh at each call, so two health bars do not
                    // share a text.
                    auto box = std::make_shared<pf::Sprite>();
                    auto text = captionField(placed);
                    text->setName(field);
                    // Keeps the text from taking mouse events meant for what lies around it.
                    text->setMouseEnabled(false);
                    box->addChild(text);
                    return box;
                },
            .x = x,
            .y = y};
}

// Frame 1 before set-up, frame 2 in play, then the bar's destruction.
ClipDesign healthBarDesign() {
    const CaptionStyle name =
        caption("Audiowide", 17, 0xFFFFFF, pf::TextFormatAlign::Left, 0, 0, 300, 24);
    CaptionStyle number =
        caption("Audiowide", 17, 0xFFFFFF, pf::TextFormatAlign::Right, 0, 0, 140, 24);
    // Must come before the copy below, which takes over the halo together with the font and the
    // right alignment.
    number.halo = true;
    CaptionStyle energy = number;
    energy.size = 12;
    energy.width = 100;
    energy.height = 18;
    energy.color = 0x99FFFF;
    ClipDesign design;
    design.totalFrames = HEALTH_BAR_LAST;
    // Frames 1 and 2 are segments of a single frame, so the bar holds on each until the code sends
    // it on. None has a label: the frame numbers are the interface, which is why the header
    // publishes them.
    design.segments = {stopAt(1, 1), stopAt(HEALTH_BAR_SET_UP, HEALTH_BAR_SET_UP),
                       stopAt(HEALTH_BAR_SET_UP + 1, HEALTH_BAR_LAST)};
    // The order is the stacking order: the trail lies under the current health, gain and cap lie
    // over it, and the blast covers everything. The health number's field is 140 wide and starts
    // at 306, so its right edge meets the bar's end at 446. The energy holder's field is also
    // called playerHealth, so the two are told apart by their holders.
    design.parts = {
        nested("healthBg", "healthBarBackground", 0, HEALTH_Y - 4),
        nested("activeHealthLast", "healthBarTrail", HEALTH_X, HEALTH_Y),
        nested("activeHealth", "healthBarFill", HEALTH_X, HEALTH_Y),
        nested("activeHealthGain", "healthBarGain", HEALTH_X, HEALTH_Y),
        nested("activeMaxHeal", "healthBarMaxHeal", HEALTH_X + HEALTH_WIDTH, HEALTH_Y),
        drawn("energyBg", plate(ENERGY_WIDTH + 12, ENERGY_HEIGHT + 8, 6), 0, ENERGY_Y - 4),
        nested("activeEnergy", "energyBarFill", ENERGY_X, ENERGY_Y),
        holder("playerNameHolder", "playerName", name, HEALTH_X, 0),
        holder("playerHealthHolder", "playerHealth", number, HEALTH_X + HEALTH_WIDTH - 140, 0),
        holder("playerEnergyHolder", "playerHealth", energy, ENERGY_X + ENERGY_WIDTH + 14,
               ENERGY_Y - 4),
        spanned(drawn("blast", box(HEALTH_WIDTH + 12, HEALTH_HEIGHT + 8, 0xFFFFFF, 1, 8), 0,
                      HEALTH_Y - 4),
                HEALTH_BAR_SET_UP + 1, HEALTH_BAR_LAST)};
    const int first = HEALTH_BAR_SET_UP + 1;
    // The white sheet is opaque on frame 3 and gone by frame 15; it stays in the list until frame
    // 40 but no longer shows.
    design.keyframes = {alphaAt("blast", first, 1), alphaAt("blast", first + 12, 0, Ease::EaseOut)};
    // The plates shake and go dim: what is left of a destroyed fighter's bar.
    for (const char* part : {"healthBg", "energyBg", "playerNameHolder"}) {
        // A key in the resting pose on the first frame of the destruction, so the shake starts
        // from where the part stood in play.
        design.keyframes.push_back({.part = part, .at = first, .dx = 0, .alpha = 1});
        // Keys on frames 5, 7, 9, 11, 13 and 15. Whole-number f / 2 gives 2, 3, 4, 5, 6, 7, whose
        // parity flips the offset: -4, 4, -4, 4, -4, 4. The step of 2 is needed for that
        // alternation.
        for (int f = first + 2; f < first + 14; f += 2)
            design.keyframes.push_back(
                {.part = part, .at = f, .dx = (f / 2 % 2 ? 4.0 : -4.0), .alpha = 0.8});
        // From frame 15 the part glides back to its place and dims to 0.35, which is how it stays
        // when the timeline stops.
        design.keyframes.push_back(
            {.part = part, .at = HEALTH_BAR_LAST, .dx = 0, .alpha = 0.35, .ease = Ease::EaseOut});
    }
    return design;
}

// The turn clock: two numbers and a separator on a dark pill.
ClipDesign countdownDesign() {
    const double w = 150, h = 56;
    ClipDesign design;
    // The left number is right-aligned and the right one left-aligned, so both keep close to the
    // separator whether they have one digit or two. The fields cover 4 to 66, 64 to 86 and 86 to
    // 148 of the 150.
    design.parts = {drawn("plate", plate(w, h, 18)),
                    textPart("timerLeft", caption("Audiowide", 34, 0xFF0000,
                                                  pf::TextFormatAlign::Right, 4, 6, 62, 46)),
                    textPart("timerSeparator", caption("Audiowide", 34, 0xFF0000,
                                                       pf::TextFormatAlign::Center, 64, 6, 22, 46)),
                    textPart("timerRight", caption("Audiowide", 34, 0xFF0000,
                                                   pf::TextFormatAlign::Left, 86, 6, 62, 46))};
    return design;
}

// Drawn in white so that the button's tint gives them its colour.
ClipDesign tabDesign(double w, double h) {
    ClipDesign design;
    design.parts = {drawn("tab", [w, h](pf::Graphics& g, const Palette&) {
        g.beginFill(0xFFFFFF, 0.5);
        g.moveTo(0, 0);
        g.lineTo(w, 0);
        // Cuts the lower right corner: on the 100 by 22 tab the edge runs from (100, 17) to (95,
        // 22).
        g.lineTo(w, h - 5);
        g.lineTo(w - 5, h);
        g.lineTo(0, h);
        g.lineTo(0, 0);
        g.endFill();
    })};
    return design;
}

ClipDesign frameDesign(double w, double h) {
    ClipDesign design;
    design.parts = {drawn("frame", [w, h](pf::Graphics& g, const Palette&) {
        g.beginFill(0xFFFFFF, 0.16);
        g.drawRoundRect(0, 0, w, h, 10);
        g.endFill();
        g.lineStyle(2.5, 0xFFFFFF);
        // The outline is set in by 1, so a stroke of 2.5 reaches just 0.25 past the box.
        g.drawRoundRect(1, 1, w - 2, h - 2, 10);
        g.lineStyle();
    })};
    return design;
}

ClipDesign starDesign() {
    ClipDesign design;
    design.parts = {drawn("star", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0xFFEE66);
        const double r[] = {8, 3.4};
        // Eleven points for ten corners: the radius alternates between 8 and 3.4, the angle starts
        // straight up and moves on by 36 degrees, and i = 10 comes back to the first point to
        // close the shape. The star is centred on its origin, so its nested position is its
        // middle.
        for (int i = 0; i <= 10; ++i) {
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const double x = std::cos(a) * r[i % 2], y = std::sin(a) * r[i % 2];
            i == 0 ? g.moveTo(x, y) : g.lineTo(x, y);
        }
        g.endFill();
    })};
    return design;
}

ClipDesign powerBarDesign() {
    ClipDesign design;
    design.parts = {drawn("fill", [](pf::Graphics& g, const Palette&) {
        // A light upper edge falls to the bar's blue at 110 of 255, about 43 percent of the way
        // down, then to the dark ground colour.
        g.beginGradientFill(pf::GradientType::Linear, {0xCCF5FF, POWER_BAR, POWER_BAR_DARK},
                            {1, 1, 1}, {0, 110, 255},
                            pf::Matrix::gradientBox(POWER_BAR_WIDTH, POWER_BAR_HEIGHT, 90, 0, 0));
        g.drawRect(0, 0, POWER_BAR_WIDTH, POWER_BAR_HEIGHT);
        g.endFill();
    })};
    return design;
}

// A soft pulsing rim: the power can be paid for.
ClipDesign pulseDesign(double w, double h, std::uint32_t colour, double inset) {
    ClipDesign design;
    design.totalFrames = PULSE_LAST;
    design.segments = {loopAt(1, PULSE_LAST, "pulse")};
    design.parts = {drawn("rim", [=](pf::Graphics& g, const Palette&) {
        g.lineStyle(4, colour, 0.8);
        // A positive inset pushes the rim outwards: 2 on a width of 212 draws from -2 to 214.
        g.drawRoundRect(-inset, -inset, w + 2 * inset, h + 2 * inset, 12);
        g.lineStyle();
    })};
    // Dim at frames 1 and 24, full at 12, so the loop closes without a visible step.
    design.keyframes = {alphaAt("rim", 1, 0.3), alphaAt("rim", PULSE_LAST / 2, 1, Ease::EaseInOut),
                        alphaAt("rim", PULSE_LAST, 0.3, Ease::EaseInOut)};
    return design;
}

// The bar's 200 plus POWER_BAR_X on both sides.
constexpr double BUTTON_W = 212, BUTTON_H = 58;

ClipDesign powerButtonDesign() {
    ClipDesign design;
    // Stacked from the base up, with the energy bar over a dark ground of equal size that shows
    // wherever the bar is shortened. The cost tab runs from 152 to 202 and the cost text is
    // right-aligned to the same 202, so a longer cost grows to the left.
    design.parts = {
        drawn("base", plate(BUTTON_W, BUTTON_H, 10)),
        nested("readyHighlight", "powerButtonReady"),
        nested("buttonFrame", "powerButtonFrame"),
        drawn("barGround", box(POWER_BAR_WIDTH, POWER_BAR_HEIGHT, POWER_BAR_DARK, 0.9), POWER_BAR_X,
              POWER_BAR_Y),
        nested("activeEnergy", "powerButtonBar", POWER_BAR_X, POWER_BAR_Y),
        nested("titleTab", "powerButtonTitleTab", POWER_BAR_X, 5),
        nested("costTab", "powerButtonCostTab", POWER_BAR_X + POWER_BAR_WIDTH - 54, POWER_BAR_Y),
        nested("starTab", "powerButtonStarTab", BUTTON_W - 30, 5),
        nested("star", "powerButtonStar", BUTTON_W - 18, 16),
        textPart("powerName", caption("Audiowide", 15, 0xFFFFFF, pf::TextFormatAlign::Left,
                                      POWER_BAR_X + 2, 4, 170, 22)),
        textPart("powerCost",
                 caption("Audiowide", 12, 0xFFFFFF, pf::TextFormatAlign::Right,
                         POWER_BAR_X + POWER_BAR_WIDTH - 104, POWER_BAR_Y + 1, 100, 18))};
    return design;
}

} // namespace

// The names on the left are those that nested() asks for above. Functions are handed over, not
// finished designs; a design that needs sizes is wrapped in a lambda to supply them.
void registerBattleWidgetsArt() {
    defineClip("healthBarFill", [] { return fillDesign(HEALTH_WIDTH, HEALTH_HEIGHT); });
    defineClip("energyBarFill", [] { return fillDesign(ENERGY_WIDTH, ENERGY_HEIGHT); });
    defineClip("healthBarBackground", healthBackgroundDesign);
    defineClip("healthBarTrail", trailDesign);
    defineClip("healthBarGain", gainDesign);
    defineClip("healthBarMaxHeal", capDesign);
    defineClip("healthBarClass", healthBarDesign);
    defineClip("countdownTimer", countdownDesign);
    defineClip("powerButtonTitleTab", [] { return tabDesign(100, 22); });
    defineClip("powerButtonCostTab", [] { return tabDesign(50, POWER_BAR_HEIGHT); });
    defineClip("powerButtonStarTab", [] { return tabDesign(26, 24); });
    defineClip("powerButtonFrame", [] { return frameDesign(BUTTON_W, BUTTON_H); });
    defineClip("powerButtonStar", starDesign);
    defineClip("powerButtonBar", powerBarDesign);
    defineClip("powerButtonReady", [] { return pulseDesign(BUTTON_W, BUTTON_H, 0xFFFFFF, 2); });
    defineClip("powerButtonClass", powerButtonDesign);
    // Drawn 218 by 64 from its own origin, so it surrounds the button evenly when it stands 3 to
    // the left of it and 3 above.
    defineClip("powerButtonActive",
               [] { return pulseDesign(BUTTON_W + 6, BUTTON_H + 6, 0xFFEE66, 0); });
}

} // namespace vz::art
