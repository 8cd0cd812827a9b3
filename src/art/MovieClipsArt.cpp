/*
 * Draws the small clips that the longer cutscenes place as nested parts, from talking mouths to a
 * jet and rising sparks, around a local origin. A builder returns a ClipDesign: parts carry the
 * drawing, segments cut the timeline into labelled runs, and keyframes move or fade a part by its
 * name. The last function ties the builders to the string names that nested() is given, so a
 * renamed clip has to change in both places. Several lengths come from movieframes and must stay
 * in step with it.
 */
#include "art/ArtLibrary.hpp"
#include "art/MovieArt.hpp"
#include "art/MovieScene.hpp"
#include "art/PartBuilders.hpp"

#include <cmath>
#include <numbers>

// The clips that the scripted movies place and their scripts drive.
namespace vz::art::movie {

namespace pf = vz::platform;
namespace mf = movieframes;

namespace {

void push(ClipDesign& design, std::vector<Keyframe> keys) {
    design.keyframes.insert(design.keyframes.end(), keys.begin(), keys.end());
}

// One mouth shape: the size of its opening and the frames it lasts. With holds set, its run ends
// in a stop instead of passing on to the next shape.
struct Shape {
    const char* label;
    double width, height;
    int frames;
    bool holds = false;
};

// A mouth clip: frame 1 at rest (held), then one short run of frames per shape, each running on
// into the next unless it holds.
ClipDesign mouthDesign(const std::vector<Shape>& shapes, const char* restLabel,
                       std::uint32_t lips) {
    ClipDesign design;
    // The sizes are captured by value because the returned drawing outlives them.
    auto lipsOf = [lips](double w, double h) {
        return [=](pf::Graphics& g, const Palette&) {
            g.lineStyle(2, 0x330011);
            g.beginFill(lips);
            g.drawEllipse(-w / 2, -h / 2 - 2, w, h + 4);
            g.endFill();
            g.lineStyle();
            // An opening of height 3 or less shows as closed lips without the dark inside; the
            // rest shape is 2 high.
            if (h > 3) {
                g.beginFill(0x220008);
                g.drawEllipse(-w / 2 + 3, -h / 2, w - 6, h);
                g.endFill();
            }
        };
    };
    SegmentDesign rest{1, 1, {}, SegmentEnd::Stop, {}};
    if (*restLabel) rest.labels = {restLabel};
    design.segments.push_back(rest);
    design.parts.push_back(spanned(drawn("mouth_rest", lipsOf(30, 2)), 1, 1));
    // The shapes lie end to end from frame 2. With the main mouth's runs of three, T takes frames
    // 2 to 4, AW 5 to 7 and Tt 23 to 25, so changing one length shifts the shapes after it.
    int first = 2;
    for (const auto& shape : shapes) {
        const int last = first + shape.frames - 1;
        design.segments.push_back(
            {first, last, {shape.label}, shape.holds ? SegmentEnd::Stop : SegmentEnd::Next, {}});
        design.parts.push_back(
            spanned(drawn(std::string("mouth_") + shape.label, lipsOf(shape.width, shape.height)),
                    first, last));
        first = last + 1;
    }
    // first is already one past the last shape. The side mouth's runs of 5, 5, 5, 6 and 1 end at
    // 23, the frame SIDE_MOUTH_CLOSED names, so they must keep adding up to 22.
    design.totalFrames = first - 1;
    return design;
}

// Eight shapes of three frames; after the last the clip comes round to frame 1, "start", and
// rests there.
ClipDesign mainMouthDesign() {
    return mouthDesign({{"T", 30, 8, 3},
                        {"AW", 26, 22, 3},
                        {"K", 32, 10, 3},
                        {"E", 38, 8, 3},
                        {"S", 36, 4, 3},
                        {"o", 18, 18, 3},
                        {"r", 22, 12, 3},
                        {"Tt", 30, 6, 3}},
                       "start", 0xCC6688);
}

// The side mouth rests on frame 1 and closes on "start", its frame 23.
ClipDesign sideMouthDesign() {
    return mouthDesign({{"Who", 16, 16, 5},
                        {"I", 30, 14, 5},
                        {"Ss", 34, 4, 5},
                        {"it", 28, 8, 6},
                        {"start", 26, 2, 1, true}},
                       "", 0x8844AA);
}

// The mouth is a nested clip 32 below the bust's mid-face origin, so it can change shape while the
// bust stands still.
ClipDesign sideBustDesign() {
    ClipDesign design;
    design.parts = {
        drawn("bust",
              [](pf::Graphics& g, const Palette&) { drawBust(g, 0x9A88B0, 0x1A0A2A, 0x331155); }),
        nested("sideMouth", "zavizodaSideMouth", 0, 32)};
    return design;
}

ClipDesign chatterFlipDesign() {
    ClipDesign design;
    design.totalFrames = 12;
    design.parts = {drawn("static", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0xCC99FF, 0.35);
        // Offsets and widths are remainders of the index, so the bars look uneven yet come out the
        // same at each drawing: bar 1 starts at x -53 and is 143 wide.
        for (int i = 0; i < 9; ++i) {
            g.drawRect(-90 + (i * 37) % 60, -100 + i * 24, 90 + (i * 53) % 80, 4 + i % 3);
        }
        g.endFill();
    })};
    // Keys fall on odd frames and f % 4 alternates them: full on 1, 5 and 9, dim on 3, 7 and 11.
    for (int f = 1; f <= 12; f += 2) {
        push(design, {fade("static", f, f % 4 == 1 ? 1.0 : 0.3)});
    }
    return design;
}

