/*
 * Builds the reload button and the two burst buttons of the battle's reload panel. The bursts
 * share burstDesign, which lays a BurstLook out on one timeline: rest, ready pulse, a frame for
 * each unavailable state, processing spin and error flash. Plate, icon and title stay throughout,
 * while veils, status texts and spinner are spanned to the frames of their state. Segments, spans
 * and keyframes are computed from the same frame numbers, so a state must be moved in all three
 * together. The reload has a single picture made with the same plate and text helpers.
 */
#include "art/BurstArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Icons are centred at (27, 29), half the height down, and the text column starts at 50.
constexpr double WIDTH = 150, HEIGHT = 58, RADIUS = 14;
constexpr std::uint32_t PLATE_TOP = 0x1C2633, PLATE_BOTTOM = 0x080B10;
constexpr std::uint32_t DIM = 0x000000, ERROR_RED = 0xFF3333, STATUS = 0xCCCCCC;

// Frames: 1 rests; then the ready pulse, one frame per unavailable state, the processing spin
// and the error flash.
constexpr int READY_FIRST = 2, READY_LAST = 25;
// The number of unavailable states differs between the bursts, so the frames after this one are
// worked out in burstDesign.
constexpr int UNAVAILABLE_FIRST = 26;
constexpr int PROCESSING_LENGTH = 16, ERROR_LENGTH = 12;

// What sets one burst apart from the other. It is filled by position in registerBurstArt, so the
// order of the fields matters.
struct BurstLook {
    const char* title;
    const char* readyText;
    std::uint32_t colour;
    // Chooses the icon: the bolt when true, the cross when false.
    bool bolt;
    // The label of each unavailable state and what it reads.
    std::vector<std::pair<std::string, std::string>> unavailable;
};

void drawCross(pf::Graphics& g, std::uint32_t colour) {
    g.beginFill(colour);
    g.drawRect(-5, -14, 10, 28);
    g.drawRect(-14, -5, 28, 10);
    g.endFill();
}

// Drawn about the origin and ending on its first point. The farthest corner is about 16 away, so
// the bolt stays inside the icon's disc of radius 20.
void drawBolt(pf::Graphics& g, std::uint32_t colour) {
    g.beginFill(colour);
    g.moveTo(3, -16);
    g.lineTo(-10, 3);
    g.lineTo(-1, 3);
    g.lineTo(-4, 16);
    g.lineTo(10, -4);
    g.lineTo(1, -4);
    g.lineTo(3, -16);
    g.endFill();
}

// Two arrows chasing each other round a ring: the letters come round again.
void drawReloadArrows(pf::Graphics& g, std::uint32_t colour) {
    constexpr double R = 12;
    // Draws the same arrow twice, the second half a turn further on.
    for (double turn : {0.0, std::numbers::pi}) {
        g.lineStyle(4, colour, 1, pf::CapsStyle::Round);
        // Trimming 0.35 radians at both ends leaves a gap of 0.7 between the arcs, about 8.4 along
        // the ring of radius 12. The head, 7 long, fits into it without touching the next arc.
        const double from = turn + 0.35, to = turn + std::numbers::pi - 0.35;
        g.moveTo(R * std::cos(from), R * std::sin(from));
        for (int step = 1; step <= 8; ++step) {
            // The arc is made of eight straight pieces; step 8 lands exactly on its end, where the
            // head begins.
            const double a = from + (to - from) * step / 8;
            g.lineTo(R * std::cos(a), R * std::sin(a));
        }
        // Ends the stroke before the head is filled, which would otherwise get a thick outline.
        g.lineStyle();
        // The head points along the ring, at the arc's end.
        const double hx = R * std::cos(to), hy = R * std::sin(to);
        // The tangent (tx, ty) points the way the angle grows and carries the tip; the normal (nx,
        // ny) points away from the centre and spreads the base 6 to either side of the ring.
        const double tx = -std::sin(to), ty = std::cos(to);
        const double nx = std::cos(to), ny = std::sin(to);
        g.beginFill(colour);
        g.moveTo(hx + tx * 7, hy + ty * 7);
        g.lineTo(hx + nx * 6, hy + ny * 6);
        g.lineTo(hx - nx * 6, hy - ny * 6);
        g.lineTo(hx + tx * 7, hy + ty * 7);
        g.endFill();
    }
}

