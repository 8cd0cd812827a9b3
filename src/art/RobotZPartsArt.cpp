/*
 * Builds small animated clips for robot parts, such as lamps, a head, claws, hands and jaws, and
 * registers them under fixed string names. A builder fills a ClipDesign with a palette, drawn or
 * nested parts and, where parts move, keyframes that refer to them by name. Clips with animation
 * states also list labelled stretches, which start at frame 2. The hands find the finger clip by
 * its registered name, so renaming it means changing both places.
 */
#include "art/RobotZPartsArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"
#include "art/RobotDesign.hpp"

#include <string>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

SegmentDesign stretch(int first, int last, std::vector<std::string> labels) {
    return {first, last, std::move(labels), SegmentEnd::Next, {}};
}

Keyframe alphaKey(const std::string& part, int at, double alpha) {
    Keyframe k = key(part, at, Ease::EaseInOut);
    k.alpha = alpha;
    return k;
}

// Writes scaleY as well as rotation, so a key made without the last argument sets the height back
// to 1.
Keyframe turnKey(const std::string& part, int at, double rotation, double scaleY = 1) {
    Keyframe k = key(part, at, Ease::EaseInOut);
    k.rotation = rotation;
    k.scaleY = scaleY;
    return k;
}

// A lamp in a housing whose glow swells and fades over `length` frames.
ClipDesign pulseLight(int length, double radius, std::uint32_t glow) {
    ClipDesign c;
    c.totalFrames = length;
    c.palette = {0x6B7480, 0x3A424A, 0xFFCC33, 0x15191E, 0xE6EEF4, glow};
    c.parts.push_back(drawn("housing", [radius](pf::Graphics& g, const Palette& p) {
        g.lineStyle(3, p.dark);
        g.beginFill(p.secondary);
        g.drawCircle(0, 0, radius + 6);
        g.endFill();
        g.lineStyle();
    }));
    // A part of its own, so that its fading leaves the housing solid. Halo, disc and highlight
    // share the one alpha and dim together.
    c.parts.push_back(drawn("lamp", [radius](pf::Graphics& g, const Palette& p) {
        g.beginFill(p.glow, 0.35);
        g.drawCircle(0, 0, radius * 1.6);
        g.endFill();
        g.beginFill(p.glow);
        g.drawCircle(0, 0, radius);
        g.endFill();
        g.beginFill(0xFFFFFF, 0.8);
        g.drawCircle(-radius * 0.3, -radius * 0.3, radius * 0.35);
        g.endFill();
    }));
    // The rise takes a third of the length and the fade the rest: for 90 frames the peak is at 30,
    // for 40 at 13. Both ends are at 0.2, so a replay joins up. A length below 6 would put the
    // peak on or before frame 1.
    c.keyframes = {alphaKey("lamp", 1, 0.2), alphaKey("lamp", length / 3, 1),
                   alphaKey("lamp", length, 0.2)};
    return c;
}

// A petal-like plate that sways; its labels head the stretches of the animation states.
ClipDesign melBicep() {
    ClipDesign c;
    c.totalFrames = 100;
    c.palette = {0x5FCF8F, 0x2E7A52, 0xF2E27A, 0x12301F, 0xD8F7E4, 0x9CFFC8};
    c.segments = {stretch(2, 9, {"hero"}), stretch(10, 80, {"aim"}),
                  stretch(81, 100, {"Regenerate", "Primal Scream"})};
    c.parts.push_back(drawn("leaf", [](pf::Graphics& g, const Palette& p) {
        g.lineStyle(3, p.dark);
        g.beginFill(p.secondary);
        g.moveTo(0, -10);
        g.curveTo(40, 30, 0, 100);
        g.curveTo(-40, 30, 0, -10);
        g.endFill();
        g.lineStyle(2, p.glow);
        g.moveTo(0, 0);
        g.lineTo(0, 90);
        g.lineStyle();
    }));
    // Stretches have keys on their own first and last frames, so the sway of one doesn't run on
    // into the next: 80 and 81 both hold 0.
    c.keyframes = {turnKey("leaf", 2, 0),    turnKey("leaf", 9, 6),  turnKey("leaf", 10, 0),
                   turnKey("leaf", 45, -25), turnKey("leaf", 80, 0), turnKey("leaf", 81, 0),
                   turnKey("leaf", 90, 30),  turnKey("leaf", 100, 0)};
    return c;
}