ClipDesign heartDesign() {
    ClipDesign design;
    design.parts = {drawn("heart", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0xFF3366, 0.3);
        g.drawCircle(0, 0, 60);
        g.endFill();
        g.lineStyle(3, 0x660022);
        g.beginFill(0xFF3366);
        g.moveTo(0, 36);
        g.curveTo(-60, -6, -32, -34);
        g.curveTo(-12, -50, 0, -20);
        g.curveTo(12, -50, 32, -34);
        g.curveTo(60, -6, 0, 36);
        g.endFill();
        g.lineStyle();
    })};
    return design;
}

// Three faces of falling brightness meet at (0, 0), so moving that corner means changing three
// polygons. Their first points are repeated because the outline is stroked and polygon does not
// close a path.
ClipDesign cubeDesign() {
    ClipDesign design;
    design.parts = {drawn("cube", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0x33CCFF, 0.3);
        g.drawCircle(0, 0, 60);
        g.endFill();
        g.lineStyle(3, 0x003355);
        g.beginFill(0x66DDFF);
        polygon(g, {{0, -40}, {36, -20}, {0, 0}, {-36, -20}, {0, -40}});
        g.endFill();
        g.beginFill(0x2299CC);
        polygon(g, {{-36, -20}, {0, 0}, {0, 42}, {-36, 22}, {-36, -20}});
        g.endFill();
        g.beginFill(0x11668A);
        polygon(g, {{36, -20}, {0, 0}, {0, 42}, {36, 22}, {36, -20}});
        g.endFill();
        g.lineStyle();
    })};
    return design;
}

ClipDesign runeRingDesign() {
    ClipDesign design;
    design.parts = {drawn("rune", [](pf::Graphics& g, const Palette&) {
        g.lineStyle(6, 0x66FFCC, 0.9);
        g.drawCircle(0, 0, 200);
        g.lineStyle(2, 0x66FFCC, 0.7);
        g.drawCircle(0, 0, 170);
        // Twelve marks 30 degrees apart, centred at radius 185, halfway between the two circles.
        // The second stroke stops at the centre, so a mark is a diagonal with one arm and not a
        // cross.
        for (int i = 0; i < 12; ++i) {
            const double a = i * std::numbers::pi / 6;
            const double x = 185 * std::cos(a), y = 185 * std::sin(a);
            g.moveTo(x - 8, y - 8);
            g.lineTo(x + 8, y + 8);
            g.moveTo(x + 8, y - 8);
            g.lineTo(x, y);
        }
        g.lineStyle();
    })};
    return design;
}

