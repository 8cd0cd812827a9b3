/*
 * Defines the three small looping clips that the heal and prosody particles nest inside
 * themselves. Class names and lengths come from PARTICLE_LOOPS, and the order of its entries
 * decides which drawing each one gets. A shared builder turns one drawing into a loop that scales,
 * fades and turns it, while the outer particle poses the whole on top.
 */
#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"
#include "art/RasterPart.hpp"
#include "art/TileModifierArt.hpp"

// The inner loops of the heal and energy particles.
namespace vz::art {

namespace pf = vz::platform;

namespace {

void drawHealCross(pf::Graphics& g, const Palette&) {
    g.beginFill(0x33FF66, 0.35);
    g.drawCircle(0, 0, 16);
    g.endFill();
    g.lineStyle(2, 0x0A5228);
    g.beginFill(0x99FFBB);
    g.drawRect(-4, -11, 8, 22);
    g.endFill();
    g.beginFill(0x99FFBB);
    g.drawRect(-11, -4, 22, 8);
    g.endFill();
    g.lineStyle();
}

void drawSpark(pf::Graphics& g, std::uint32_t colour, double size) {
    g.beginFill(colour, 0.35);
    g.drawCircle(0, 0, size * 1.4);
    g.endFill();
    g.beginFill(colour);
    // Four tips at the full size alternate with four notches at 0.3 of it on both axes, so a size
    // of 14 puts them at 4.2. The shape looks the same after a quarter turn.
    g.moveTo(0, -size);
    g.lineTo(size * 0.3, -size * 0.3);
    g.lineTo(size, 0);
    g.lineTo(size * 0.3, size * 0.3);
    g.lineTo(0, size);
    g.lineTo(-size * 0.3, size * 0.3);
    g.lineTo(-size, 0);
    g.lineTo(-size * 0.3, -size * 0.3);
    g.lineTo(0, -size);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.9);
    g.drawCircle(0, 0, size * 0.25);
    g.endFill();
}

// A loop of `last` frames: frame 1 at rest, then frames 2..last turning and breathing.
ClipDesign loopDesign(int last, Drawing drawing, double turn, double grow) {
    ClipDesign design;
    design.totalFrames = last;
    design.segments = {{2, last, {"loopPoint"}, SegmentEnd::Loop, "loopPoint"}};
    design.parts = {rastered("shape", std::move(drawing))};
    // Integer division: a last frame of 20 gives 11. Below 4 the middle would land on frame 2 and
    // clash with the first keyframe.
    const int mid = (2 + last) / 2;
    for (auto [at, scale, alpha, rotation] :
         {std::tuple{2, 1.0, 1.0, 0.0}, {mid, grow, 0.7, turn / 2}, {last, 1.0, 1.0, turn}}) {
        Keyframe k = key("shape", at, Ease::EaseInOut);
        k.scaleX = k.scaleY = scale;
        k.alpha = alpha;
        k.rotation = rotation;
        design.keyframes.push_back(k);
    }
    return design;
}

} // namespace

void registerParticleLoopArt() {
    const auto& loops = PARTICLE_LOOPS;
    defineClip(loops[0].className,
               [last = loops[0].lastFrame] { return loopDesign(last, drawHealCross, 0, 1.2); });
    // The quarter turn ends on a pose that looks just like the start, so the jump back to the loop
    // point does not show.
    defineClip(loops[1].className, [last = loops[1].lastFrame] {
        return loopDesign(
            last, [](pf::Graphics& g, const Palette&) { drawSpark(g, 0xFFCC33, 14); }, 90, 1.3);
    });
    // Turns the other way, and a grow below 1 makes it shrink to 0.7 at mid-loop instead of
    // swelling.
    defineClip(loops[2].className, [last = loops[2].lastFrame] {
        return loopDesign(
            last, [](pf::Graphics& g, const Palette&) { drawSpark(g, 0x996633, 11); }, -90, 0.7);
    });
}

} // namespace vz::art
