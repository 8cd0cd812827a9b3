/*
 * Extends the basic mech body with a mast, pairs it with a table of frame stretches and registers
 * the result as one robot. The design builder calls the body builder, then has the table cut into
 * segments. The frame numbers in the table and the total frame count have to agree.
 */
#include "art/RobotBasicArt.hpp"
#include "art/RobotPilotArt.hpp"

namespace vz::art {

namespace pf = vz::platform;
using M = Motion;

namespace {

// Rezuva's machine: a relay mast with a dish on the back, where its companions dock.
RobotBody rezuvaBody() {
    RobotBody body = basicMechaBody();
    // Goes in ahead of the basic limbs, so it comes first in the limb list.
    body.limbs.insert(body.limbs.begin(),
                      fitting("relayMast", "torso", -60, -170,
                              [](pf::Graphics& g, const Palette& p, RobotStyle s) {
                                  const RobotInks ink = robotInks(p, s);
                                  drawPlate(g, ink, {{-8, 0}, {8, 0}, {4, -100}, {-4, -100}});
                                  g.lineStyle(5, ink.outline);
                                  g.beginFill(ink.plateLight);
                                  g.drawEllipse(-56, -136, 112, 30);
                                  g.endFill();
                                  g.lineStyle();
                                  // The mast ends at -100 and the dish's lower edge lies at -106;
                                  // this unstroked lamp, from -118 to -98, covers the gap.
                                  g.beginFill(ink.glow);
                                  g.drawCircle(0, -108, 10);
                                  g.endFill();
                              }));
    return body;
}

RobotDesign rezuvaDesign() {
    // The rows run from 1 to 858 without a gap, so moving one end means moving the next start.
    // "aim@142" opens a second segment that replays 142 to 162 without the lead-in from 138.
    const std::vector<Stretch> stretches = {
        {1, 1, {}, M::Hold},
        {2, 11, {"hero"}, M::Idle},
        {12, 32, {"hero1"}, M::Boot},
        {33, 65, {"hero2"}, M::Settle},
        {66, 74, {"hero3"}, M::Idle},
        {75, 107, {"hero4"}, M::Boot},
        {108, 137, {"reload"}, M::Reload},
        {138, 162, {"hero_aim", "aim@142"}, M::Aim},
        {163, 198, {"shootLevel1"}, M::Fire, 165},
        {199, 219, {"hit1"}, M::Hit},
        {220, 259, {"Open Source"}, M::Settle},
        {260, 402, {"die"}, M::Collapse},
        {403, 543, {"Virus"}, M::Boot},
        {544, 603, {"Null Pointer"}, M::Fire, 567},
        {604, 709, {"victory", "victory_loop@680"}, M::Victory},
        {710, 763, {"victory_exit"}, M::Settle},
        {764, 858, {"buddies_leave", "hero_buddies@790"}, M::Idle},
    };
    RobotDesign d;
    d.totalFrames = 858;
    d.palette = pilotPalette(0x30C8E8, 0x145868, 0xFF8AD0, 0xFFFFFF);
    d.body = rezuvaBody();
    d.segments = stretchSegments(stretches);
    return d;
}

} // namespace

void registerRezuvaArt() {
    defineRobot("rezuvaMecha", rezuvaDesign);
}

} // namespace vz::art