// Five balls, one to a frame from 2 to 6, on segments that stop, so the clip stays on the ball it
// is sent to. Frame 1 has no ball.
ClipDesign explosionBallDesign() {
    ClipDesign design;
    design.totalFrames = 6;
    const std::uint32_t colours[] = {0xFFAA33, 0xFF6633, 0xFFDD66, 0xFF3322, 0xFFFFAA};
    for (int f = 2; f <= 6; ++f) {
        design.segments.push_back({f, f, {}, SegmentEnd::Stop, {}});
        // The radius grows from 24 on frame 2 to 44 on frame 6. The loop must not outrun the five
        // colours, which f - 2 indexes.
        const double size = 14 + f * 5;
        const std::uint32_t colour = colours[f - 2];
        design.parts.push_back(spanned(drawn("ball" + std::to_string(f - 1),
                                             [size, colour](pf::Graphics& g, const Palette&) {
                                                 g.beginFill(colour, 0.5);
                                                 g.drawCircle(0, 0, size * 1.4);
                                                 g.endFill();
                                                 g.beginFill(colour);
                                                 g.drawCircle(0, 0, size);
                                                 g.endFill();
                                                 g.beginFill(0xFFFFEE);
                                                 g.drawCircle(-size * 0.2, -size * 0.2, size * 0.4);
                                                 g.endFill();
                                             }),
                                       f, f));
    }
    return design;
}

// The jet points along +x with its flame behind, so rotation 0 flies right and 180 flies left.
void drawJet(pf::Graphics& g, const Palette&) {
    g.beginFill(0xFFAA33, 0.7);
    polygon(g, {{-30, -3}, {-60, 0}, {-30, 3}});
    g.endFill();
    g.lineStyle(1.5, 0x111111);
    g.beginFill(0x667788);
    polygon(g, {{30, 0}, {-24, -6}, {-30, 0}, {-24, 6}, {30, 0}});
    polygon(g, {{4, -2}, {-12, -22}, {-18, -22}, {-10, -2}});
    polygon(g, {{4, 2}, {-12, 22}, {-18, 22}, {-10, 2}});
    g.endFill();
    g.lineStyle();
}

// Four flights across the sky, each ending on a frame where the fighter draws its next.
ClipDesign fighterDesign() {
    ClipDesign design;
    design.totalFrames = mf::FIGHTER_FLIGHT_ENDS[3];
    const char* labels[] = {"a", "b", "c", "d"};
    struct Path {
        double x0, y0, x1, y1, turn;
    };
    // Flights start and end 80 outside the 720-wide picture, so the jump to the next start is out
    // of sight. The turns roughly follow the paths: the third climbs 280 over 880, about 18
    // degrees, and is drawn at -20.
    const Path paths[] = {{-80, 90, W + 80, 60, 0},
                          {W + 80, 160, -80, 110, 180},
                          {-80, 300, W + 80, 20, -20},
                          {W + 80, 40, -80, 240, 165}};
    design.parts = {drawn("jet", drawJet)};
    int first = 1;
    for (int i = 0; i < 4; ++i) {
        const int last = mf::FIGHTER_FLIGHT_ENDS[i];
        design.segments.push_back({first, last, {labels[i]}, SegmentEnd::Next, {}});
        // Both keys carry the same rotation, so the heading stays constant in flight. The next
        // pair begins one frame later: 1 to 72, then 73 to 139.
        Keyframe from = key("jet", first), to = key("jet", last);
        from.dx = paths[i].x0, from.dy = paths[i].y0, from.rotation = paths[i].turn;
        to.dx = paths[i].x1, to.dy = paths[i].y1, to.rotation = paths[i].turn;
        push(design, {from, to});
        first = last + 1;
    }
    return design;
}

