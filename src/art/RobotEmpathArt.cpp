/*
 * Describes a robot that leaves the basic mecha's limbs as they are and gets its look from
 * markers, each carrying a clip of its own class on a named part. Wings, lens, armour plates,
 * talons and shield bubble therefore follow the pose of the part they ride on. The timeline is one
 * table of stretches, several of them short holds.
 */
#include "art/RobotBasicArt.hpp"
#include "art/RobotIdlePartsArt.hpp"
#include "art/RobotPartClipsArt.hpp"
#include "art/RobotPilotArt.hpp"

namespace vz::art {

using M = Motion;

namespace {

// EMpath's machine: two plated wings on the back, a lens in the chest and armour plates on the
// limbs, which it sheds as it takes damage.
RobotBody empathBody() {
    RobotBody body = basicMechaBody();
    body.markers.push_back({"backWing", "torso", -60, -150, EMPATH_WING});
    body.markers.push_back({"frontWing", "torso", -30, -140, EMPATH_WING});
    body.markers.push_back({"lens", "torso", 20, -128, EMPATH_LENS});
    // All six plates are the same clip class and differ only in name, part and position. Positions
    // are in the part's own space, where limbs hang along +y: 30 on an upper arm is down from the
    // shoulder, while -40 on the head is above its joint.
    const struct {
        const char* name;
        const char* on;
        double x, y;
    } plates[] = {{"plateChest", "torso", -20, -60},     {"plateShoulder", "rightArmUpper", 0, 30},
                  {"plateGuard", "leftArmUpper", 0, 30}, {"plateThigh", "rightLegUpper", 0, 40},
                  {"plateShin", "rightLegLower", 0, 45}, {"plateHelmet", "head", 10, -40}};
    for (const auto& p : plates)
        body.markers.push_back({p.name, p.on, p.x, p.y, EMPATH_PLATE});
    body.markers.push_back({"nearTalon", "rightFoot", 40, 22, EMPATH_TALON});
    body.markers.push_back({"farTalon", "leftFoot", 40, 22, EMPATH_TALON});
    body.markers.push_back({"shieldBubble", "torso", 0, -110, SHIELD_BUBBLE});
    return body;
}

RobotDesign empathDesign() {
    const std::vector<Stretch> stretches = {
        {1, 1, {}, M::Hold},
        {2, 58, {"hero"}, M::Idle},
        {59, 105, {"hero_aim", "aim@63"}, M::Aim},
        {106, 154, {"shootLevel1"}, M::Fire, 108},
        {155, 192, {"hit1"}, M::Hit},
        {193, 232, {"reload"}, M::Reload},
        {233, 313, {"die"}, M::Collapse},
        {314, 318, {"Seg Fault"}, M::Hold},
        {319, 321, {"Sentinel"}, M::Hold},
        {322, 324, {"Overload"}, M::Hold},
        {325, 378, {"specialAttack"}, M::Fire, 350},
        {379, 439, {"victory", "victory_loop@410"}, M::Victory},
    };
    RobotDesign d;
    // Must equal the last frame of the final stretch.
    d.totalFrames = 439;
    d.palette = pilotPalette(0xE05050, 0x6A1A1A, 0xFFE060, 0x60FFE0);
    d.body = empathBody();
    d.segments = stretchSegments(stretches);
    return d;
}

} // namespace

void registerEmpathArt() {
    defineRobot("empathMecha", empathDesign);
}

} // namespace vz::art