// R.E.Z.'s head: a rounded hood with a visor that blinks, narrows to aim and glows in powers.
ClipDesign melHead() {
    ClipDesign c;
    c.totalFrames = 388;
    c.palette = {0x7FE0A8, 0x2E7A52, 0xF2E27A, 0x12301F, 0xE6FFF0, 0x66FFCC};
    c.segments = {stretch(2, 21, {"hero"}),
                  stretch(22, 97, {"heroLoop"}),
                  stretch(98, 145, {"heroBlink"}),
                  stretch(146, 199, {"aim"}),
                  stretch(200, 231, {"aimLoop"}),
                  stretch(232, 259, {"Regenerate"}),
                  stretch(260, 319, {"Language Instinct"}),
                  stretch(320, 388, {"Primal Scream"})};
    c.parts.push_back(drawn("hood", [](pf::Graphics& g, const Palette& p) {
        const RobotInks ink = robotInks(p, RobotStyle::Basic);
        drawPlate(g, ink, {{-40, 6}, {-48, -40}, {-26, -78}, {22, -82}, {50, -48}, {44, 6}});
        fillPolygon(g, p.accent, {{-30, -76}, {-6, -108}, {4, -80}});
        fillPolygon(g, p.accent, {{0, -80}, {26, -104}, {24, -78}});
    }));
    c.parts.push_back(drawn(
        "visor",
        [](pf::Graphics& g, const Palette& p) {
            g.beginFill(p.dark);
            g.drawRoundRect(-8, -14, 52, 26, 12);
            g.endFill();
            g.beginFill(p.glow);
            g.drawRoundRect(-2, -9, 40, 16, 8);
            g.endFill();
        },
        0, -40));
    // Sets height and opacity together, so neither is left over from an earlier key. The visor is
    // drawn around its own origin, so a smaller scaleY closes it towards the middle.
    auto visor = [](int at, double scaleY, double alpha) {
        Keyframe k = key("visor", at, Ease::EaseInOut);
        k.scaleY = scaleY;
        k.alpha = alpha;
        return k;
    };
    // A blink squashes the visor to a tenth at 104 and is over by 110. Aiming narrows it to 0.45
    // by 160 and repeats that value at 199, 200 and 231, which holds it through aimLoop. The
    // powers start at 232, 260 and 320 from full height and overshoot, up to 1.6 in the last.
    c.keyframes = {visor(98, 1, 1),     visor(104, 0.1, 1),  visor(110, 1, 1),
                   visor(146, 1, 1),    visor(160, 0.45, 1), visor(199, 0.45, 1),
                   visor(200, 0.45, 1), visor(231, 0.45, 1), visor(232, 1, 0.6),
                   visor(245, 1.3, 1),  visor(259, 1, 1),    visor(260, 1, 0.5),
                   visor(290, 1.2, 1),  visor(319, 1, 1),    visor(320, 1, 1),
                   visor(340, 1.6, 1),  visor(388, 1, 1)};
    return c;
}

// The finger names of the hands, pointer first.
const std::vector<std::string> FINGERS = {"pointer", "ring", "middle", "pinky", "thumb"};

