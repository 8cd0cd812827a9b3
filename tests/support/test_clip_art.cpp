/*
 * Builds the designs of a small test robot and its lamp out of vector drawings, labelled frame
 * segments and keyframes, then registers them with the art library. The draw functions work around
 * each part's own origin, and the design places those origins in the robot. Colours come mostly
 * from a palette, which lets the red variant reuse the same design. Frame numbers tie everything
 * together: keyframes and part spans must stay within the segments they belong to.
 */
#include "support/test_clip_art.hpp"

#include "art/ArtLibrary.hpp"
#include "art/MotionPresets.hpp"
#include "art/PartBuilders.hpp"

#include <cmath>
#include <numbers>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Fixed colours outside the palette, so a variant's palette does not change them.
constexpr std::uint32_t ALERT_RED = 0xFF3333;
constexpr std::uint32_t FLASH_CORE = 0xFFFFFF;

void outline(pf::Graphics& g, const Palette& p) {
    g.lineStyle(3, p.dark);
}

void drawShadow(pf::Graphics& g, const Palette& p) {
    g.beginFill(p.dark, 0.35);
    g.drawEllipse(-75, -12, 150, 24);
    g.endFill();
}

// The origin is at the hip. The feet end at 58 + 12 = 70, so placing the legs at y = -70 sets the
// soles on y = 0, where the shadow lies.
void drawLegs(pf::Graphics& g, const Palette& p) {
    outline(g, p);
    g.beginFill(p.secondary);
    g.drawRect(-38, 0, 26, 62);
    g.drawRect(12, 0, 26, 62);
    g.endFill();
    g.beginFill(p.dark);
    g.drawRoundRect(-44, 58, 38, 12, 8);
    g.drawRoundRect(6, 58, 38, 12, 8);
    g.endFill();
}

void drawBody(pf::Graphics& g, const Palette& p) {
    outline(g, p);
    // The gradient box has the size and corner of the rectangle drawn next, so the three colours
    // spread over the whole body. If the body is resized, both must change.
    g.beginGradientFill(pf::GradientType::Linear, {p.light, p.primary, p.secondary}, {1, 1, 1},
                        {0, 110, 255}, pf::Matrix::gradientBox(100, 90, 90, -50, -90));
    g.drawRoundRect(-50, -90, 100, 90, 24);
    g.endFill();
    // Clears the outline, so that the stripe and the light are filled without a border.
    g.lineStyle();
    g.beginFill(p.accent);
    g.drawRect(-48, -52, 96, 10);
    g.endFill();
    g.beginFill(p.glow);
    g.drawCircle(-26, -72, 6);
    g.endFill();
}

void drawHead(pf::Graphics& g, const Palette& p) {
    outline(g, p);
    g.beginFill(p.primary);
    g.drawRoundRect(-32, -26, 64, 50, 18);
    g.endFill();
    g.lineStyle();
    g.beginFill(p.dark);
    g.drawRoundRect(-25, -12, 50, 18, 8);
    g.endFill();
    g.beginFill(p.glow);
    g.drawRoundRect(-20, -8, 40, 10, 6);
    g.endFill();
}

// The origin is at the shoulder, so a rotation swings the whole arm about it. The barrel tip
// reaches x = 94, which puts it at 34 + 94 = 128 when the level arm is placed at x = 34.
void drawArm(pf::Graphics& g, const Palette& p) {
    outline(g, p);
    g.beginFill(p.primary);
    g.drawRect(0, -9, 88, 18);
    g.endFill();
    g.beginFill(p.accent);
    g.drawRect(84, -12, 10, 24);
    g.endFill();
    g.beginFill(p.secondary);
    g.drawCircle(0, 0, 15);
    g.endFill();
}

void drawFlash(pf::Graphics& g, const Palette& p) {
    // A star of long and short rays in turn, stretched along the shot.
    constexpr int POINTS = 16;
    constexpr double RAYS[2] = {22, 9};
    g.beginFill(p.glow, 0.8);
    // Even points use radius 22 and odd ones 9. Point 0 is (0, -22), straight up; point 4, a
    // quarter turn on, is (35.2, 0), because x is stretched by 1.6.
    for (int i = 0; i < POINTS; ++i) {
        double angle = i * 2 * std::numbers::pi / POINTS;
        double x = RAYS[i % 2] * std::sin(angle) * 1.6, y = -RAYS[i % 2] * std::cos(angle);
        if (i == 0) {
            g.moveTo(x, y);
        } else {
            g.lineTo(x, y);
        }
    }
    g.endFill();
    g.beginFill(FLASH_CORE);
    g.drawCircle(0, 0, 7);
    g.endFill();
}

void drawLampStem(pf::Graphics& g, const Palette& p) {
    g.beginFill(p.dark);
    g.drawRect(-3, 0, 6, 10);
    g.endFill();
}

void drawLamp(pf::Graphics& g, std::uint32_t color, const Palette& p) {
    g.lineStyle(2, p.dark);
    g.beginFill(color);
    g.drawCircle(0, -4, 8);
    g.endFill();
}

// Wraps the one label in the list that the design expects. `loop` names the label to go on with
// and stays empty for segments that stop or run on.
SegmentDesign segment(int first, int last, std::string label, SegmentEnd end,
                      std::string loop = {}) {
    return {first, last, {std::move(label)}, end, std::move(loop)};
}

Keyframe lampFrame(int at, int frame) {
    Keyframe k;
    k.part = "lamp";
    k.at = at;
    k.frame = frame;
    return k;
}

// One scale serves both axes, so the part grows evenly; left out, it stays at its natural size.
Keyframe fade(std::string part, int at, double alpha, double scale = 1) {
    Keyframe k;
    k.part = std::move(part);
    k.at = at;
    k.alpha = alpha;
    k.scaleX = scale;
    k.scaleY = scale;
    return k;
}

} // namespace