Drawing plate(std::uint32_t colour) {
    return [colour](pf::Graphics& g, const Palette&) {
        g.lineStyle(2, colour);
        g.beginGradientFill(pf::GradientType::Linear, {PLATE_TOP, PLATE_BOTTOM}, {0.95, 0.95},
                            {0, 255}, pf::Matrix::gradientBox(WIDTH, HEIGHT, 90, 0, 0));
        // Set in by 1 on each side, so the 2 wide rim stays within 150 by 58.
        g.drawRoundRect(1, 1, WIDTH - 2, HEIGHT - 2, RADIUS);
        g.endFill();
        g.lineStyle();
    };
}

// Has the outline of the plate, so a veil or glow covers it exactly, corners included.
Drawing overlay(std::uint32_t colour, double alpha) {
    return [colour, alpha](pf::Graphics& g, const Palette&) {
        g.beginFill(colour, alpha);
        g.drawRoundRect(1, 1, WIDTH - 2, HEIGHT - 2, RADIUS);
        g.endFill();
    };
}

// The line under the title. The status texts of one button share this place, so their frame ranges
// must not overlap.
PartDesign status(const std::string& name, const std::string& text, std::uint32_t colour, int first,
                  int last) {
    return spanned(
        textPart(name, caption("Aldrich", 11, colour, pf::TextFormatAlign::Left, 50, 31, 96, 18),
                 text),
        first, last);
}

Keyframe alphaAt(const std::string& part, int at, double alpha, Ease ease = Ease::EaseInOut) {
    return {.part = part, .at = at, .alpha = alpha, .ease = ease};
}

ClipDesign burstDesign(const BurstLook& look) {
    // With one unavailable state, as for the heal, it takes frame 26, processing 27 to 42 and
    // error 43 to 54. With two, as for the energy, they take 26 and 27, and the rest moves on by
    // one to end at 55. An empty list gives 25 here, and processing would follow straight after
    // ready.
    const int unavailableLast = UNAVAILABLE_FIRST + static_cast<int>(look.unavailable.size()) - 1;
    const int processingFirst = unavailableLast + 1;
    const int processingLast = processingFirst + PROCESSING_LENGTH - 1;
    const int errorFirst = processingLast + 1, errorLast = errorFirst + ERROR_LENGTH - 1;

    ClipDesign design;
    design.totalFrames = errorLast;
    // Frame 1 has no label: it is the rest state the clip starts in.
    design.segments = {{1, 1, {}, SegmentEnd::Stop, {}},
                       {READY_FIRST, READY_LAST, {"ready"}, SegmentEnd::Loop, "ready"}};
    // A segment of one frame stops where it begins, so the state holds until another label is
    // played.
    for (int i = 0; i < static_cast<int>(look.unavailable.size()); ++i) {
        const int frame = UNAVAILABLE_FIRST + i;
        design.segments.push_back(
            {frame, frame, {look.unavailable[i].first}, SegmentEnd::Stop, {}});
    }
    design.segments.push_back(
        {processingFirst, processingLast, {"processing"}, SegmentEnd::Loop, "processing"});
    design.segments.push_back({errorFirst, errorLast, {"error"}, SegmentEnd::Stop, {}});

    // Copies for the drawings to capture: look belongs to the caller and may be gone by the time
    // they run.
    const std::uint32_t colour = look.colour;
    const bool bolt = look.bolt;
    PartDesign glow = spanned(drawn("glow", overlay(colour, 0.22)), READY_FIRST, READY_LAST);
    PartDesign icon = drawn(
        "icon",
        [colour, bolt](pf::Graphics& g, const Palette&) {
            g.beginFill(colour, 0.18);
            g.drawCircle(0, 0, 20);
            g.endFill();
            if (bolt) {
                drawBolt(g, colour);
            } else {
                drawCross(g, colour);
            }
        },
        27, HEIGHT / 2);
    // Parts without a span show in every state. What is pushed later lies above them, so the veils
    // also darken icon and title.
    design.parts = {
        drawn("plate", plate(colour)), std::move(glow), std::move(icon),
        textPart("title",
                 caption("Audiowide", 10, 0xFFFFFF, pf::TextFormatAlign::Left, 50, 12, 98, 18),
                 look.title),
        status("readyText", look.readyText, colour, READY_FIRST, READY_LAST)};
    for (int i = 0; i < static_cast<int>(look.unavailable.size()); ++i) {
        const int frame = UNAVAILABLE_FIRST + i;
        // The index keeps the part names apart. The veil goes in before its text, which therefore
        // stays bright on top.
        design.parts.push_back(
            spanned(drawn("dim" + std::to_string(i), overlay(DIM, 0.55)), frame, frame));
        design.parts.push_back(status("unavailableText" + std::to_string(i),
                                      look.unavailable[i].second, STATUS, frame, frame));
    }
    design.parts.push_back(
        spanned(drawn("dimProcessing", overlay(DIM, 0.35)), processingFirst, processingLast));
    design.parts.push_back(spanned(drawn(
                                       "spinner",
                                       [colour](pf::Graphics& g, const Palette&) {
                                           g.lineStyle(3, colour, 1, pf::CapsStyle::Round);
                                           // A bright quarter from the top to the right, then a
                                           // faint full ring. Without the bright part the turning
                                           // would not be seen.
                                           g.moveTo(0, -12);
                                           g.curveTo(12, -12, 12, 0);
                                           g.lineStyle(3, colour, 0.35, pf::CapsStyle::Round);
                                           g.drawCircle(0, 0, 12);
                                           g.lineStyle();
                                       },
                                       27, HEIGHT / 2),
                                   processingFirst, processingLast));
    design.parts.push_back(
        status("processingText", "PROCESSING", STATUS, processingFirst, processingLast));
    // The red sheet lies under the text pushed after it, so the message can be read during the
    // flash.
    design.parts.push_back(
        spanned(drawn("errorFlash", overlay(ERROR_RED, 0.6)), errorFirst, errorLast));
    design.parts.push_back(status("errorText", "NOT BOUGHT", ERROR_RED, errorFirst, errorLast));

    const int readyMiddle = (READY_FIRST + READY_LAST) / 2;
    Keyframe spinStart = key("spinner", processingFirst);
    spinStart.rotation = 0;
    Keyframe spinEnd = key("spinner", processingLast);
    // Ends one step short of a full turn, at 360 * 15 / 16 = 337.5 degrees. The jump back to 0 is
    // then the missing step of 22.5; ending at 360 would show the same pose twice and make the
    // spin hesitate.
    spinEnd.rotation = 360.0 * (PROCESSING_LENGTH - 1) / PROCESSING_LENGTH;
    // The glow has equal alpha at frames 2 and 25 and peaks at 13, so its loop closes smoothly.
    // The error sheet comes to rest at 0.3, leaving the button reddened while it holds.
    design.keyframes = {alphaAt("glow", READY_FIRST, 0.2),
                        alphaAt("glow", readyMiddle, 1),
                        alphaAt("glow", READY_LAST, 0.2),
                        spinStart,
                        spinEnd,
                        alphaAt("errorFlash", errorFirst, 1, Ease::EaseOut),
                        alphaAt("errorFlash", errorLast, 0.3)};
    return design;
}

