/*
 * Defines two robots and the small craft that both show beside them. Each robot starts as a set of
 * outlines that zBody turns into limbs; attached clips, decor and a list of timeline segments are
 * then added to the design. Most poses come from the shared motion helpers, while the hovering and
 * the descent are built here. The second robot also nests the first, by its registered name, in a
 * scene at the end of its timeline, so renaming "auxexisMecha" means changing that scene too.
 */
#include "art/RobotZezazurArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"
#include "art/RobotIdlePartsArt.hpp"
#include "art/RobotMotion.hpp"
#include "art/RobotZezazurBody.hpp"
#include "art/ShotArt.hpp"

#include <tuple>

namespace vz::art {

namespace pf = vz::platform;
namespace rm = robotmotion;

namespace {

// A move from high above down to the robot's place.
std::vector<PoseKey> descend(int first, int last, double height) {
    // Both keys switch grounded off, the landing one as well, so the setting does not change
    // partway through the drop. For the entrance this means 900 above at frame 718 and in place at
    // 751.
    Pose above;
    above.dy = -height;
    above.grounded = false;
    Pose landed;
    landed.grounded = false;
    return {{first, above, Ease::EaseOut}, {last, landed, Ease::EaseInOut}};
}

// Hovers: the whole body bobs off the ground.
std::vector<PoseKey> hover(int first, int last, int period, double lift) {
    std::vector<PoseKey> keys;
    bool up = true;
    // Keys fall every half period and alternate between lifted and level, starting lifted.
    // hover(2, 70, 34, 8) sets -8 at 2 and 36, 0 at 19 and 53, then the closing key at 70. The
    // half is an integer division, so period must be at least 2 for the loop to advance.
    for (int f = first; f < last; f += period / 2, up = !up) {
        Pose p;
        p.dy = up ? -lift : 0;
        keys.push_back({f, p, Ease::EaseInOut});
    }
    // The loop stops short of last, so this key is the only one there and the segment ends level
    // whatever the period.
    keys.push_back({last, {}, Ease::EaseInOut});
    return keys;
}

// Drawn around its own origin, so the place given where it is nested is roughly the middle of the
// hull. The glow ellipse starts at -48, left of the hull's tip at -40, and shows behind it as
// exhaust.
ClipDesign skiff() {
    ClipDesign c;
    c.palette = {0xF4E8C0, 0xB08A3C, 0x66E0FF, 0x2A1A0C, 0xFFFFFF, 0x66E0FF};
    c.parts.push_back(drawn("hull", [](pf::Graphics& g, const Palette& p) {
        drawPlate(g, robotInks(p, RobotStyle::Basic),
                  {{-40, 0}, {-24, -12}, {30, -12}, {46, 0}, {30, 10}, {-24, 10}});
        g.beginFill(p.accent, 0.9);
        g.drawCircle(8, -14, 9);
        g.endFill();
        g.beginFill(p.glow, 0.6);
        g.drawEllipse(-48, -4, 14, 8);
        g.endFill();
    }));
    return c;
}

// The upper arm's length, the neck height and the gun width are left at their defaults, so a
// change to those defaults shows on this robot. The shin comes to a point at 100, while the ankle
// sits a little higher, at 96.
BodyOutlines lawgiverOutlines() {
    BodyOutlines o;
    o.chest = {{-58, 10}, {-86, -70}, {-70, -178}, {-20, -204}, {60, -198}, {100, -120}, {70, 10}};
    o.chestPlate = {{-46, -150}, {56, -156}, {66, -60}, {10, -20}, {-40, -60}};
    o.helmet = {{-30, 4}, {-40, -44}, {-10, -80}, {34, -78}, {52, -40}, {42, 4}};
    o.crest = {{-18, -74}, {6, -150}, {16, -76}, {30, -130}, {34, -74}};
    o.visor = {{4, -48}, {50, -46}, {46, -30}, {6, -30}};
    o.shoulder = {{-50, -36}, {30, -48}, {56, -10}, {40, 24}, {-44, 20}};
    o.upperArm = {{-16, 8}, {16, 8}, {13, 82}, {-13, 82}};
    o.forearm = {{-20, 0}, {20, 0}, {28, 74}, {-28, 74}};
    o.forearmLength = 74;
    o.thigh = {{-24, -6}, {24, -6}, {16, 86}, {-16, 86}};
    o.thighLength = 86;
    o.shin = {{-16, 0}, {18, 0}, {34, 70}, {0, 100}, {-30, 70}};
    o.shinLength = 96;
    o.foot = {{-26, -4}, {26, -4}, {40, 22}, {-34, 22}};
    o.coreRadius = 26;
    return o;
}

RobotDesign lawgiver() {
    RobotDesign d;
    d.totalFrames = 751;
    d.palette = {0xF2F0E6, 0xC9A03A, 0xFFD84A, 0x2A2010, 0xFFFFFF, 0xFFE066};
    d.body = zBody(lawgiverOutlines(), gunLabelsFor("shock"));
    attach(d.body, partClip("backBicep", "rightArmUpper", 0, 40, "backBicep_236"));
    attach(d.body, partClip("farBicep", "leftArmUpper", 0, 40, "backBicep_236", 0, true));
    attach(d.body, partClip("backFlasher", "torso", -70, -150, "backFlasher_1009"));
    attach(d.body, partClip("hipFlasher", "torso", 60, -10, "backFlasher_1009"));
    // The span covers the whole timeline; its end repeats totalFrames and has to change with it.
    d.body.decor.push_back(spanned(nested("workingSkiff", "zezazurSkiff", 420, 140), 1, 751));
    d.segments = {
        segment(2, 70, {"hero"}, hover(2, 70, 34, 8)),
        segment(71, 130, {"hero_aim"}, rm::raiseAim(71, 130)),
        segment(131, 161, {"aim"}, rm::holdAim(131, 161, 15)),
        segment(162, 219, {"shootLevel1"}, rm::fire(162, 165, 219, 18)),
        segment(220, 251, {"hit1"}, rm::hit(220, 251, 12)),
        segment(252, 307, {"reload"}, rm::reload(252, 307)),
        segment(308, 446, {"die"}, rm::collapse(308, 446)),
        segment(447, 522, {"Lockdown"}, rm::raiseAim(447, 522)),
        segment(523, 579, {"victory"}, rm::victory(523, 579)),
        segment(580, 608, {"victory_loop"}, hover(580, 608, 14, 10)),
        segment(609, 616, {"victory_exit"}, rm::settle(609, 616)),
        segment(617, 655, {"Impound"}, rm::raiseAim(617, 655)),
        segment(656, 679, {"Autocannon"}, rm::raiseAim(656, 679)),
        segment(680, 701, {"autocannon_loop"}, rm::holdAim(680, 701, 11)),
        segment(702, 717, {"autocannon_fire"}, rm::fire(702, 705, 717, 14)),
        segment(718, 751, {"entranceFromAbove"}, descend(718, 751, 900)),
    };
    return d;
}

BodyOutlines gardenerOutlines() {
    BodyOutlines o;
    o.chest = {{-50, 10}, {-70, -60}, {-56, -170}, {0, -196}, {54, -176}, {84, -90}, {62, 10}};
    o.chestPlate = {{-30, -40}, {0, -150}, {40, -40}, {6, -16}};
    // No helmet, crest or visor is needed, because withHead is false below and zBody then adds no
    // head limb.
    o.helmet = {};
    o.shoulder = {{-36, -26}, {0, -44}, {38, -24}, {30, 14}, {-30, 14}};
    o.upperArm = {{-13, 8}, {13, 8}, {10, 86}, {-10, 86}};
    o.upperArmLength = 86;
    o.forearm = {{-15, 0}, {15, 0}, {22, 60}, {0, 76}, {-22, 60}};
    o.forearmLength = 74;
    o.thigh = {{-20, -6}, {20, -6}, {14, 92}, {-14, 92}};
    o.thighLength = 92;
    o.shin = {{-14, 0}, {14, 0}, {20, 96}, {-20, 96}};
    o.shinLength = 98;
    o.foot = {{-30, -4}, {24, -4}, {56, 20}, {-36, 20}};
    o.coreRadius = 18;
    o.gunWidth = 22;
    o.withHead = false;
    return o;
}

RobotDesign gardener() {
    RobotDesign d;
    d.totalFrames = 1349;
    d.palette = {0x8FE0A8, 0x2E8A5A, 0xF2D14A, 0x12301F, 0xE6FFF0, 0x66FFCC};
    d.body = zBody(gardenerOutlines(), gunLabelsFor("helix"));
    // Stands in for the head that zBody leaves out. It hangs on the torso at x 12, the same x as
    // zBody's own head, but under the name melHead, so poses or parts aimed at "head" find no limb
    // here.
    attach(d.body, partClip("melHead", "torso", 12, -190, "head_680"));
    attach(d.body, partClip("backBicep", "leftArmUpper", 0, 10, "backBicep_689", 0, true));
    d.body.decor.push_back(spanned(nested("workingSkiff", "zezazurSkiff", -80, 260), 1, 1349));
    d.body.decor.push_back(nested("casserole", CASSEROLE, -30, 522, 0.7));
    // A beam from the gun as her shot leaves; it takes itself away as the span ends.
    PartDesign beam = nested("laserBlast", "laserBlast_692", 541, 181, 0.18);
    beam.rotation = -90;
    // The span starts at 170, the frame also given to the shootLevel1 fire motion. Its end is
    // inclusive, hence the -1: the span then lasts exactly LASER_BLAST_FRAMES frames. Retiming the
    // shot means moving both numbers.
    d.body.decor.push_back(spanned(beam, 170, 170 + LASER_BLAST_FRAMES - 1));
    // The story scene, in front of her: two Zezazur robots arrive and fall; a Vadodo robot stands
    // guard between them and her.
    const std::tuple<const char*, const char*, double, double> nestedRobots[] = {
        {"zezazurMech1", "auxexisMecha", 520, -60},
        {"zezazurMech2", "auxexisMecha", 720, -20},
        {"vadodoMech1", "vadodoMecha", 250, 110}};
    // The span runs from the first frame of story_arrival to the last frame of story_freedom, so
    // these robots stay out of the ordinary segments. Keep it in step with those two when the
    // story is retimed.
    for (const auto& [name, cls, x, y] : nestedRobots)
        d.body.decor.push_back(spanned(nested(name, cls, x, y, 0.5), 1096, 1349));
    // Segments follow one another without a gap from 2 to 1349. Where two motions share a segment,
    // join() takes ranges that must meet in the same way: hit1 is 247 to 300 and then 301 to 433.
    // Regenerate is given no pose keys.
    d.segments = {
        segment(2, 75, {"hero"}, rm::idle(2, 75, 36, 7)),
        segment(76, 119, {"hero_aim"}, rm::raiseAim(76, 119)),
        segment(120, 167, {"aim"}, rm::holdAim(120, 167, 16)),
        segment(168, 246, {"shootLevel1"}, rm::fire(168, 170, 246, 16)),
        segment(247, 433, {"hit1"}, rm::join({rm::hit(247, 300, 10), rm::idle(301, 433, 40, 5)})),
        segment(434, 514, {"reload"}, rm::reload(434, 514)),
        segment(515, 621, {"die"}, rm::collapse(515, 621)),
        segment(622, 627, {"Regenerate"}),
        segment(628, 726, {"Recombination"}, rm::boot(628, 726)),
        segment(727, 915, {"Primal Scream"},
                rm::join({rm::raiseAim(727, 800), rm::fire(801, 850, 915, 26)})),
        segment(916, 999, {"victory"}, rm::victory(916, 999)),
        segment(1000, 1053, {"victory_loop"}, rm::idle(1000, 1053, 26, 6)),
        segment(1054, 1095, {"victory_exit"}, rm::settle(1054, 1095)),
        segment(1096, 1149, {"story_arrival"}, rm::idle(1096, 1149, 26, 4)),
        segment(1150, 1168, {"zezazur1loop"}, rm::idle(1150, 1168, 18, 3)),
        segment(1169, 1214, {"story_strike"}, rm::hit(1169, 1214, 6)),
        segment(1215, 1236, {"zezazur2loop"}, rm::idle(1215, 1236, 20, 3)),
        segment(1237, 1259, {"story_exam"}, rm::raiseAim(1237, 1259)),
        segment(1260, 1283, {"freedom1loop"}, rm::holdAim(1260, 1283, 12)),
        segment(1284, 1349, {"story_freedom"}, rm::fire(1284, 1303, 1349, 20)),
    };
    return d;
}

} // namespace

// The builders are handed over as functions, and the robots refer to the skiff and to each other
// by class name only.
void registerZezazurArt() {
    defineClip("zezazurSkiff", skiff);
    defineRobot("auxexisMecha", lawgiver);
    defineRobot("melMecha", gardener);
}

} // namespace vz::art