ClipDesign testClipDesign() {
    using namespace motion;
    constexpr int FIRE = TEST_CLIP_FIRE_FRAME;
    ClipDesign design;
    design.totalFrames = 60;
    // The segments cover frames 1 to 60 without gaps or overlaps. Fire and hit name "idle" as
    // their target, while victory names none and is followed directly by victory_loop at frame 53.
    // A change to a boundary must be carried into the keyframes below.
    design.segments = {
        segment(1, 12, "idle", SegmentEnd::Loop, "idle"),
        segment(13, 24, "fire", SegmentEnd::Loop, "idle"),
        segment(25, 32, "hit", SegmentEnd::Loop, "idle"),
        segment(33, 44, "die", SegmentEnd::Stop),
        segment(45, 52, "victory", SegmentEnd::Next),
        segment(53, 60, "victory_loop", SegmentEnd::Loop, "victory_loop"),
    };

    PartDesign lamp;
    lamp.name = "lamp";
    // Nests another clip by class name, which must match the name given to defineClip in
    // registerTestClipArt.
    lamp.clipClass = "artTestLamp";
    lamp.x = 0;
    lamp.y = -201;
    PartDesign chargePoint;
    chargePoint.name = "chargePoint";
    // The muzzle of the aimed arm.
    chargePoint.x = 128;
    // An arm reaching 94 from the shoulder at (34, -130) and raised by 12 degrees ends near (126,
    // -150), so this point follows from the arm's length and place.
    chargePoint.y = -150;
    PartDesign flash = drawn("flash", drawFlash, 120, -150);
    // The flash exists on frames 18 to 20 only, the same frames its two fade keyframes use.
    flash.spanFirst = FIRE;
    flash.spanLast = FIRE + 2;
    design.parts = {drawn("shadow", drawShadow, 0, 0),
                    drawn("legs", drawLegs, 0, -70),
                    drawn("body", drawBody, 0, -70),
                    drawn("head", drawHead, 0, -186),
                    lamp,
                    drawn("arm", drawArm, 34, -130),
                    chargePoint,
                    flash};

    const char* upper[] = {"body", "head", "lamp", "arm"};
    for (const char* part : upper) {
        // The existing keyframes are passed in first because the result replaces the list; without
        // them each turn would drop the earlier parts. All four parts get the same frames and
        // amounts, so head, lamp and arm move with the body.
        design.keyframes = join({design.keyframes, idleBob(part, 1, 12, 4, 12),
                                 hitShake(part, 25, 32, 8), victory(part, 45, 52, 26)});
    }
    // Legs join the victory move only and have no idle or hit motion. The frame pairs repeat the
    // segments: 13 to 24 is fire, 33 to 44 die, 45 to 52 victory and 53 to 60 victory_loop.
    design.keyframes =
        join({design.keyframes, victory("legs", 45, 52, 26), aim("arm", 13, 16, 24, -12),
              recoil("arm", FIRE, 16, 4), recoil("body", FIRE, 4, 3),
              collapse("body", 33, 44, 8, 4), collapse("head", 33, 44, 100, 170),
              collapse("lamp", 33, 44, 100, 190), collapse("arm", 33, 44, 15, 105),
              aim("arm", 53, 55, 60, -50), idleBob("head", 53, 60, 3, 8)});
    // Frame 2 is the lamp's "alert", set where hit and die begin; frame 45, the start of victory,
    // returns it to "ok".
    design.keyframes.push_back(lampFrame(1, 1));
    design.keyframes.push_back(lampFrame(25, 2));
    design.keyframes.push_back(lampFrame(33, 2));
    design.keyframes.push_back(lampFrame(45, 1));
    design.keyframes.push_back(fade("flash", FIRE, 1));
    design.keyframes.push_back(fade("flash", FIRE + 2, 0.2, 1.7));
    // The lamp fades out during the fall and is gone on frame 44, where the die segment stops.
    design.keyframes.push_back(fade("lamp", 36, 1));
    design.keyframes.push_back(fade("lamp", 44, 0));
    return design;
}

ClipDesign testLampDesign() {
    ClipDesign design;
    design.totalFrames = 2;
    // Each state is one stopped frame, so the lamp does not run by itself and changes only when
    // the robot poses it.
    design.segments = {segment(1, 1, "ok", SegmentEnd::Stop),
                       segment(2, 2, "alert", SegmentEnd::Stop)};
    PartDesign stem = drawn("stem", drawLampStem, 0, 0);
    PartDesign ok = drawn(
        "bulb", [](pf::Graphics& g, const Palette& p) { drawLamp(g, p.glow, p); }, 0, 0);
    // The two bulbs have separate one-frame spans, so just one shows at a time, while the stem has
    // no span set and serves both.
    ok.spanFirst = ok.spanLast = 1;
    PartDesign alert = drawn(
        "alertBulb", [](pf::Graphics& g, const Palette& p) { drawLamp(g, ALERT_RED, p); }, 0, 0);
    alert.spanFirst = alert.spanLast = 2;
    design.parts = {stem, ok, alert};
    return design;
}

void registerTestClipArt() {
    defineClip("artTestLamp", testLampDesign);
    defineClip("artTestClip", testClipDesign);
    // Only these four colours are replaced; `light` and `dark` keep the palette's defaults, so the
    // outlines stay as they are.
    Palette red;
    red.primary = 0xC8463C;
    red.secondary = 0x6E2323;
    red.accent = 0xF0F0F0;
    red.glow = 0xFFB43C;
    defineVariant("artTestClipRed", "artTestClip", red);
}

} // namespace vz::art
