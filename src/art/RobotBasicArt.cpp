/*
 * Describes the plain robot as a set of drawing callbacks, a tree of limbs and a timeline of
 * poses. Each drawing works in the space of its own limb, with the joint at the origin and y
 * growing downwards, and comes in up to three layers: bare mechanism, plating and trim. addLeg and
 * addArm bind those layers to named limbs, basicMechaBody puts the limbs together from the far
 * side to the near side, and basicMechaDesign adds colours and frame segments. Registration hands
 * over basicMechaDesign itself, and the drawings run only when a clip calls them.
 */
#include "art/RobotBasicArt.hpp"

#include "art/PartBuilders.hpp"
#include "art/RobotMotion.hpp"

namespace vz::art {

namespace pf = vz::platform;
namespace rm = robotmotion;
using Points = std::vector<pf::Point>;

namespace {

constexpr std::uint32_t SHADOW = 0x000000;

// The look of the gun for each attack type: its emitter colour and how many barrels it has.
struct GunLook {
    const char* label;
    std::uint32_t emitter;
    int barrels;
};

// A row's position is its identity: basicMechaBody copies the labels in this order, and drawGun
// gets the same index back, so label and picture stay paired only while both read this one table.
constexpr GunLook GUN_LOOKS[] = {
    {"blast1", 0x66E0FF, 1},       {"darkBlast1", 0x9955FF, 1}, {"fireBeam1", 0xFF7722, 1},
    {"notes1", 0xFF66CC, 2},       {"cannon1", 0xFFCC33, 1},    {"prismBeam1", 0xFFFFFF, 3},
    {"streakBlast1", 0x33DDFF, 2}, {"helix1", 0x66FFCC, 2},     {"darkNotes1", 0xAA44CC, 2},
    {"ring1", 0xFFDD55, 1},        {"railgun1", 0x88FFFF, 2},   {"scratch1", 0xCCFF44, 3},
    {"shock1", 0xFFFF66, 1},
};

RobotInks inks(const Palette& p, RobotStyle s) {
    return robotInks(p, s);
}

// The outline is switched off before the hub is filled, so only the outer disc has a rim. The hub
// scales with the joint: a radius of 20 gives a hub of 9.
void joint(pf::Graphics& g, const Palette& p, double radius) {
    g.lineStyle(3, p.dark);
    g.beginFill(p.secondary);
    g.drawCircle(0, 0, radius);
    g.endFill();
    g.lineStyle();
    g.beginFill(p.dark);
    g.drawCircle(0, 0, radius * 0.45);
    g.endFill();
}

// Callers pass rivets whatever the style, but they are painted only in steam, where the band also
// takes the darker trim so that the rivets' highlights stand out.
void stripe(pf::Graphics& g, const RobotInks& ink, const Points& points, RobotStyle style,
            const Points& rivets) {
    fillPolygon(g, style == RobotStyle::Steam ? ink.trimDark : ink.trim, points);
    if (style == RobotStyle::Steam) drawRivets(g, ink, rivets, 3.5);
}

// ---- torso ----
const Points CHEST = {{-62, 8}, {-74, -92}, {-58, -180}, {50, -186}, {90, -122}, {72, 8}};

void torsoUnder(pf::Graphics& g, const Palette& p) {
    // The thruster pack on the back, with its nozzle.
    g.lineStyle(3, p.dark);
    g.beginFill(p.secondary);
    g.drawRoundRect(-104, -176, 46, 112, 12);
    g.endFill();
    g.beginFill(p.dark);
    // The nozzle flares from 34 units wide at the pack to 46 at its mouth. It still carries the
    // outline set for the pack, which is cleared before the glow so that the flame has no hard
    // edge.
    g.moveTo(-98, -64);
    g.lineTo(-64, -64);
    g.lineTo(-58, -40);
    g.lineTo(-104, -40);
    g.lineTo(-98, -64);
    g.endFill();
    g.lineStyle();
    // Ellipses are given by the top left corner and size of their box, so this one is centred on y
    // -40, right on the nozzle's mouth.
    g.beginFill(p.glow, 0.85);
    g.drawEllipse(-98, -44, 36, 8);
    g.endFill();
    g.beginFill(p.secondary);
    g.drawRoundRect(-52, -14, 110, 40, 16);
    g.endFill();
    g.lineStyle();
    // The neck spans y -204 to -178, around the height of -186 where the head is hung, so a
    // tilting head keeps something behind it.
    g.beginFill(p.dark);
    g.drawRect(-8, -204, 36, 26);
    g.endFill();
}

void torsoPlate(pf::Graphics& g, const Palette& p, RobotStyle s) {
    drawPlate(g, inks(p, s), CHEST);
    // Back vents.
    fillPolygon(g, p.dark, {{-60, -150}, {-44, -152}, {-40, -100}, {-58, -98}}, 0.8);
}

void torsoTrim(pf::Graphics& g, const Palette& p, RobotStyle s) {
    const RobotInks ink = inks(p, s);
    stripe(g, ink, {{-70, -70}, {82, -78}, {84, -60}, {-68, -52}}, s,
           {{-50, -61}, {0, -65}, {50, -69}});
    // The core: a reactor in the basic style, a pressure gauge in steam.
    g.lineStyle(4, ink.outline);
    g.beginFill(s == RobotStyle::Steam ? ink.trim : p.dark);
    g.drawCircle(20, -128, 24);
    g.endFill();
    g.lineStyle();
    if (s == RobotStyle::Steam) {
        g.beginFill(0xF4ECD8);
        g.drawCircle(20, -128, 16);
        g.endFill();
        // The gauge's needle is a bare stroke without a fill, from the centre of the dial up to
        // the right; the line style must be reset after it or the rivets would be outlined too.
        g.lineStyle(3, ink.outline);
        g.moveTo(20, -128);
        g.lineTo(30, -138);
        g.lineStyle();
        drawRivets(g, ink, {{-50, -170}, {40, -176}, {-56, -10}, {62, -4}}, 4);
    } else {
        g.beginFill(ink.glow);
        g.drawCircle(20, -128, 14);
        g.endFill();
        g.beginFill(0xFFFFFF, 0.75);
        g.drawCircle(15, -133, 5);
        g.endFill();
    }
}

// ---- head ----
const Points HELMET = {{-34, 4}, {-42, -40}, {-24, -70}, {30, -72}, {52, -42}, {46, 4}};

void headUnder(pf::Graphics& g, const Palette& p) {
    g.beginFill(p.dark);
    g.drawRect(-16, -6, 32, 14);
    g.endFill();
}

void headPlate(pf::Graphics& g, const Palette& p, RobotStyle s) {
    const RobotInks ink = inks(p, s);
    // The smokestack or antenna goes down before the helmet, because its foot at y -66 lies below
    // the crown at about -71 and has to be hidden by the plate.
    if (s == RobotStyle::Steam) {
        // A smokestack on the crown.
        fillPolygon(g, ink.trimDark, {{-18, -66}, {-6, -66}, {-4, -98}, {-20, -98}});
        fillPolygon(g, ink.trim, {{-24, -104}, {0, -104}, {0, -96}, {-24, -96}});
    } else {
        fillPolygon(g, p.secondary, {{-22, -66}, {-16, -66}, {-27, -100}, {-33, -100}});
        g.beginFill(ink.glow);
        g.drawCircle(-30, -102, 7);
        g.endFill();
    }
    drawPlate(g, ink, HELMET);
}

void headTrim(pf::Graphics& g, const Palette& p, RobotStyle s) {
    const RobotInks ink = inks(p, s);
    if (s == RobotStyle::Steam) {
        // Goggles.
        for (double x : {14.0, 38.0}) {
            g.lineStyle(4, ink.trimDark);
            g.beginFill(ink.trim);
            g.drawCircle(x, -40, 11);
            g.endFill();
            g.lineStyle();
            g.beginFill(ink.glow);
            g.drawCircle(x, -40, 6);
            g.endFill();
        }
        // Steam goggles replace the visor and cheek stripe altogether, so the rest of the function
        // is for the basic style only.
        return;
    }
    fillPolygon(g, p.dark, {{0, -52}, {50, -50}, {48, -28}, {2, -26}});
    fillPolygon(g, ink.glow, {{8, -45}, {46, -44}, {45, -35}, {8, -34}});
    fillPolygon(g, ink.trim, {{-36, -20}, {-4, -22}, {-4, -14}, {-36, -12}});
}

// ---- arms ----
const Points SHOULDER = {{-42, -28}, {38, -32}, {46, 16}, {-38, 22}};
// Reaches y 82, just past the elbow at 80 where gunArm hangs the forearm, so that the plates
// overlap when the elbow bends. Changing the length means moving that offset as well.
const Points UPPER_ARM = {{-17, 8}, {17, 8}, {15, 82}, {-15, 82}};
const Points FOREARM = {{-19, 0}, {19, 0}, {25, 70}, {-25, 70}};

void upperArmUnder(pf::Graphics& g, const Palette& p) {
    joint(g, p, 20);
}

void upperArmPlate(pf::Graphics& g, const Palette& p, RobotStyle s) {
    const RobotInks ink = inks(p, s);
    drawPlate(g, ink, UPPER_ARM);
    // The shoulder pad comes second so that it covers the upper end of the arm plate.
    drawPlate(g, ink, SHOULDER);
}

void upperArmTrim(pf::Graphics& g, const Palette& p, RobotStyle s) {
    stripe(g, inks(p, s), {{-38, -6}, {42, -10}, {43, 2}, {-37, 6}}, s,
           {{-30, 12}, {0, 10}, {30, 8}});
}

void forearmUnder(pf::Graphics& g, const Palette& p) {
    joint(g, p, 16);
}

void forearmPlate(pf::Graphics& g, const Palette& p, RobotStyle s) {
    drawPlate(g, inks(p, s), FOREARM);
}

void forearmTrim(pf::Graphics& g, const Palette& p, RobotStyle s) {
    stripe(g, inks(p, s), {{-22, 40}, {22, 40}, {23, 52}, {-23, 52}}, s, {{-12, 62}, {12, 62}});
}

// The index wraps around the table, so a value past its end still gives a gun. The housing grows
// by 8 units per barrel: 20 wide for one, 28 for two and 36 for three.
void drawGun(pf::Graphics& g, const Palette& p, std::size_t look) {
    const GunLook& gun = GUN_LOOKS[look % std::size(GUN_LOOKS)];
    const double width = 12.0 + 8.0 * gun.barrels;
    g.lineStyle(3, p.dark);
    g.beginFill(p.secondary);
    g.drawRoundRect(-width / 2 - 4, -6, width + 8, 26, 8);
    g.endFill();
    for (int b = 0; b < gun.barrels; ++b) {
        // Spreads the barrels evenly between the housing's edges: three barrels give -14, 0 and
        // 14, two give -10 and 10. The max keeps a single barrel from dividing by zero, and its x
        // of -6 is then replaced by 0 to centre it.
        const double x = -width / 2 + 4 + b * (width - 8) / std::max(1, gun.barrels - 1);
        const double bx = gun.barrels == 1 ? 0 : x;
        g.beginFill(p.dark);
        g.drawRect(bx - 7, 14, 14, 50);
        g.endFill();
        g.beginFill(p.accent);
        g.drawRect(bx - 9, 56, 18, 8);
        g.endFill();
    }
    g.lineStyle();
    g.beginFill(gun.emitter);
    g.drawEllipse(-width / 2 + 2, 62, width - 4, 8);
    g.endFill();
}

// ---- legs ----
const Points THIGH = {{-26, -6}, {26, -6}, {22, 88}, {-22, 88}};
const Points SHIN = {{-20, 0}, {22, 0}, {30, 92}, {-26, 92}};
const Points FOOT = {{-34, -6}, {30, -6}, {62, 16}, {66, 30}, {-42, 30}, {-42, 8}};

void hipUnder(pf::Graphics& g, const Palette& p) {
    joint(g, p, 22);
}

void thighPlate(pf::Graphics& g, const Palette& p, RobotStyle s) {
    drawPlate(g, inks(p, s), THIGH);
}

void thighTrim(pf::Graphics& g, const Palette& p, RobotStyle s) {
    stripe(g, inks(p, s), {{-23, 20}, {25, 20}, {24, 30}, {-23, 30}}, s, {{-12, 50}, {12, 50}});
}

void kneeUnder(pf::Graphics& g, const Palette& p) {
    joint(g, p, 18);
}

void shinPlate(pf::Graphics& g, const Palette& p, RobotStyle s) {
    const RobotInks ink = inks(p, s);
    drawPlate(g, ink, SHIN);
    // Knee guard.
    drawPlate(g, ink, {{-16, -16}, {24, -18}, {28, 18}, {-10, 20}});
}

void shinTrim(pf::Graphics& g, const Palette& p, RobotStyle s) {
    stripe(g, inks(p, s), {{-22, 56}, {26, 56}, {28, 68}, {-24, 68}}, s, {{-10, 80}, {14, 80}});
}

void footPlate(pf::Graphics& g, const Palette& p, RobotStyle s) {
    drawPlate(g, inks(p, s), FOOT);
}

void footTrim(pf::Graphics& g, const Palette& p, RobotStyle s) {
    const RobotInks ink = inks(p, s);
    fillPolygon(g, ink.outline, {{-42, 22}, {66, 22}, {66, 30}, {-42, 30}});
    stripe(g, ink, {{34, 0}, {48, 8}, {40, 16}, {26, 8}}, s, {{-20, 8}, {10, 8}});
}

// The position is in the parent's space, or in robot space when the parent name is empty. The
// angle is the resting turn, to which a pose adds its own.
RobotLimb limb(std::string name, std::string parent, double x, double y, Drawing under,
               StyledDrawing plating, StyledDrawing trim, bool far, double angle = 0) {
    RobotLimb l;
    l.angle = angle;
    l.name = std::move(name);
    l.parent = std::move(parent);
    l.x = x;
    l.y = y;
    l.under = std::move(under);
    l.plating = std::move(plating);
    l.trim = std::move(trim);
    l.far = far;
    return l;
}

RobotLimb gunArm(std::string name, std::string parent, bool far, double angle) {
    RobotLimb l = limb(std::move(name), std::move(parent), 0, 80, forearmUnder, forearmPlate,
                       forearmTrim, far, angle);
    l.gun = true;
    // The gun sits 4 units short of the forearm's end at y 70, so the plating, painted after it,
    // hides where it is attached.
    l.gunY = 66;
    return l;
}

// A leg in the fighting stance: hip, knee and ankle turns that keep the foot flat.
struct Stance {
    // Each turn is relative to the limb above, so the three must add up to zero for a level foot:
    // 12 + 4 - 16 on the left leg, -10 + 14 - 4 on the right.
    double hip, knee, ankle;
};

void addLeg(RobotBody& body, const std::string& side, double x, double y, bool far, Stance st) {
    body.limbs.push_back(
        limb(side + "LegUpper", "", x, y, hipUnder, thighPlate, thighTrim, far, st.hip));
    body.limbs.push_back(limb(side + "LegLower", side + "LegUpper", 0, 90, kneeUnder, shinPlate,
                              shinTrim, far, st.knee));
    body.limbs.push_back(
        limb(side + "Foot", side + "LegLower", 0, 95, {}, footPlate, footTrim, far, st.ankle));
    // The soles are the two bottom corners of FOOT. The solver measures the ground from them, so
    // they have to follow any change to that outline.
    body.soles.push_back({side + "Foot", {-42, 30}});
    body.soles.push_back({side + "Foot", {66, 30}});
}

// The torso is named as parent even when it has not been added yet, as with the left arm. Parents
// are looked up by name once the body is complete, which leaves the order of the limbs free to
// decide what overlaps what.
void addArm(RobotBody& body, const std::string& side, double x, double y, bool far, double shoulder,
            double elbow) {
    body.limbs.push_back(limb(side + "ArmUpper", "torso", x, y, upperArmUnder, upperArmPlate,
                              upperArmTrim, far, shoulder));
    body.limbs.push_back(gunArm(side + "ArmLower", side + "ArmUpper", far, elbow));
}

} // namespace

RobotBody basicMechaBody() {
    RobotBody body;
    // Decor gets no keyframes from the robot's poses, so the shadow stays put on the ground while
    // the limbs move.
    body.decor.push_back(drawn("shadow", [](pf::Graphics& g, const Palette&) {
        g.beginFill(SHADOW, 0.3);
        g.drawEllipse(40, 508, 280, 28);
        g.endFill();
    }));
    // Far limbs go in first and near ones last, since this order becomes the order of the parts in
    // the clip: far arm and leg, torso, head, then the near leg and arm.
    addArm(body, "left", -30, -158, true, 5, -30);
    addLeg(body, "left", 150, 300, true, {12, 4, -16});
    body.limbs.push_back(limb("torso", "", 170, 300, torsoUnder, torsoPlate, torsoTrim, false));
    body.limbs.push_back(limb("head", "torso", 12, -186, headUnder, headPlate, headTrim, false));
    addLeg(body, "right", 186, 306, false, {-10, 14, -4});
    addArm(body, "right", 30, -160, false, -15, -35);
    // The point lies on the centre of the gun's emitter: the gun hangs at y 66 on the forearm and
    // its emitter is centred 66 further down, which gives 132.
    body.markers.push_back({"chargePoint", "rightArmLower", 0, 132});
    for (const auto& look : GUN_LOOKS)
        body.gunLabels.push_back(look.label);
    body.gunDrawing = drawGun;
    return body;
}

namespace {

RobotDesign basicMechaDesign() {
    RobotDesign d;
    d.totalFrames = BASIC_MECHA_FRAMES;
    // In the order primary, secondary, accent, dark, light, glow.
    d.palette = {0x9AA6B2, 0x56626F, 0xFFB833, 0x1A2026, 0xE8F0F6, 0x66E0FF};
    d.body = basicMechaBody();
    std::vector<std::string> idleLabels = {"hero", "reload"};
    idleLabels.insert(idleLabels.end(), BASIC_MECHA_POWER_LABELS.begin(),
                      BASIC_MECHA_POWER_LABELS.end());
    // The segments follow one another from frame 1 to 290 without a gap. One without keys, such as
    // frame 9, shows the resting stance.
    d.segments = {
        {1, 8, {}, rm::boot(1, 8)},
        {9, 9, {"startRunning", "victory_exit"}, {}},
        {10, 34, {"continueRunning"}, rm::run(10, 34, 2)},
        {35, 46, {"stopRunning"}, rm::settle(35, 46)},
        {47, 50, {"hero_aim"}, rm::raiseAim(47, 50)},
        {51, 60, {"aim"}, rm::holdAim(51, 60, 10)},
        {61, 115, {"shootLevel1"}, rm::fire(61, 61, 115, 16)},
        {116, 174, {"hit1"}, rm::hit(116, 174, 10)},
        {175, 239, {"die"}, rm::collapse(175, 239)},
        {240, 290, idleLabels, rm::idle(240, 290, 25, 9)},
    };
    // Addresses the idle segment by its position as the tenth entry, so a segment inserted before
    // it would need this index raised.
    d.segments[9].labels.push_back("victory");
    return d;
}

} // namespace

void registerBasicMechaArt() {
    defineRobot("basicMecha", basicMechaDesign);
}

} // namespace vz::art