// A claw of three segments. Its variants: "hero1".."hero10", "aim1".."aim3", "attack1",
// "die1".."die5" (each holds curled), "dice1".."dice3".
ClipDesign fingerPrime() {
    ClipDesign c;
    c.totalFrames = 655;
    c.palette = {0x9BB84A, 0x55702A, 0xE8F25A, 0x1A2410, 0xEFF7C8, 0xCCFF44};
    struct Variant {
        const char* label;
        int first, last;
        double curl; // degrees at the middle of the variant
    };
    // The rows run from 2 to 655 without a gap, and the last one ends on totalFrames. Negative
    // curls bend the tip the other way.
    const Variant variants[] = {
        {"hero1", 2, 59, 8},      {"hero2", 60, 94, 14},      {"hero3", 95, 149, 4},
        {"hero4", 150, 186, 18},  {"hero5", 187, 193, 6},     {"hero6", 194, 199, 10},
        {"hero7", 200, 273, 22},  {"hero8", 274, 312, 12},    {"hero9", 313, 353, 16},
        {"hero10", 354, 389, 9},  {"attack1", 390, 411, -35}, {"aim1", 412, 439, 30},
        {"aim2", 440, 469, 34},   {"aim3", 470, 501, 26},     {"die1", 502, 549, 70},
        {"die2", 550, 566, 80},   {"die3", 567, 595, 64},     {"die4", 596, 610, 90},
        {"die5", 611, 628, 75},   {"dice1", 629, 640, -20},   {"dice2", 641, 649, 40},
        {"dice3", 650, 655, -30},
    };
    for (const auto& v : variants) {
        c.segments.push_back(stretch(v.first, v.last, {v.label}));
        // Death variants end on their curl and the rest return to 0. hero1 (2-59) reaches 8
        // degrees at frame 30 and is straight at 59; die1 (502-549) reaches 70 at 525 and keeps it
        // to 549.
        const bool holds = std::string(v.label).starts_with("die");
        c.keyframes.push_back(turnKey("tip", v.first, 0));
        c.keyframes.push_back(turnKey("tip", (v.first + v.last) / 2, v.curl));
        c.keyframes.push_back(turnKey("tip", v.last, holds ? v.curl : 0));
    }
    c.parts.push_back(drawn("base", [](pf::Graphics& g, const Palette& p) {
        const RobotInks ink = robotInks(p, RobotStyle::Basic);
        drawPlate(g, ink, {{-7, 0}, {7, 0}, {6, 26}, {-6, 26}});
    }));
    // The keys above name this part alone, so the base stays still while the claw curls. It hangs
    // at y 24 while the base ends at 26, which makes the two overlap at the joint.
    c.parts.push_back(drawn(
        "tip",
        [](pf::Graphics& g, const Palette& p) {
            const RobotInks ink = robotInks(p, RobotStyle::Basic);
            drawPlate(g, ink, {{-6, 0}, {6, 0}, {2, 26}, {-1, 34}, {-5, 24}});
        },
        0, 24));
    return c;
}

// A hand: a palm and five fingers. The labels head its stretches: "hero", "aim", "attack",
// "die" and "dice" (the far hand's last stretch ends two frames earlier).
ClipDesign hand(bool nearSide) {
    ClipDesign c;
    const int diceEnd = nearSide ? 71 : 69;
    c.totalFrames = diceEnd;
    c.palette = nearSide ? Palette{0x9BB84A, 0x55702A, 0xE8F25A, 0x1A2410, 0xEFF7C8, 0xCCFF44}
                         : Palette{0x71873A, 0x3D511E, 0xA8AF40, 0x12190A, 0xB3BA90, 0x93B830};
    c.segments = {stretch(2, 11, {"hero"}), stretch(12, 21, {"aim"}),
                  stretch(22, 27, {}),      stretch(28, 47, {"attack"}),
                  stretch(48, 65, {"die"}), stretch(66, diceEnd, {"dice"})};
    c.parts.push_back(drawn("palm", [](pf::Graphics& g, const Palette& p) {
        const RobotInks ink = robotInks(p, RobotStyle::Basic);
        drawPlate(g, ink, {{-26, -10}, {26, -10}, {30, 22}, {-30, 22}});
        g.beginFill(p.glow);
        g.drawCircle(0, 6, 6);
        g.endFill();
    }));
    // Rows match FINGERS by index, so both lists need the same length and order; the last row is
    // the thumb, set out to the side and turned 50 degrees below.
    const double at[][2] = {{-18, 20}, {-6, 22}, {6, 22}, {18, 20}, {-30, 4}};
    for (size_t i = 0; i < FINGERS.size(); ++i) {
        PartDesign finger = nested(FINGERS[i], "fingerprime_360", at[i][0], at[i][1]);
        if (FINGERS[i] == "thumb") finger.rotation = 50;
        c.parts.push_back(std::move(finger));
    }
    Keyframe attack = key("palm", 28, Ease::EaseInOut);
    attack.rotation = 0;
    Keyframe lunge = key("palm", 38, Ease::EaseInOut);
    lunge.rotation = -20;
    Keyframe back = key("palm", 47, Ease::EaseInOut);
    back.rotation = 0;
    c.keyframes = {attack, lunge, back};
    return c;
}

