/*
 * Builds the designs of short effects out of vector drawings and registers them under their clip
 * names. Each builder fills a ClipDesign with its parts, and those that animate pass a table of
 * steps to pose, which turns it into keyframes. Part names tie the two together: the name given to
 * pose has to match the one given to drawn.
 */
#include "art/OneShotArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/NeonDrawing.hpp"
#include "art/PartBuilders.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

// One row of a pose table: the frame, the offset, one scale used for both axes, and the alpha.
struct Step {
    int at;
    double dx, dy, scale, alpha;
};

// Appends one eased-out keyframe per step to those the design already holds, so it can be called
// once for each part. Scaling x and y alike keeps the drawing's proportions.
void pose(ClipDesign& design, const std::string& part, std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
        auto k = key(part, s.at, Ease::EaseOut);
        k.dx = s.dx, k.dy = s.dy, k.scaleX = s.scale, k.scaleY = s.scale, k.alpha = s.alpha;
        design.keyframes.push_back(k);
    }
}

// A vent glow under the steam particle.
ClipDesign steamBurstDesign() {
    ClipDesign design;
    design.totalFrames = 50;
    design.parts = {drawn(
        "vent", [](pf::Graphics& g, const Palette&) { glowEllipse(g, 0, 0, 40, 14, 0xCCEEFF); })};
    // The glow doubles in size over the first 11 frames, then spreads slowly to 1.4 while the rest
    // of its alpha drains away.
    pose(design, "vent", {{1, 0, 0, 0.6, 0.9}, {12, 0, 0, 1.2, 0.5}, {50, 0, 0, 1.4, 0}});
    return design;
}

// The trap glows hotter until its (random) burst frame, flares, and smokes away.
ClipDesign firetrapDesign() {
    ClipDesign design;
    design.totalFrames = 60;
    design.parts = {drawn("heat", [](pf::Graphics& g,
                                     const Palette&) { glowDot(g, 36, 36, 40, 0xFF5522, 0.1); }),
                    drawn(
                        "flare",
                        [](pf::Graphics& g, const Palette&) {
                            // Drawn around (0, 0) and placed at (36, 36), so the flare grows from
                            // its own middle. The small pale dot goes on top of the wide orange
                            // one to make a hotter centre.
                            glowDot(g, 0, 0, 70, 0xFFAA33, 0.3);
                            glowDot(g, 0, 0, 36, 0xFFFFAA, 0.5);
                        },
                        36, 36),
                    drawn(
                        "smoke",
                        [](pf::Graphics& g, const Palette&) {
                            g.beginGradientFill(pf::GradientType::Radial, {0x555555, 0x333333},
                                                {0.7, 0}, {0, 255},
                                                pf::Matrix::gradientBox(120, 120, 0, -60, -60));
                            g.drawCircle(0, 0, 60);
                            g.endFill();
                        },
                        36, 36)};
    pose(design, "heat",
         {{1, 0, 0, 0.6, 0.4},
          {15, 0, 0, 1, 1},
          {20, 0, 0, 1.1, 1},
          {29, 0, 0, 1.3, 1},
          {40, 0, 0, 1.3, 0},
          {60, 0, 0, 1.3, 0}});
    // The two matching invisible steps at 1 and 19 hold the flare back; without the second it
    // would fade in from frame 1 instead of appearing at 20. It peaks at 29, as the heat starts to
    // fade.
    pose(design, "flare",
         {{1, 0, 0, 0.1, 0},
          {19, 0, 0, 0.1, 0},
          {20, 0, 0, 0.5, 0.8},
          {29, 0, 0, 1.4, 1},
          {38, 0, 0, 1.8, 0},
          {60, 0, 0, 1.8, 0}});
    // Smoke stays hidden until 28, just before the flare's peak, and then covers the fading heat
    // while rising 50 units.
    pose(design, "smoke",
         {{1, 0, 0, 0.3, 0}, {28, 0, 0, 0.3, 0}, {34, 0, -10, 1, 0.8}, {60, 0, -50, 1.8, 0}});
    return design;
}

ClipDesign smokeBallDesign() {
    ClipDesign design;
    design.totalFrames = 176;
    design.parts = {drawn("puff", [](pf::Graphics& g, const Palette&) {
        g.beginGradientFill(pf::GradientType::Radial, {0xE8E8EE, 0xB0B4C0, 0x8A90A0}, {0.9, 0.6, 0},
                            {0, 140, 255}, pf::Matrix::gradientBox(100, 100, 0, -50, -50));
        g.drawCircle(0, 0, 50);
        g.endFill();
    })};
    // The puff appears within two frames, then climbs 320 units and drifts 60 sideways. It is
    // still at 0.7 alpha at frame 90, so the fade falls in the second half.
    pose(design, "puff",
         {{1, 0, 0, 0.2, 0},
          {3, 0, 0, 0.4, 0.9},
          {90, 30, -160, 1.2, 0.7},
          {176, 60, -320, 1.8, 0}});
    return design;
}

// A small figure, arms and legs out, thrown off a building.
ClipDesign flungPersonDesign() {
    ClipDesign design;
    design.totalFrames = 120;
    design.parts = {drawn("figure", [](pf::Graphics& g, const Palette&) {
        // The strokes are the spine, one slanted line for both arms, and two legs that share the
        // hip at (0, 10).
        g.lineStyle(4, 0x223344);
        g.moveTo(0, -6);
        g.lineTo(0, 10);
        g.moveTo(-10, -4);
        g.lineTo(10, -10);
        g.moveTo(0, 10);
        g.lineTo(-7, 22);
        g.moveTo(0, 10);
        g.lineTo(8, 20);
        // Without this reset the head would get the limbs' dark outline.
        g.lineStyle();
        g.beginFill(0xFFCC99);
        g.drawCircle(0, -12, 5);
        g.endFill();
    })};
    // There are no keyframes: the figure holds one pose for its 120 frames, and this design gives
    // it no movement of its own.
    return design;
}

ClipDesign blinkenlightDesign() {
    ClipDesign design;
    design.parts = {drawn(
        "lamp", [](pf::Graphics& g, const Palette&) { glowDot(g, 0, 0, 10, 0x33CCFF, 0.3); })};
    return design;
}

} // namespace

// Both smoke ball names share one builder, so a change to smokeBallDesign shows in both clips.
void registerOneShotArt() {
    defineClip("steamBurst", steamBurstDesign);
    defineClip("firetrapExplode", firetrapDesign);
    defineClip("univercitySmokeBall", smokeBallDesign);
    defineClip("velocitySmokeBall", smokeBallDesign);
    defineClip("flungPerson1", flungPersonDesign);
    defineClip("BlinkenlightEffect", blinkenlightDesign);
}

} // namespace vz::art
