/*
 * Describes a gunship built on the basic mecha, with a jet pack and a pair of cannons behind the
 * body and two jet clips at the pack's nozzles. One table of stretches gives the timeline, and a
 * second robot is registered as a variant that reuses both body and timeline in another palette.
 */
#include "art/RobotBasicArt.hpp"
#include "art/RobotPartClipsArt.hpp"
#include "art/RobotPilotArt.hpp"

namespace vz::art {

namespace pf = vz::platform;
using M = Motion;

namespace {

// Duruvu's gunship: twin shoulder cannons (the Gemini Cannon) and a jet pack with two nozzles.
RobotBody duruvuBody() {
    RobotBody body = basicMechaBody();
    // The pack goes in first and the cannons at index 1, so the pack is furthest back, the cannons
    // cover it and the body covers both. begin() is called afresh for the second insert because
    // the first may have moved the vector's storage.
    body.limbs.insert(
        body.limbs.begin(),
        fitting("jetPack", "torso", -80, -160, [](pf::Graphics& g, const Palette& p, RobotStyle s) {
            const RobotInks ink = robotInks(p, s);
            for (double x : {-50.0, -14.0}) {
                drawPlate(g, ink, {{x, 0}, {x + 30, 0}, {x + 34, 130}, {x - 4, 130}});
                g.beginFill(ink.glow, 0.8);
                g.drawEllipse(x - 2, 130, 34, 16);
                g.endFill();
            }
        }));
    body.limbs.insert(
        body.limbs.begin() + 1,
        fitting("twinCannons", "torso", 0, -150,
                [](pf::Graphics& g, const Palette& p, RobotStyle s) {
                    const RobotInks ink = robotInks(p, s);
                    for (double y : {-34.0, -10.0}) {
                        drawPlate(g, ink, {{-30, y}, {120, y - 6}, {120, y + 14}, {-30, y + 18}});
                        g.beginFill(ink.glow);
                        // The muzzle end runs from y - 6 to y + 14, so y + 4 is its middle.
                        g.drawCircle(122, y + 4, 6);
                        g.endFill();
                    }
                }));
    // These are the nozzle centres in torso space. The pack hangs at (-80, -160), so the first is
    // at -80 - 50 + 15 = -115 across and -160 + 130 + 8 = -22 down. Moving the pack or its nozzles
    // means changing them here too.
    for (double x : {-115.0, -79.0})
        body.markers.push_back({x < -100 ? "jetBack" : "jetFront", "torso", x, -22, DURUVU_JET});
    return body;
}

RobotDesign duruvuDesign() {
    // The variant plays this same table, so a label that either robot needs has to be in it.
    const std::vector<Stretch> stretches = {
        {1, 32, {"hero"}, M::Idle},
        {33, 76, {"hero1"}, M::Boot},
        {77, 104, {"hero2"}, M::Settle},
        {105, 130, {"hero3"}, M::Idle},
        {131, 171, {"hero_aim", "aim@135"}, M::Aim},
        {172, 235, {"shootLevel1"}, M::Fire, 180},
        {236, 261, {"hit1"}, M::Hit},
        {262, 317, {"reload"}, M::Reload},
        {318, 416, {"die"}, M::Collapse},
        {417, 450, {"Turbocharge", "Hypercharge", "turbo_aim@440"}, M::Settle},
        {451, 520, {"turbo_fire"}, M::Fire, 461},
        {521, 555, {"Gemini Cannon", "Auto-Turret", "gemini_loop@545"}, M::Boot},
        {556, 603, {"gemini_fire"}, M::Fire, 564},
        // Mk II's flash hands over at 631, Duruvu's at 667.
        {604, 667, {"EMP", "E.C.M."}, M::Settle},
        {668, 719, {"victory", "victory_loop@700"}, M::Victory},
        {720, 856, {"victory_exit"}, M::Aim},
    };
    RobotDesign d;
    d.totalFrames = 856;
    d.palette = pilotPalette(0x3A86F0, 0x1C3E78, 0xFFD23A, 0x8CF0FF);
    d.body = duruvuBody();
    d.segments = stretchSegments(stretches);
    return d;
}

} // namespace

void registerDuruvuArt() {
    defineRobot("duruvuMecha", duruvuDesign);
    defineRobotVariant("sabinemkiiMecha", "duruvuMecha",
                       pilotPalette(0x5A6C84, 0x2A3240, 0xFF4A3A, 0xFF7A5A));
}

} // namespace vz::art
