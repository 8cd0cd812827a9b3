/*
 * Registers two robots that share one body and one timeline, along with the small plate clips hung
 * on them. A single table of plates drives both halves: scavenger() attaches a limb for each
 * entry, and defineHolders() defines the clip class which that limb names. The two meet only
 * through robotPartClass, so class name and plate name must be the same on both sides. The twin
 * flag picks the palette, gun label, power labels and whether the plates carry trophies; frames
 * and outlines stay equal.
 */
#include "art/RobotZavizodaArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"
#include "art/RobotIdlePartsArt.hpp"
#include "art/RobotMotion.hpp"
#include "art/RobotZezazurBody.hpp"

#include <cstdint>

namespace vz::art {

namespace pf = vz::platform;
namespace rm = robotmotion;

namespace {

struct TrophyArt {
    const char* subClip;
    std::uint32_t colour;
};

// The plates that carry trophies: where they hang and which trophies they hold.
struct Holder {
    // Serves twice: as the limb's name on the body and, through robotPartClass, as part of the
    // name of the plate's clip class.
    const char* name;
    const char* parent;
    double x, y;
    // Marks the limb as a far one and also selects the darker palette for its plate.
    bool far;
    std::vector<TrophyArt> trophies;
};

// The table is a function static, so references to its entries stay valid after registration; the
// clip builders in defineHolders rely on that. Ten trophies hang on nine plates, and a trophy that
// appears twice, such as trophy_zanwu, has the same colour in both places.
const std::vector<Holder>& holders() {
    static const std::vector<Holder> all = {
        {"torsoClip",
         "torso",
         -20,
         -110,
         false,
         {{"trophy_duruvu", 0x3388FF}, {"trophy_zanwu", 0xFF9933}}},
        {"commPlate", "torso", 50, -40, false, {{"trophy_vadodo", 0x44CC77}}},
        {"hood", "head", 0, -50, false, {{"trophy_zanwu", 0xFF9933}}},
        {"shoulder", "rightArmUpper", 0, 0, false, {{"trophy_dizadevi", 0xCC66FF}}},
        {"nearBracerObject", "rightArmLower", 0, 30, false, {{"trophy_rezuva", 0x33DDFF}}},
        {"backElbow", "leftArmLower", 0, 4, true, {{"trophy_vivi", 0xFF4488}}},
        {"farBracerObject", "leftArmLower", 0, 34, true, {{"trophy_vadodo", 0x44CC77}}},
        {"backCalf", "leftLegLower", 0, 40, true, {{"trophy_dizadevi", 0xCC66FF}}},
        {"forwardCalf", "rightLegLower", 0, 40, false, {{"trophy_mel", 0x66FFCC}}},
    };
    return all;
}

// A plate with its trophies side by side; the twin's plates carry none.
ClipDesign holderClip(const Holder& holder, const Palette& palette, bool withTrophies) {
    ClipDesign c;
    c.palette = palette;
    // The plate widens with its load: one trophy gives a half width of 28, two give 40.
    const double half = 16 + 12 * double(holder.trophies.size());
    c.parts.push_back(drawn("plate", [half](pf::Graphics& g, const Palette& p) {
        drawPlate(g, robotInks(p, RobotStyle::Basic),
                  {{-half, -14}, {half, -14}, {half - 4, 14}, {4 - half, 14}});
    }));
    if (!withTrophies) return c;
    for (size_t i = 0; i < holder.trophies.size(); ++i) {
        // Copied, because the drawing below captures it by value and may run after this loop has
        // ended.
        const TrophyArt trophy = holder.trophies[i];
        // A lone trophy sits in the middle, a pair at -13 and 13. With a radius of 11 they cover
        // -24 to -2 and 2 to 24, which leaves a gap of 4. The layout is made for at most two; a
        // third would land on the second.
        const double x = holder.trophies.size() == 1 ? 0 : (i == 0 ? -13 : 13);
        c.parts.push_back(drawn(
            trophy.subClip,
            [trophy](pf::Graphics& g, const Palette& p) {
                g.lineStyle(2, p.dark);
                g.beginFill(0xE8D9A0);
                g.drawCircle(0, 0, 11);
                g.endFill();
                // Ends the outline, so that the coloured disc and the highlight are plain fills.
                g.lineStyle();
                g.beginFill(trophy.colour);
                g.drawCircle(0, 0, 7);
                g.endFill();
                g.beginFill(0xFFFFFF, 0.7);
                g.drawCircle(-2, -2, 2.5);
                g.endFill();
            },
            x, 0));
    }
    return c;
}

// The lengths follow the outlines: the upper arm is drawn to 96 and the forearm hangs at 96, while
// the foot hangs 2 below the shin's end at 110. The feet reach much further forward (70) than back
// (-30).
BodyOutlines scavengerOutlines() {
    BodyOutlines o;
    o.chest = {{-70, 10}, {-110, -70}, {-96, -160}, {-30, -200}, {60, -170}, {96, -90}, {60, 10}};
    o.chestPlate = {{-80, -80}, {70, -96}, {74, -84}, {-78, -66}};
    o.helmet = {{-50, 10}, {-60, -30}, {-30, -66}, {40, -70}, {80, -30}, {70, 10}};
    o.crest = {{-40, -60}, {-70, -100}, {-20, -66}, {0, -110}, {10, -68}};
    o.visor = {{20, -52}, {64, -44}, {62, -34}, {22, -38}};
    o.shoulder = {{-44, -30}, {20, -52}, {54, -18}, {36, 20}, {-40, 18}};
    o.upperArm = {{-16, 8}, {16, 8}, {12, 96}, {-12, 96}};
    o.upperArmLength = 96;
    o.forearm = {{-18, 0}, {18, 0}, {22, 84}, {-22, 84}};
    o.forearmLength = 84;
    o.thigh = {{-26, -6}, {26, -6}, {20, 70}, {-20, 70}};
    o.thighLength = 70;
    o.shin = {{-20, 0}, {22, 0}, {12, 110}, {-18, 110}};
    o.shinLength = 112;
    o.foot = {{-24, -4}, {20, -4}, {70, 22}, {-30, 22}};
    o.neckY = -176;
    o.coreRadius = 18;
    o.gunWidth = 24;
    return o;
}

// Hunched forward: the beast's rest is a crouch, so its idles breathe from a stoop.
std::vector<PoseKey> prowl(int first, int last, int period) {
    return rm::idle(first, last, period, 12);
}

// className must be the name the robot is registered under, since the plates' clip classes are
// derived from it.
RobotDesign scavenger(const std::string& className, bool twin) {
    RobotDesign d;
    d.totalFrames = 1186;
    d.palette = twin ? Palette{0x4A3E5C, 0x1E1828, 0x9955FF, 0x0A060E, 0x8A7AA0, 0xB266FF}
                     : Palette{0xA6B84A, 0x5A6A26, 0xE0C040, 0x1A2410, 0xE4EEB8, 0xCCFF44};
    d.body = zBody(scavengerOutlines(), gunLabelsFor(twin ? "darkBlast" : "scratch"));
    // attach() puts a part directly behind its parent in the limb list, so of several parts on one
    // parent the last attached comes first. On leftArmLower the order ends up as farBracerObject,
    // backElbow, farHand; swapping these calls changes it.
    attach(d.body, partClip("mouth", "head", 40, -12, "maw_414"));
    attach(d.body, partClip("nearHand", "rightArmLower", 0, 92, "nearHand_421"));
    attach(d.body, partClip("farHand", "leftArmLower", 0, 92, "farHand_359", 0, true));
    for (const auto& holder : holders()) {
        attach(d.body, partClip(holder.name, holder.parent, holder.x, holder.y,
                                robotPartClass(className, holder.name), 0, holder.far));
    }
    d.body.decor.push_back(nested("portalInstance", "darkPortal_426", 200, 260));
    // Rags at the ankles and two tentacles on the back, each wave drifting out of step.
    attach(d.body, partClip("nearAnkleRag", "rightLegLower", 0, 56, ANKLE_WAVE, -20));
    attach(d.body, partClip("farAnkleRag", "leftLegLower", 0, 56, ANKLE_WAVE, -20, true));
    attach(d.body, partClip("backTentacle", "torso", -56, -150, TENTACLE_WAVE_NONE, 120, true));
    attach(d.body, partClip("backTentacleLong", "torso", -40, -120, TENTACLE_WAVE_SIX, 95, true));
    // Only the labels differ between the twins; the frames behind them are shared, so a retimed
    // power changes both robots.
    const std::string power1 = twin ? "Reave" : "Scavenge";
    const std::string power2 = twin ? "Disemvowel" : "A Bite To Go";
    const std::string power3 = twin ? "Infest" : "Despoil";
    d.segments = {
        segment(2, 61, {"hero"}, prowl(2, 61, 30)),
        segment(62, 117, {"hero1"}, prowl(62, 117, 28)),
        segment(118, 169, {"hero2"}, rm::boot(118, 169)),
        segment(170, 199, {"hero_aim"}, rm::raiseAim(170, 199)),
        segment(200, 260, {"aim"}, rm::holdAim(200, 260, 20)),
        segment(261, 389, {"shootLevel1"}, rm::fire(261, 283, 389, 22)),
        segment(390, 417, {"hit1"}, rm::hit(390, 417, 14)),
        segment(418, 464, {"reload"}, rm::reload(418, 464)),
        segment(465, 542, {"die"}, rm::collapse(465, 542)),
        segment(543, 662, {power1}, rm::join({rm::boot(543, 600), rm::raiseAim(601, 662)})),
        segment(663, 689, {power2}, rm::raiseAim(663, 689)),
        segment(690, 732, {"bite_loop"}, rm::holdAim(690, 732, 14)),
        segment(733, 795, {"bite_attack"}, rm::fire(733, 752, 795, 26)),
        segment(796, 819, {power3}, rm::raiseAim(796, 819)),
        segment(820, 847, {"despoil_loop"}, rm::holdAim(820, 847, 14)),
        segment(848, 925, {"despoil_attack"}, rm::fire(848, 860, 925, 20)),
        segment(926, 999, {"victory"}, rm::victory(926, 999)),
        segment(1000, 1040, {"victory_loop"}, prowl(1000, 1040, 20)),
        segment(1041, 1070, {"victory_exit"}, rm::settle(1041, 1070)),
        segment(1071, 1109, {"die_injury"}, rm::hit(1071, 1109, 16)),
        segment(1110, 1123, {"die_injury_loop"}, rm::hit(1110, 1123, 5)),
        segment(1124, 1186, {"portal_escape"}, rm::settle(1124, 1186)),
    };
    return d;
}

// The whole design is built here just to read its palette, which keeps the plates in step with the
// body's colours.
void defineHolders(const std::string& className, bool twin) {
    const RobotDesign design = scavenger(className, twin);
    for (const auto& holder : holders()) {
        // Shading changes the plate and the trophies' outline; the trophies' fills are fixed
        // colours and stay as bright on the far side. The result is captured by value below
        // because it lives for one pass of the loop.
        const Palette look = holder.far ? shaded(design.palette, 0.72) : design.palette;
        defineClip(robotPartClass(className, holder.name),
                   [&holder, look, twin] { return holderClip(holder, look, !twin); });
    }
}

} // namespace

// Each name appears in both a defineHolders and a defineRobot call with the same twin flag; a
// mismatch would leave the robot's plates pointing at classes that were not defined here.
void registerZavizodaArt() {
    defineHolders("zavizodaMecha", false);
    defineHolders("darkzavizodaMecha", true);
    defineRobot("zavizodaMecha", [] { return scavenger("zavizodaMecha", false); });
    defineRobot("darkzavizodaMecha", [] { return scavenger("darkzavizodaMecha", true); });
}

} // namespace vz::art
