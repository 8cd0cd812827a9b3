/*
 * Builds the design of one robot as plain data and registers it under "zanwuMecha". The outlines
 * go to zBody, which turns them into limbs; lights and flame are then hung on those limbs by name,
 * so zBody has to run before the attach calls. The timeline is a list of segments posed by the
 * shared motion helpers, apart from the take-off at its end.
 */
#include "art/RobotZanwuArt.hpp"

#include "art/RobotMotion.hpp"
#include "art/RobotZezazurBody.hpp"

namespace vz::art {

namespace rm = robotmotion;

namespace {

// Points are relative to the limb's own joint, with y growing downward, and a length says how far
// below that joint the next limb hangs: the shin is drawn to 84 and the foot's joint sits at 86.
// Fields not set here keep their defaults.
BodyOutlines enforcerOutlines() {
    BodyOutlines o;
    o.chest = {{-80, 10}, {-96, -100}, {-60, -176}, {70, -180}, {106, -110}, {88, 10}};
    o.chestPlate = {{-70, -96}, {92, -100}, {96, -70}, {-74, -66}};
    o.helmet = {{-40, 6}, {-44, -30}, {-30, -56}, {40, -58}, {56, -30}, {50, 6}};
    o.visor = {{-4, -40}, {54, -40}, {54, -22}, {-4, -22}};
    o.crest = {{-44, -30}, {-66, -44}, {-44, -50}};
    o.shoulder = {{-50, -34}, {46, -40}, {54, 14}, {-46, 20}};
    o.upperArm = {{-20, 8}, {20, 8}, {18, 72}, {-18, 72}};
    o.upperArmLength = 72;
    o.forearm = {{-26, 0}, {26, 0}, {30, 66}, {-30, 66}};
    o.forearmLength = 66;
    o.thigh = {{-30, -6}, {30, -6}, {26, 78}, {-26, 78}};
    o.thighLength = 78;
    o.shin = {{-26, 0}, {28, 0}, {34, 84}, {-30, 84}};
    o.shinLength = 86;
    o.foot = {{-40, -6}, {40, -6}, {70, 26}, {-48, 26}};
    o.neckY = -178;
    o.coreRadius = 20;
    o.gunWidth = 40;
    return o;
}

// Crouches, then rockets away upward.
std::vector<PoseKey> takeOff(int first, int launch, int last) {
    Pose low;
    // Hip, knee and ankle add up to -14 + 28 - 14 = 0, so the knees bend while the feet keep their
    // angle to the ground.
    low.turn = {{"rightLegUpper", -14}, {"rightLegLower", 28}, {"rightFoot", -14},
                {"leftLegUpper", -14},  {"leftLegLower", 28},  {"leftFoot", -14}};
    Pose gone;
    gone.dy = -1400;
    gone.grounded = false;
    // With 838, 850 and 939 the crouch is deepest at 850, the legs are straight again at 856 and
    // the body is 1400 higher at 939, so last must lie beyond launch + 6.
    return {{first, {}, Ease::EaseInOut},
            {launch, low, Ease::EaseInOut},
            {launch + 6, {}, Ease::EaseInOut},
            {last, gone, Ease::EaseInOut}};
}

RobotDesign enforcer() {
    RobotDesign d;
    d.totalFrames = 939;
    d.palette = {0xFF9A3C, 0x3A3236, 0xFFE14A, 0x161012, 0xFFE8D0, 0xFF5522};
    d.body = zBody(enforcerOutlines(), gunLabelsFor("railgun"));
    attach(d.body, partClip("thruster", "torso", -92, -44, "thrusterRocketBlast_1026"));
    attach(d.body, partClip("backBicep", "rightArmUpper", 0, 36, "backBicep_236"));
    attach(d.body, partClip("farBicep", "leftArmUpper", 0, 36, "backBicep_236", 0, true));
    attach(d.body, partClip("backFlasher", "torso", 16, -40, "backFlasher_1009"));
    // The ranges join without a gap from frame 2 to totalFrames, so moving one boundary means
    // moving its neighbour's and the frames passed to both helpers.
    d.segments = {
        segment(2, 70, {"hero"}, rm::idle(2, 70, 34, 8)),
        segment(71, 139, {"hero_aim"}, rm::raiseAim(71, 139)),
        segment(140, 175, {"aim"}, rm::holdAim(140, 175, 18)),
        segment(176, 233, {"shootLevel1"}, rm::fire(176, 179, 233, 20)),
        segment(234, 265, {"hit1"}, rm::hit(234, 265, 12)),
        segment(266, 321, {"reload"}, rm::reload(266, 321)),
        segment(322, 440, {"die"}, rm::collapse(322, 440)),
        segment(441, 469, {"Confiscate"}, rm::raiseAim(441, 469)),
        segment(470, 496, {"confiscate_loop"}, rm::holdAim(470, 496, 13)),
        segment(497, 546, {"confiscate_fire"}, rm::fire(497, 498, 546, 24)),
        segment(547, 549, {"Autofire"}),
        segment(550, 603, {"autofire_aim_1"}, rm::holdAim(550, 603, 18)),
        segment(604, 619, {"autofire_fire_1"}, rm::fire(604, 606, 619, 12)),
        segment(620, 692, {"autofire_aim_2"}, rm::holdAim(620, 692, 18)),
        segment(693, 710, {"autofire_fire_2"}, rm::fire(693, 694, 710, 12)),
        segment(711, 777, {"Blockade"}, rm::raiseAim(711, 777)),
        segment(778, 799, {"victory"}, rm::victory(778, 799)),
        segment(800, 837, {"victory_loop"}, rm::idle(800, 837, 18, 6)),
        segment(838, 939, {"victory_exit"}, takeOff(838, 850, 939)),
    };
    return d;
}

} // namespace

void registerZanwuArt() {
    defineRobot("zanwuMecha", enforcer);
}

} // namespace vz::art
