/*
 * Registers one robot: the basic mech body with a drawn cable and five markers, driven by a table
 * of frame stretches. The cable carries its own drawing, whereas a marker names a clip by constant
 * and gives the part and offset it sits at. The design builder joins that body with the palette
 * and the segments cut from the table.
 */
#include "art/RobotBasicArt.hpp"
#include "art/RobotIdlePartsArt.hpp"
#include "art/RobotPartClipsArt.hpp"
#include "art/RobotPilotArt.hpp"

namespace vz::art {

namespace pf = vz::platform;
using M = Motion;

namespace {

// Vivi's brawler: a slim pink frame with a big fist on the guard arm, a booster on the gun
// forearm and a ponytail of cable on the helmet.
RobotBody viviBody() {
    RobotBody body = basicMechaBody();
    body.limbs.push_back(
        fitting("cable", "head", -34, -40, [](pf::Graphics& g, const Palette& p, RobotStyle s) {
            const RobotInks ink = robotInks(p, s);
            // The cable is a stroke without a fill, with round caps for soft ends; the bare
            // lineStyle() at the end clears it.
            g.lineStyle(10, ink.trim, 1, pf::CapsStyle::Round, pf::JointStyle::Round);
            g.moveTo(0, 0);
            g.curveTo(-40, 10, -54, 70);
            g.lineStyle();
        }));
    body.markers.push_back({"leftBootJet", "leftFoot", 10, 30, BOOT_JET});
    body.markers.push_back({"rightBootJet", "rightFoot", 10, 30, BOOT_JET});
    body.markers.push_back({"backFist", "leftArmLower", 0, 96, VIVI_FIST});
    body.markers.push_back({"forearm", "rightArmLower", 0, 30, VIVI_BOOSTER});
    body.markers.push_back({"farFinger", "rightArmLower", -14, 80, FAR_FINGER});
    return body;
}

RobotDesign viviDesign() {
    // The number after Fire is the shot's frame and belongs inside its row: 177 is ten frames into
    // 167-206. "attack_recovery@330" gives 330-355 a segment of its own, entered without replaying
    // the shot at 240.
    const std::vector<Stretch> stretches = {
        {1, 76, {"hero"}, M::Idle},
        {77, 166, {"hero_aim", "aim@81"}, M::Aim},
        {167, 206, {"shootLevel1"}, M::Fire, 177},
        {230, 355, {"nitro_fire", "attack_recovery@330"}, M::Fire, 240},
        {356, 387, {"hit1"}, M::Hit},
        {388, 562, {"Fire Trap"}, M::Boot},
        {563, 630, {"die"}, M::Collapse},
        {631, 632, {"Nitro Punch"}, M::Hold},
        {633, 715, {"Power Armor", "power_armor_aim@700"}, M::Settle},
        {716, 834, {"armor_fire"}, M::Fire, 727},
        {835, 909, {"armor_hero"}, M::Idle},
        {910, 998, {"reload"}, M::Reload},
        {999, 1184, {"victory", "victory_loop@1150"}, M::Victory},
        {1185, 1313, {"victory_exit"}, M::Settle},
    };
    RobotDesign d;
    d.totalFrames = 1313;
    d.palette = pilotPalette(0xFF5A96, 0x8A2050, 0xFFD040, 0xFFF080);
    d.body = viviBody();
    d.segments = stretchSegments(stretches);
    return d;
}

} // namespace

void registerViviArt() {
    defineRobot("viviMecha", viviDesign);
}

} // namespace vz::art