// The maw: two jaws that snap. Variants "hero1".."hero7" breathe; "attack1" and "biteToGo1"
// snap; "die1" hangs open.
ClipDesign maw() {
    ClipDesign c;
    c.totalFrames = 803;
    c.palette = {0x8FAF3A, 0x4A6420, 0xF4F0D8, 0x1A2410, 0xE8F2C0, 0xFF5533};
    c.segments = {stretch(2, 39, {"hero1"}),    stretch(40, 66, {"hero2"}),
                  stretch(67, 94, {"hero3"}),   stretch(95, 124, {"hero4"}),
                  stretch(125, 208, {"hero5"}), stretch(209, 279, {"hero6"}),
                  stretch(280, 359, {"hero7"}), stretch(360, 522, {"attack1"}),
                  stretch(523, 649, {"die1"}),  stretch(650, 803, {"biteToGo1"})};
    c.parts.push_back(drawn("throat", [](pf::Graphics& g, const Palette& p) {
        g.beginFill(0x3A0A08);
        g.drawEllipse(-34, -16, 68, 32);
        g.endFill();
        g.beginFill(p.glow, 0.7);
        g.drawEllipse(-14, -6, 28, 12);
        g.endFill();
    }));
    // Returns a drawing that keeps its own copy of the flag. The sign turns the plate outwards and
    // the teeth inwards, so upper teeth point down and lower ones up.
    auto jaw = [](bool upper) {
        return [upper](pf::Graphics& g, const Palette& p) {
            const RobotInks ink = robotInks(p, RobotStyle::Basic);
            const double s = upper ? -1 : 1;
            drawPlate(g, ink, {{-40, 0}, {40, 0}, {34, 14 * s}, {-34, 14 * s}});
            for (int i = 0; i < 5; ++i) {
                const double x = -28 + i * 14;
                fillPolygon(g, p.accent, {{x - 5, 0}, {x + 5, 0}, {x, -10 * s}});
            }
        };
    };
    // The jaws rest 8 apart with teeth 10 long, so at gap 0 the tips pass each other, at 6 and -6,
    // and the mouth looks shut.
    c.parts.push_back(drawn("upperJaw", jaw(true), 0, -4));
    c.parts.push_back(drawn("lowerJaw", jaw(false), 0, 4));
    // The gap moves both jaws, so they part by twice its value: 18 opens the mouth 36 wider than
    // at rest. Capturing c by reference lets a call add its keys straight to the clip being built.
    auto open = [&](int at, double gap) {
        Keyframe up = key("upperJaw", at, Ease::EaseInOut);
        up.dy = -gap;
        Keyframe down = key("lowerJaw", at, Ease::EaseInOut);
        down.dy = gap;
        c.keyframes.push_back(up);
        c.keyframes.push_back(down);
    };
    // One breath for each hero stretch, 6 at the middle frame and shut at both ends. The pairs
    // repeat frames from the segment list above and must change with it.
    for (auto [first, last] :
         {std::pair{2, 39}, {40, 66}, {67, 94}, {95, 124}, {125, 208}, {209, 279}, {280, 359}}) {
        open(first, 0);
        open((first + last) / 2, 6);
        open(last, 0);
    }
    for (int at = 360; at < 522; at += 20) {
        open(at, 0);
        open(at + 10, 18);
    }
    open(522, 0);
    open(523, 0);
    open(560, 24);
    open(649, 24);
    // Ten snaps of 16 frames. The last opens at 794 + 8 = 802, so the final key at 803 shuts it in
    // a single frame.
    for (int at = 650; at < 803; at += 16) {
        open(at, 0);
        open(at + 8, 22);
    }
    open(803, 0);
    return c;
}