ClipDesign blockDesign() {
    ClipDesign design;
    design.totalFrames = 40;
    design.parts = {drawn("stone", [](pf::Graphics& g, const Palette&) {
        g.lineStyle(2, 0x0A2A22);
        g.beginFill(0x3A6A5A);
        g.drawRect(-30, -22, 60, 44);
        g.endFill();
        g.lineStyle(1, 0x99FFCC, 0.6);
        g.moveTo(-22, -8);
        g.lineTo(10, -8);
        g.moveTo(-22, 4);
        g.lineTo(22, 4);
        g.lineStyle();
    })};
    // The last pose repeats the first, so the bobbing shows no jump when the clip starts over.
    Keyframe a = key("stone", 1, Ease::EaseInOut), b = key("stone", 20, Ease::EaseInOut),
             c = key("stone", 40);
    a.dy = 0, b.dy = -16, c.dy = 0;
    a.rotation = -4, b.rotation = 4, c.rotation = -4;
    push(design, {a, b, c});
    return design;
}

ClipDesign sparkLineDesign() {
    ClipDesign design;
    design.totalFrames = mf::SPARK_LINE_LOOP_END;
    design.parts = {drawn("trace",
                          [](pf::Graphics& g, const Palette&) {
                              g.lineStyle(2, 0x66FFFF, 0.3);
                              g.moveTo(0, 0);
                              g.lineTo(300, 0);
                              g.lineStyle();
                          }),
                    drawn("spark", [](pf::Graphics& g, const Palette&) {
                        g.beginFill(0x66FFFF, 0.4);
                        g.drawCircle(0, 0, 12);
                        g.endFill();
                        g.beginFill(0xFFFFFF);
                        g.drawCircle(0, 0, 4);
                        g.endFill();
                    })};
    // The two spark keys at 0 keep it waiting while the trace stretches from its left end to the
    // full 300. From frame 35 to 97 the spark then runs along the trace.
    Keyframe s0 = key("spark", 1), s1 = key("spark", mf::SPARK_LINE_LOOP_START),
             s2 = key("spark", mf::SPARK_LINE_LOOP_END);
    s0.dx = 0, s1.dx = 0, s2.dx = 300;
    Keyframe t0 = key("trace", 1), t1 = key("trace", mf::SPARK_LINE_LOOP_START);
    t0.scaleX = 0.01, t1.scaleX = 1;
    push(design, {s0, s1, s2, t0, t1});
    return design;
}

ClipDesign risingSparkDesign() {
    ClipDesign design;
    design.totalFrames = mf::RISING_SPARK_END;
    design.parts = {drawn("ember", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0xFFCC33, 0.4);
        g.drawCircle(0, 0, 9);
        g.endFill();
        g.beginFill(0xFFFFAA);
        g.drawCircle(0, 0, 3.5);
        g.endFill();
    })};
    // Climbs 340 while drifting 30 to the right. Placed on the ground line at 450, it ends at y
    // 110.
    Keyframe a = key("ember", 1), b = key("ember", mf::RISING_SPARK_END);
    a.dy = 0, a.alpha = 1, a.dx = 0;
    b.dy = -340, b.alpha = 0.1, b.dx = 30;
    push(design, {a, b});
    return design;
}

ClipDesign smokerDesign() {
    return ClipDesign{};
}

} // namespace

// The builders are passed as functions, not called here. zavizodaSideBust itself nests
// zavizodaSideMouth, so those two names belong together.
void registerScriptedMovieClips() {
    defineClip("zavizodaMainMouth", mainMouthDesign);
    defineClip("zavizodaSideMouth", sideMouthDesign);
    defineClip("zavizodaSideBust", sideBustDesign);
    defineClip("zavizodaChatterFlip", chatterFlipDesign);
    defineClip("zavizodaSmoker", smokerDesign);
    defineClip("duruvuHeart", heartDesign);
    defineClip("duruvuCube", cubeDesign);
    defineClip("duruvuRuneRing", runeRingDesign);
    defineClip("duruvuExplosionBall", explosionBallDesign);
    defineClip("duruvuFighter", fighterDesign);
    defineClip("dizadeviBlock", blockDesign);
    defineClip("dizadeviSparkLine", sparkLineDesign);
    defineClip("zanwuRisingSpark", risingSparkDesign);
}

} // namespace vz::art::movie
