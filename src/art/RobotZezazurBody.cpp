/*
 * Turns a set of outlines into a complete robot body: limbs with joints, plates and trim, plus
 * sole points, a charge marker, a ground shadow and a gun drawing. zBody fills the limb list from
 * the far side to the near one: left arm, left leg, torso, head, right leg, right arm. Limbs refer
 * to their parent by name, and the position in the list is separate from that link. Robots then
 * add their own clips with partClip and attach, which need the list zBody has made. The drawings
 * own copies of their points, so the outlines may go away afterwards.
 */
#include "art/RobotZezazurBody.hpp"

#include "art/PartBuilders.hpp"

#include <algorithm>

namespace vz::art {

namespace pf = vz::platform;

namespace {

void joint(pf::Graphics& g, const Palette& p, double radius) {
    g.lineStyle(3, p.dark);
    g.beginFill(p.secondary);
    g.drawCircle(0, 0, radius);
    g.endFill();
    g.lineStyle();
    g.beginFill(p.glow, 0.8);
    g.drawCircle(0, 0, radius * 0.35);
    g.endFill();
}

Drawing jointOf(double radius) {
    return [radius](pf::Graphics& g, const Palette& p) { joint(g, p, radius); };
}

// The inks are worked out at drawing time, so one stored plate serves whichever palette and style
// it is drawn with.
StyledDrawing plate(Outline outline) {
    return [outline = std::move(outline)](pf::Graphics& g, const Palette& p, RobotStyle s) {
        drawPlate(g, robotInks(p, s), outline);
    };
}

// A band of trim across a plate, with rivets in the steam style.
StyledDrawing band(double y, double halfWidth) {
    return [y, halfWidth](pf::Graphics& g, const Palette& p, RobotStyle s) {
        const RobotInks ink = robotInks(p, s);
        // The band is 10 high and narrows by 2 on each side: band(20, 22) runs from -22 to 22 at y
        // 20 and from -20 to 20 at y 30. The rivets sit on its middle line, y + 5.
        fillPolygon(
            g, s == RobotStyle::Steam ? ink.trimDark : ink.trim,
            {{-halfWidth, y}, {halfWidth, y}, {halfWidth - 2, y + 10}, {2 - halfWidth, y + 10}});
        if (s == RobotStyle::Steam) {
            drawRivets(g, ink, {{-halfWidth * 0.5, y + 5}, {halfWidth * 0.5, y + 5}}, 3);
        }
    };
}

RobotLimb limb(std::string name, std::string parent, double x, double y, Drawing under,
               StyledDrawing plating, StyledDrawing trim, bool far, double angle) {
    RobotLimb l;
    l.name = std::move(name);
    l.parent = std::move(parent);
    l.x = x;
    l.y = y;
    l.angle = angle;
    l.under = std::move(under);
    l.plating = std::move(plating);
    l.trim = std::move(trim);
    l.far = far;
    return l;
}

// The hip is placed in body coordinates, since it has no parent; knee and ankle hang below the
// joint before them. The angles zBody passes add up to zero on each leg (12 + 4 - 16 and -10 + 14
// - 4), which leaves the feet level at rest; change one and another must make up for it.
void addLeg(RobotBody& body, const BodyOutlines& shape, const std::string& side, double x, bool far,
            double hip, double knee, double ankle) {
    const double thighLength = shape.thighLength, shinLength = shape.shinLength;
    body.limbs.push_back(limb(side + "LegUpper", "", x, shape.hipY, jointOf(22), plate(shape.thigh),
                              band(20, 22), far, hip));
    body.limbs.push_back(limb(side + "LegLower", side + "LegUpper", 0, thighLength, jointOf(17),
                              plate(shape.shin), band(52, 22), far, knee));
    body.limbs.push_back(limb(side + "Foot", side + "LegLower", 0, shinLength, {},
                              plate(shape.foot), band(12, 30), far, ankle));
    // The two soles are the lower corners of the foot's bounding box, not outline points. A foot
    // from -48 to 70 with its lowest point at 26 gives (-48, 26) and (70, 26). Starting from 0
    // keeps the ankle's own position inside the box.
    double left = 0, right = 0, bottom = 0;
    for (const auto& pt : shape.foot) {
        left = std::min(left, pt.x);
        right = std::max(right, pt.x);
        bottom = std::max(bottom, pt.y);
    }
    body.soles.push_back({side + "Foot", {left, bottom}});
    body.soles.push_back({side + "Foot", {right, bottom}});
}

void addArm(RobotBody& body, const BodyOutlines& shape, const std::string& side, double x, bool far,
            double shoulder, double elbow) {
    const double upperLength = shape.upperArmLength, foreLength = shape.forearmLength;
    RobotLimb upper = limb(
        side + "ArmUpper", "torso", x, -160, jointOf(20),
        [upperArm = shape.upperArm, pad = shape.shoulder](pf::Graphics& g, const Palette& p,
                                                          RobotStyle s) {
            const RobotInks ink = robotInks(p, s);
            // The arm goes first so that the shoulder pad covers its upper end.
            drawPlate(g, ink, upperArm);
            drawPlate(g, ink, pad);
        },
        band(-4, 34), far, shoulder);
    body.limbs.push_back(std::move(upper));
    RobotLimb fore = limb(side + "ArmLower", side + "ArmUpper", 0, upperLength, jointOf(16),
                          plate(shape.forearm), band(foreLength * 0.55, 20), far, elbow);
    fore.gun = true;
    // The gun begins 4 above the forearm's end, so the two overlap and no gap opens at the wrist.
    fore.gunY = foreLength - 4;
    body.limbs.push_back(std::move(fore));
}

} // namespace

// Such a limb has no drawings of its own; what it shows comes from the clip class named in
// partClass.
RobotLimb partClip(std::string name, std::string parent, double x, double y, std::string partClass,
                   double angle, bool far) {
    RobotLimb l = limb(std::move(name), std::move(parent), x, y, {}, {}, {}, far, angle);
    l.partClass = std::move(partClass);
    return l;
}

// A part goes right behind its parent, ahead of parts attached there earlier: thruster and then
// backFlasher on the torso gives torso, backFlasher, thruster. If no limb bears the parent's name,
// the part goes to the end of the list. Inserting may move the limbs in memory, so keep no
// pointers or references to them across a call.
void attach(RobotBody& body, RobotLimb part) {
    auto parent = std::find_if(body.limbs.begin(), body.limbs.end(),
                               [&](const RobotLimb& l) { return l.name == part.parent; });
    if (parent == body.limbs.end()) {
        body.limbs.push_back(std::move(part));
        return;
    }
    body.limbs.insert(parent + 1, std::move(part));
}

// "blast1" comes first for every attack type; "railgun" gives blast1 and railgun1.
std::vector<std::string> gunLabelsFor(const std::string& attackType) {
    return {"blast1", attackType + "1"};
}

RobotSegment segment(int first, int last, std::vector<std::string> labels,
                     std::vector<PoseKey> keys) {
    return {first, last, std::move(labels), std::move(keys)};
}

RobotBody zBody(const BodyOutlines& shape, const std::vector<std::string>& gunLabels) {
    RobotBody body;
    body.decor.push_back(drawn("shadow", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0x000000, 0.3);
        g.drawEllipse(40, 508, 280, 28);
        g.endFill();
    }));
    // The left arm enters the list before the torso it hangs on, so a walk through the list cannot
    // count on meeting parents first.
    addArm(body, shape, "left", -shape.shoulderSpan, true, 5, -30);
    addLeg(body, shape, "left", shape.torsoX - 20, true, 12, 4, -16);
    const double core = shape.coreRadius;
    body.limbs.push_back(limb(
        "torso", "", shape.torsoX, shape.hipY, jointOf(24), plate(shape.chest),
        [chestPlate = shape.chestPlate, core](pf::Graphics& g, const Palette& p, RobotStyle s) {
            const RobotInks ink = robotInks(p, s);
            // An empty chest plate is skipped, while the round core is drawn for every body.
            if (!chestPlate.empty()) {
                fillPolygon(g, s == RobotStyle::Steam ? ink.trimDark : ink.trim, chestPlate);
            }
            g.lineStyle(4, ink.outline);
            g.beginFill(s == RobotStyle::Steam ? ink.trim : p.dark);
            g.drawCircle(16, -124, core);
            g.endFill();
            g.lineStyle();
            g.beginFill(ink.glow);
            g.drawCircle(16, -124, core * 0.6);
            g.endFill();
            if (s == RobotStyle::Steam) {
                drawRivets(g, ink, {{-40, -160}, {40, -166}, {-46, -20}, {52, -16}}, 4);
            }
        },
        false, 0));
    if (shape.withHead) {
        body.limbs.push_back(limb(
            "head", "torso", 12, shape.neckY, jointOf(10),
            [helmet = shape.helmet, crest = shape.crest](pf::Graphics& g, const Palette& p,
                                                         RobotStyle s) {
                const RobotInks ink = robotInks(p, s);
                if (!crest.empty()) fillPolygon(g, ink.trim, crest);
                drawPlate(g, ink, helmet);
            },
            [visor = shape.visor](pf::Graphics& g, const Palette& p, RobotStyle s) {
                const RobotInks ink = robotInks(p, s);
                fillPolygon(g, p.dark, visor);
                g.beginFill(ink.glow, 0.9);
                // The glowing strip is placed from the visor's first point, so that outline must
                // begin at its upper left corner. A first point of (-4, -40) puts the strip at (0,
                // -36).
                g.drawRect(visor[0].x + 4, visor[0].y + 4, 30, 7);
                g.endFill();
            },
            false, 0));
    }
    addLeg(body, shape, "right", shape.torsoX + 16, false, -10, 14, -4);
    addArm(body, shape, "right", shape.shoulderSpan, false, -15, -35);
    const double foreLength = shape.forearmLength;
    // Lies within the gun's mouth: the gun starts at foreLength - 4 and its mouth covers 58 to 66
    // below that, so this point is at 64. Move it along with the gun drawing.
    body.markers.push_back({"chargePoint", "rightArmLower", 0, foreLength + 60});
    body.gunLabels = gunLabels;
    const double width = shape.gunWidth;
    body.gunDrawing = [width](pf::Graphics& g, const Palette& p, std::size_t look) {
        g.lineStyle(3, p.dark);
        g.beginFill(p.secondary);
        g.drawRoundRect(-width / 2 - 4, -6, width + 8, 26, 8);
        g.endFill();
        g.beginFill(p.dark);
        g.drawRect(-width / 4, 14, width / 2, 48);
        g.endFill();
        g.lineStyle();
        // The first look has a fixed light blue mouth on every robot; the others take the
        // palette's glow.
        g.beginFill(look == 0 ? 0x66E0FF : p.glow);
        g.drawEllipse(-width / 2 + 2, 58, width - 4, 8);
        g.endFill();
    };
    return body;
}

} // namespace vz::art
