/*
 * Builds four robots on the basic mech body: three from one shared family builder and one with a
 * frame table of its own. The family builder takes a frame offset, power labels, a story flag, a
 * horns flag and a palette, and makes the stretches, body and dust from them. The frame count and
 * the landing dust use the same shifted numbers as the stretches, so they move together. The
 * register function supplies what differs between the variants.
 */
#include "art/PartBuilders.hpp"
#include "art/RobotBasicArt.hpp"
#include "art/RobotIdlePartsArt.hpp"
#include "art/RobotPartClipsArt.hpp"
#include "art/RobotPilotArt.hpp"

#include <array>

namespace vz::art {

namespace pf = vz::platform;
using M = Motion;

namespace {

// The Vadodo family: a heavy biped with a data fin on the helmet and a dish on the back.
RobotBody vadodoBody(bool horns) {
    RobotBody body = basicMechaBody();
    // The flag is captured by copy because the drawing is stored in the limb and outlives this
    // call.
    body.limbs.push_back(fitting("dataFin", "head", -10, -66,
                                 [horns](pf::Graphics& g, const Palette& p, RobotStyle s) {
                                     const RobotInks ink = robotInks(p, s);
                                     // Horns replace the fin: the early return skips both the
                                     // plate and its glowing inset.
                                     if (horns) {
                                         fillPolygon(g, ink.trim, {{-20, 0}, {-44, -62}, {-4, -6}});
                                         fillPolygon(g, ink.trim, {{26, 0}, {50, -58}, {36, -4}});
                                         return;
                                     }
                                     drawPlate(g, ink, {{-30, 4}, {-10, -64}, {10, -70}, {24, 4}});
                                     fillPolygon(g, ink.glow, {{-8, -8}, {2, -52}, {10, -8}});
                                 }));
    // Put at the front of the list, before the basic limbs, whereas the fin above goes at the end.
    body.limbs.insert(
        body.limbs.begin(),
        fitting("dish", "torso", -96, -150, [](pf::Graphics& g, const Palette& p, RobotStyle s) {
            const RobotInks ink = robotInks(p, s);
            g.lineStyle(4, ink.outline);
            g.beginFill(ink.plate);
            g.drawEllipse(-70, -50, 70, 110);
            g.endFill();
            g.lineStyle();
            g.beginFill(ink.glow);
            g.drawCircle(-36, 4, 8);
            g.endFill();
        }));
    return body;
}

// Vadodo's frames; the Devil plays everything from the aim hand-over on six frames earlier.
RobotDesign vadodoFamily(int offset, const std::array<const char*, 3>& powers, bool story,
                         bool horns, Palette palette) {
    // Frames below 88 stay put and later ones move back by the offset. With 6, frame 88 becomes 82
    // and 89 becomes 83, so the aim stretch shrinks from 57-88 to 57-82 and the stretches after it
    // stay joined.
    const auto at = [offset](int frame) { return frame < 88 ? frame : frame - offset; };
    // Loop labels carry their frame as text, so it has to be shifted here as well:
    // "spike_loop@430" at offset 0 becomes "spike_loop@424" at 6.
    const auto loop = [&](const char* label, int frame) {
        return std::string(label) + "@" + std::to_string(at(frame));
    };
    std::vector<Stretch> stretches = {
        {1, 56, {"hero"}, M::Idle},
        {57, at(88), {"hero_aim", "aim@61"}, M::Aim},
        {at(89), at(151), {"shootLevel1"}, M::Fire, at(102)},
        {at(152), at(188), {"hit1"}, M::Hit},
        {at(189), at(232), {"reload"}, M::Reload},
        {at(233), at(320), {"die"}, M::Collapse},
        {at(321), at(403), {powers[0]}, M::Settle},
        {at(404), at(454), {powers[1], loop("spike_loop", 430)}, M::Boot},
        {at(455), at(557), {powers[2], loop("nourish_loop", 520)}, M::Reload},
        {at(558), at(609), {"nourish_fire"}, M::Fire, at(558)},
        {at(610), at(666), {"victory", loop("victory_loop", 640)}, M::Victory},
        {at(667), at(723), {"victory_exit"}, M::Settle},
    };
    // These frames don't go through at(), so they follow on from 723 only at offset 0, which is
    // what the one story variant passes.
    if (story) {
        stretches.push_back({724, 812, {"zezazur_defense", "zezazur_loop@780"}, M::Aim});
    }
    RobotDesign d;
    // Read after the story stretch is added: 812 with it, 723 without, and 717 at offset 6.
    d.totalFrames = stretches.back().last;
    d.palette = palette;
    d.body = vadodoBody(horns);
    // Dust rises where the falling body lands.
    d.body.decor.push_back(spanned(nested("dust", DUST_LINE, -20, 500), at(290), at(290)));
    // Dust stirred at its feet, which settles once a match is under way.
    d.body.decor.push_back(nested("nearDust", DUST_OBJECT, 60, 490));
    d.body.decor.push_back(nested("farDust", DUST_OBJECT, 300, 480, 0.8));
    d.segments = stretchSegments(stretches);
    return d;
}

// Rudodaroda: crystal spikes on the shoulders.
RobotDesign rudodarodaDesign() {
    RobotDesign d;
    d.palette = pilotPalette(0x9C7CE8, 0x4E3A8A, 0x66F0FF, 0xB8FFFF);
    d.body = basicMechaBody();
    for (const char* side : {"left", "right"}) {
        // Only the left crystal is marked far; both arms share the same drawing.
        const bool far = std::string(side) == "left";
        d.body.limbs.push_back(fitting(
            std::string(side) + "Crystal", std::string(side) + "ArmUpper", 0, -30,
            [](pf::Graphics& g, const Palette& p, RobotStyle) {
                fillPolygon(g, p.accent, {{-24, 0}, {-14, -70}, {0, -10}});
                fillPolygon(g, p.glow, {{-4, 0}, {10, -92}, {20, 0}});
                fillPolygon(g, p.accent, {{16, 0}, {34, -56}, {36, 2}});
            },
            far));
    }
    // The four labels on the reload row carry no frame, so they enter at 102 and play the same
    // motion to 123.
    const std::vector<Stretch> stretches = {
        {1, 22, {"hero"}, M::Idle},
        {23, 60, {"hero_aim", "aim@27"}, M::Aim},
        {61, 85, {"shootLevel1"}, M::Fire, 66},
        {86, 101, {"hit1"}, M::Hit},
        {102, 123, {"reload", "Crystalline Burst", "Blackout", "Sublime Knowledge"}, M::Reload},
        {124, 167, {"die"}, M::Collapse},
        {168, 201, {"victory", "victory_loop@185"}, M::Victory},
        {202, 219, {"victory_exit"}, M::Settle},
    };
    d.totalFrames = 219;
    d.segments = stretchSegments(stretches);
    return d;
}

} // namespace

void registerVadodoArt() {
    defineRobot("vadodoMecha", [] {
        return vadodoFamily(0, {"Ancient Wisdom", "Data Spike", "Nourish The Soul"}, true, false,
                            pilotPalette(0x4FB878, 0x2C6B48, 0xE8D45A, 0x7CFFB0));
    });
    defineRobot("gideondebugMecha", [] {
        return vadodoFamily(0, {"Debug", "Overwrite", "Degauss"}, false, false,
                            pilotPalette(0x9AD8B4, 0x4E7A66, 0xFF66AA, 0xFF66AA));
    });
    defineRobot("devilMecha", [] {
        return vadodoFamily(6, {"Details", "Dust", "Due"}, false, true,
                            pilotPalette(0xB82626, 0x5A1010, 0xFFB020, 0xFFE040));
    });
    defineRobot("rudodarodaMecha", rudodarodaDesign);
}

} // namespace vz::art