// The reload button: one picture, the plate of the bursts with the reload's ring and what it costs.
ClipDesign reloadDesign() {
    // Being constexpr, it can be read in the icon's lambda without a capture.
    constexpr std::uint32_t colour = 0xFFCC33;
    ClipDesign design;
    design.parts = {
        drawn("plate", plate(colour)),
        drawn(
            "icon",
            [](pf::Graphics& g, const Palette&) {
                g.beginFill(colour, 0.18);
                g.drawCircle(0, 0, 20);
                g.endFill();
                drawReloadArrows(g, colour);
            },
            27, HEIGHT / 2),
        textPart("title",
                 caption("Audiowide", 14, 0xFFFFFF, pf::TextFormatAlign::Left, 50, 9, 98, 22),
                 "RELOAD"),
        status("costText", "ENDS TURN", colour, 1, 1)};
    return design;
}

} // namespace

// The labels given here become the segment names the buttons are played by, so they must match
// what the code asks for.
void registerBurstArt() {
    defineClip("reloadInterface", reloadDesign);
    defineClip("healingBurstInterface", [] {
        return burstDesign(
            {"HEAL BURST", "+25% HEALTH", 0x33FF66, false, {{"unavailable", "HEALTH FULL"}}});
    });
    defineClip("energyBurstInterface", [] {
        return burstDesign(
            {"ENERGY BURST",
             "+25% ENERGY",
             0x00E0D0,
             true,
             {{"unavailableFull", "ENERGY FULL"}, {"unavailableTurn", "POWER USED"}}});
    });
}

} // namespace vz::art