// A still picture in one part, with no keyframes or segments. Circles go from large to small so
// that the later ones stay visible on top; the one of radius 140 comes after endFill and is a bare
// ring.
ClipDesign darkPortal() {
    ClipDesign c;
    c.palette = {0x2A0A3A, 0x12041C, 0xAA44FF, 0x050008, 0xE0B0FF, 0x9955FF};
    c.parts.push_back(drawn("workingCircle", [](pf::Graphics& g, const Palette& p) {
        g.beginFill(p.glow, 0.25);
        g.drawCircle(0, 0, 230);
        g.endFill();
        g.lineStyle(10, p.accent, 0.9);
        g.beginFill(p.primary);
        g.drawCircle(0, 0, 190);
        g.endFill();
        g.lineStyle(4, p.light, 0.6);
        g.drawCircle(0, 0, 140);
        g.lineStyle();
        g.beginFill(p.dark);
        g.drawCircle(0, 0, 110);
        g.endFill();
    }));
    return c;
}

// Five flame drawings, one a frame.
ClipDesign thrusterBlast() {
    ClipDesign c;
    c.totalFrames = 5;
    c.palette = {0xFFAA33, 0xFF5511, 0xFFFFCC, 0x331100, 0xFFFFFF, 0xFFDD66};
    for (int f = 1; f <= 5; ++f) {
        // The remainder is 3, 1, 4, 2, 0 for frames 1 to 5, so the lengths run 106, 82, 118, 94,
        // 70 and the flame flickers instead of growing steadily.
        const double length = 70 + 12 * ((f * 3) % 5);
        c.parts.push_back(spanned(drawn("flame" + std::to_string(f),
                                        [length](pf::Graphics& g, const Palette& p) {
                                            g.beginFill(p.secondary, 0.75);
                                            g.moveTo(-18, 0);
                                            // A quadratic curve like this one reaches only half
                                            // way to its control point, so the outer flame's tip
                                            // lies at 0.6 of the length, and the inner two at 0.4
                                            // and 0.2.
                                            g.curveTo(0, length * 1.2, 18, 0);
                                            g.endFill();
                                            g.beginFill(p.primary);
                                            g.moveTo(-11, 0);
                                            g.curveTo(0, length * 0.8, 11, 0);
                                            g.endFill();
                                            g.beginFill(p.accent);
                                            g.moveTo(-5, 0);
                                            g.curveTo(0, length * 0.4, 5, 0);
                                            g.endFill();
                                        }),
                                  f, f));
    }
    return c;
}

} // namespace

void registerZRobotPartsArt() {
    // Lambdas are needed where a builder takes arguments; the others are passed as they are. One
    // builder serves both lamps, and another both hands.
    defineClip("backBicep_236", [] { return pulseLight(90, 14, 0xFFE066); });
    defineClip("backFlasher_1009", [] { return pulseLight(40, 9, 0xFF7733); });
    defineClip("backBicep_689", melBicep);
    defineClip("head_680", melHead);
    defineClip("fingerprime_360", fingerPrime);
    defineClip("farHand_359", [] { return hand(false); });
    defineClip("nearHand_421", [] { return hand(true); });
    defineClip("maw_414", maw);
    defineClip("darkPortal_426", darkPortal);
    defineClip("thrusterRocketBlast_1026", thrusterBlast);
}

} // namespace vz::art
