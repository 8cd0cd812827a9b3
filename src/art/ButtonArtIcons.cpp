/*
 * Draws small vector pictograms through the platform's Graphics calls and looks them up by frame
 * label. The helpers at the top build point lists about (0, 0) and turn, scale or shift them;
 * polygon and polyline then send them to the Graphics, and the drawings layer the results, so
 * later shapes cover earlier ones. Colours and opacity come mainly from an IconInk, which lets one
 * drawing serve both for the pictogram and for its drop shadow. Constant tables tie labels to
 * drawings or colours, and both the label lists and the lookups read those same tables. A drawing
 * sets its line style and fill before the path and ends each fill before starting the next.
 */
#include "art/ButtonArtIcons.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

using Points = std::vector<pf::Point>;

constexpr double OUTLINE = 2;
// This colour is not part of IconInk, so the drawings that use it test the alpha first: a
// translucent ink is taken for a shadow and gets ink.line instead, which keeps brown out of the
// shadow.
constexpr std::uint32_t GOLD_DARK = 0x9A6A12;

// With y pointing down, -90 degrees is straight up: polar(0, 0, 24, -90) gives about (0, -24).
pf::Point polar(double cx, double cy, double r, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {cx + r * std::cos(a), cy + r * std::sin(a)};
}

// Points along an arc; angles in degrees, 0 pointing right, growing clockwise (y points down).
Points arc(double cx, double cy, double r, double from, double to, int steps = 16) {
    // Both ends are included, so there are steps + 1 points. A from larger than to runs the arc
    // backwards, which drawLock uses for the inner edge of its shackle.
    Points points;
    for (int i = 0; i <= steps; ++i)
        points.push_back(polar(cx, cy, r, from + (to - from) * i / steps));
    return points;
}

// Scales about the origin first and shifts afterwards, so dx and dy are not scaled. The list is
// taken by value and the caller's points stay as they were.
Points moved(Points points, double dx, double dy, double scale = 1) {
    for (auto& p : points)
        p = {dx + p.x * scale, dy + p.y * scale};
    return points;
}

// Turns about the origin, clockwise on screen for positive degrees because y points down. A shape
// that also needs a shift must be rotated before moved, or it would swing around the origin.
Points rotated(Points points, double degrees) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    for (auto& p : points)
        p = {p.x * c - p.y * s, p.x * s + p.y * c};
    return points;
}

// Needs at least one point, since front() on an empty list is undefined. It draws back to the
// first point itself, so the outline closes too; the caller sets the style and fill beforehand and
// calls endFill afterwards.
void polygon(pf::Graphics& g, const Points& points) {
    g.moveTo(points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i)
        g.lineTo(points[i].x, points[i].y);
    g.lineTo(points.front().x, points.front().y);
}

// Leaves the path open, unlike polygon, and also needs at least one point.
void polyline(pf::Graphics& g, const Points& points) {
    g.moveTo(points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i)
        g.lineTo(points[i].x, points[i].y);
}

// A body in the ink's fill with the outline around it.
void body(pf::Graphics& g, const IconInk& ink, std::uint32_t colour) {
    // Opens a fill that the caller must finish with endFill after adding the path.
    g.lineStyle(OUTLINE, ink.line, ink.alpha);
    g.beginFill(colour, ink.alpha);
}

// Marks drawn over a body in the outline's colour, without an outline of their own.
void mark(pf::Graphics& g, const IconInk& ink) {
    // Calling lineStyle without arguments switches off the outline left over from an earlier body
    // or stroke.
    g.lineStyle();
    g.beginFill(ink.line, ink.alpha);
}

// A thick line in the fill colour with the outline around it.
void outlinedStroke(pf::Graphics& g, const IconInk& ink, double width, const Points& points) {
    // The wide dark pass has to come first, as the narrower one covers its middle. With width 5
    // the passes are 9 and 5 wide, which leaves 2 units of outline on each side.
    g.lineStyle(width + 2 * OUTLINE, ink.line, ink.alpha);
    polyline(g, points);
    g.lineStyle(width, ink.fill, ink.alpha);
    polyline(g, points);
    g.lineStyle();
}

// Lists the twelve corners clockwise from the right end of the top edge. Turned by 45 degrees it
// serves as the cross of drawX and drawCloseGlyph.
Points plusShape(double halfLength, double halfThickness) {
    const double l = halfLength, t = halfThickness;
    return {{t, -l}, {t, -t}, {l, -t}, {l, t},   {t, t},   {t, l},
            {-t, l}, {-t, t}, {-l, t}, {-l, -t}, {-t, -t}, {-t, -l}};
}

// Alternates outer and inner corners, starting with an outer one straight up. Five points give ten
// corners 36 degrees apart.
Points starShape(double outer, double inner, int points = 5) {
    Points star;
    for (int i = 0; i < points * 2; ++i)
        star.push_back(polar(0, 0, i % 2 ? inner : outer, -90 + i * 180.0 / points));
    return star;
}

// Length and thickness are full sizes, halved here, whereas plusShape takes half sizes.
Points bar(double length, double thickness, double degrees) {
    const double l = length / 2, t = thickness / 2;
    return rotated({{-l, -t}, {l, -t}, {l, t}, {-l, t}}, degrees);
}

// An arrow pointing right, tip at x = tip.
Points arrowRight(double tail, double tip, double headLength, double halfHead, double halfShaft) {
    // The head begins here: a tip at 23 with a head length of 21 puts the neck at x = 2, and the
    // shaft runs from the tail to that point.
    const double neck = tip - headLength;
    return {{tip, 0},          {neck, -halfHead}, {neck, -halfShaft}, {tail, -halfShaft},
            {tail, halfShaft}, {neck, halfShaft}, {neck, halfHead}};
}

// Mirroring also reverses the order in which the corners run around the shape.
Points flippedX(Points points) {
    for (auto& p : points)
        p.x = -p.x;
    return points;
}

void disc(pf::Graphics& g, const IconInk& ink, double r = 22) {
    body(g, ink, ink.fill);
    g.drawCircle(0, 0, r);
    g.endFill();
}

// The point (cx, cy) lies between head and shoulders, and s scales everything about it. At s = 1
// the head spans -19.5 to -0.5 and the shoulders 2 to 22 vertically, relative to cy.
void person(pf::Graphics& g, const IconInk& ink, double cx, double cy, double s) {
    body(g, ink, ink.fill);
    g.drawCircle(cx, cy - 10 * s, 9.5 * s);
    g.endFill();
    body(g, ink, ink.fill);
    g.moveTo(cx - 19 * s, cy + 22 * s);
    g.curveTo(cx - 19 * s, cy + 2 * s, cx, cy + 2 * s);
    g.curveTo(cx + 19 * s, cy + 2 * s, cx + 19 * s, cy + 22 * s);
    g.lineTo(cx - 19 * s, cy + 22 * s);
    g.endFill();
}

// Ends at x = -1, which leaves the right half free for the waves of drawSoundFull or the cross of
// drawSoundOff.
void speaker(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    polygon(g, {{-22, -7}, {-13, -7}, {-1, -18}, {-1, 18}, {-13, 7}, {-22, 7}});
    g.endFill();
}

void eighthNote(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    polygon(g, {{-2, 13}, {-2, -21}, {3, -21}, {14, -12}, {14, -5}, {3, -13}, {3, 13}});
    g.endFill();
    // The note head comes second and covers the foot of the stem, which ends at y = 13 inside the
    // ellipse's box from 7 to 21.
    body(g, ink, ink.fill);
    g.drawEllipse(-16, 7, 19, 14);
    g.endFill();
}

void drawX(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    polygon(g, rotated(plusShape(23, 6), 45));
    g.endFill();
}

void drawCheck(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    polygon(g, {{-22, 1}, {-14, -7}, {-6, 1}, {14, -19}, {22, -11}, {-6, 17}});
    g.endFill();
}

void drawStar(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    // A five-pointed star reaches 24 up but only about 19.4 down, so shifting it by 2 nearly
    // centres it, from -22 to about 21.4.
    polygon(g, moved(starShape(24, 10), 0, 2));
    g.endFill();
}

void drawBomb(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    polygon(g, {{3, -13}, {10, -20}, {17, -13}, {10, -6}});
    g.endFill();
    body(g, ink, ink.fill);
    g.drawCircle(-4, 6, 17);
    g.endFill();
    mark(g, ink);
    // The highlight is a unit arc enlarged to radius 11 about the ball's centre. polygon closes it
    // with a straight chord, which leaves a thin sliver at the upper left.
    polygon(g, moved(arc(0, 0, 1, 200, 260, 6), -4, 6, 11));
    g.endFill();
    g.lineStyle(2.5, ink.line, ink.alpha);
    g.moveTo(13, -17);
    g.curveTo(15, -24, 21, -22);
    g.lineStyle();
    body(g, ink, ink.gold);
    polygon(g, moved(starShape(7, 3, 6), 21, -21));
    g.endFill();
}

void drawUpArrow(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    // Turning by -90 degrees takes the tip from (23, 0) to (0, -23); drawDownArrow turns the same
    // arrow the other way.
    polygon(g, rotated(arrowRight(-21, 23, 21, 21, 9), -90));
    g.endFill();
}

void drawDownArrow(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    polygon(g, rotated(arrowRight(-21, 23, 21, 21, 9), 90));
    g.endFill();
}

void drawRightArrow(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    polygon(g, arrowRight(-22, 23, 21, 21, 9));
    g.endFill();
}

void drawMultiPlayer(pf::Graphics& g, const IconInk& ink) {
    // The smaller figure is drawn first so that the larger one stands in front of it.
    person(g, ink, 9, -4, 0.8);
    person(g, ink, -6, 2, 0.9);
}

void drawUser(pf::Graphics& g, const IconInk& ink) {
    person(g, ink, 0, 0, 1);
}

void drawLock(pf::Graphics& g, const IconInk& ink) {
    // The shackle is one closed band: up the left leg, over the outer arc of radius 13, down the
    // right leg, then back along the inner arc of radius 7. The inner arc must run from 360 to
    // 180, or the path would cross itself.
    Points shackle = arc(0, -7, 13, 180, 360);
    Points inner = arc(0, -7, 7, 360, 180);
    shackle.insert(shackle.begin(), pf::Point{-13, 2});
    shackle.push_back({13, 2});
    shackle.push_back({7, 2});
    shackle.insert(shackle.end(), inner.begin(), inner.end());
    shackle.push_back({-7, 2});
    body(g, ink, ink.fill);
    polygon(g, shackle);
    g.endFill();
    body(g, ink, ink.fill);
    // Starts at y = -1 and so hides the ends of the shackle's legs, which reach down to y = 2.
    g.drawRoundRect(-18, -1, 36, 25, 8);
    g.endFill();
    mark(g, ink);
    g.drawCircle(0, 8, 4);
    g.endFill();
    // The slot is a fill of its own because it overlaps the round part of the keyhole; within a
    // single fill the overlap could be cut out, as the inner circle is in drawBlock.
    mark(g, ink);
    polygon(g, {{-2, 9}, {2, 9}, {3.5, 18}, {-3.5, 18}});
    g.endFill();
}

void drawCoin(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.gold);
    g.drawCircle(0, 0, 22);
    g.endFill();
    // Opaque ink gets the dark gold engraving, while shadow ink, with its alpha of 0.4, falls back
    // to the line colour.
    g.lineStyle(2, ink.alpha < 1 ? ink.line : GOLD_DARK, ink.alpha);
    g.drawCircle(0, 0, 16);
    g.lineStyle();
    g.beginFill(ink.alpha < 1 ? ink.line : GOLD_DARK, ink.alpha);
    polygon(g, starShape(10, 4.2));
    g.endFill();
}

void drawEmail(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    g.drawRoundRect(-23, -16, 46, 32, 6);
    g.endFill();
    g.lineStyle(2.5, ink.line, ink.alpha);
    polyline(g, {{-21, -14}, {0, 4}, {21, -14}});
    // The lower folds end on the flap's edges: the flap line from (-21, -14) to (0, 4) passes
    // through y = -2 at x = -7. Moving the flap means moving these ends as well.
    polyline(g, {{-21, 14}, {-7, -2}});
    polyline(g, {{21, 14}, {7, -2}});
    g.lineStyle();
}

void drawLogin(pf::Graphics& g, const IconInk& ink) {
    // The frame is open on the left, and the arrow drawn next enters through the gap and stops at
    // x = 12, short of the bar at 19. drawLogout mirrors the frame and lets the arrow point out of
    // it.
    outlinedStroke(g, ink, 5, {{4, -20}, {19, -20}, {19, 20}, {4, 20}});
    body(g, ink, ink.fill);
    polygon(g, arrowRight(-23, 12, 13, 13, 5));
    g.endFill();
}

void drawLogout(pf::Graphics& g, const IconInk& ink) {
    outlinedStroke(g, ink, 5, {{-4, -20}, {-19, -20}, {-19, 20}, {-4, 20}});
    body(g, ink, ink.fill);
    polygon(g, arrowRight(-10, 23, 13, 13, 5));
    g.endFill();
}

void drawEmblem(pf::Graphics& g, const IconInk& ink) {
    Points hex;
    for (int i = 0; i < 6; ++i)
        hex.push_back(polar(0, 0, 24, -90 + i * 60));
    body(g, ink, ink.fill);
    polygon(g, hex);
    g.endFill();
    g.lineStyle(1.5, ink.line, ink.alpha);
    // Repeats the hexagon at 78 percent as a thin inner line, with corners about 18.7 units from
    // the centre instead of 24.
    polygon(g, moved(hex, 0, 0, 0.78));
    g.lineStyle();
    mark(g, ink);
    polygon(g, {{-15, -8}, {0, 1}, {15, -8}, {15, 2}, {0, 12}, {-15, 2}});
    g.endFill();
    g.lineStyle();
    // The glowing band lies inside the dark one just drawn, whose rim stays visible around it. No
    // alpha test is needed here, since the shadow ink's glow is already black.
    g.beginFill(ink.glow, ink.alpha);
    polygon(g, {{-12, -4}, {0, 4}, {12, -4}, {12, 0}, {0, 8}, {-12, 0}});
    g.endFill();
    mark(g, ink);
    polygon(g, {{0, -17}, {4, -10}, {-4, -10}});
    g.endFill();
}

void drawBackFull(pf::Graphics& g, const IconInk& ink) {
    disc(g, ink);
    mark(g, ink);
    // This is the arrow of drawNextFull mirrored, so a change to the numbers belongs in both.
    polygon(g, flippedX(arrowRight(-12, 14, 12, 12, 5)));
    g.endFill();
}

void drawNextFull(pf::Graphics& g, const IconInk& ink) {
    disc(g, ink);
    mark(g, ink);
    polygon(g, arrowRight(-12, 14, 12, 12, 5));
    g.endFill();
}

// Each tooth gives four corners: base, top, top, base. With 8 teeth the step is 45 degrees, so a
// tooth is 28.8 degrees wide at its base and 15.3 at its top, and 16.2 degrees separate
// neighbouring bases. The list does not repeat its first point.
Points gearShape(double outer, double inner, int teeth) {
    Points gear;
    const double step = 360.0 / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        gear.push_back(polar(0, 0, inner, a - step * 0.32));
        gear.push_back(polar(0, 0, outer, a - step * 0.17));
        gear.push_back(polar(0, 0, outer, a + step * 0.17));
        gear.push_back(polar(0, 0, inner, a + step * 0.32));
    }
    return gear;
}

void drawGearFull(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    polygon(g, gearShape(23, 16.5, 8));
    // The circle belongs to the same fill as the gear and therefore becomes the hole in its
    // middle. An endFill between the two would turn it into a solid disc.
    g.drawCircle(0, 0, 6.5);
    g.endFill();
}

void drawGear(pf::Graphics& g, const IconInk& ink) {
    Points gear = gearShape(21, 15, 8);
    // outlinedStroke draws an open polyline, so the first point is repeated to close the ring.
    gear.push_back(gear.front());
    outlinedStroke(g, ink, 3.5, gear);
    body(g, ink, ink.fill);
    g.drawCircle(0, 0, 6);
    g.endFill();
}

void drawExclaim(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    polygon(g, {{-7, -23}, {7, -23}, {4, 8}, {-4, 8}});
    g.endFill();
    body(g, ink, ink.fill);
    g.drawCircle(0, 17, 5.5);
    g.endFill();
}

void drawBird(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    g.moveTo(-24, -12);
    g.curveTo(-12, 4, 4, 2);
    g.curveTo(0, 10, -10, 12);
    g.curveTo(6, 20, 16, 4);
    g.curveTo(20, -4, 18, -10);
    g.lineTo(24, -16);
    g.lineTo(17, -15);
    g.curveTo(12, -21, 6, -16);
    g.curveTo(2, -12, 4, -6);
    // The last curve returns to the starting point (-24, -12), which closes both fill and outline;
    // changing the start means changing this end too.
    g.curveTo(-10, -6, -24, -12);
    g.endFill();
    mark(g, ink);
    g.drawCircle(11, -12, 1.8);
    g.endFill();
}

void drawSocial(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    g.drawRoundRect(-22, -22, 44, 44, 14);
    g.endFill();
    mark(g, ink);
    g.moveTo(-2, 22);
    g.lineTo(-2, -5);
    g.curveTo(-2, -15, 8, -15);
    g.lineTo(12, -15);
    g.lineTo(12, -8);
    g.lineTo(9, -8);
    g.curveTo(5, -8, 5, -4);
    // The stem runs down to y = 22, the lower edge of the tile.
    g.lineTo(5, 22);
    g.lineTo(-2, 22);
    g.endFill();
    // The crossbar overlaps the stem between x = -2 and 5, hence a separate fill rather than a
    // second shape in the same one.
    mark(g, ink);
    g.drawRect(-8, -2, 19, 6);
    g.endFill();
}

void drawTrophy(pf::Graphics& g, const IconInk& ink) {
    // The handles come first, so the cup covers their inner ends, which lie just inside its sides.
    outlinedStroke(g, ink, 3, {{-13, -16}, {-21, -16}, {-20, -6}, {-11, 0}});
    outlinedStroke(g, ink, 3, {{13, -16}, {21, -16}, {20, -6}, {11, 0}});
    body(g, ink, ink.gold);
    g.moveTo(-15, -21);
    g.lineTo(15, -21);
    g.lineTo(13, -5);
    g.curveTo(11, 6, 0, 7);
    g.curveTo(-11, 6, -13, -5);
    g.lineTo(-15, -21);
    g.endFill();
    body(g, ink, ink.gold);
    // Stem and foot each overlap the part before by one unit, 6 against the cup's bottom at 7 and
    // 14 against the stem's end at 15, so no gap shows.
    g.drawRect(-3.5, 6, 7, 9);
    g.endFill();
    body(g, ink, ink.gold);
    g.drawRoundRect(-13, 14, 26, 8, 4);
    g.endFill();
    g.lineStyle();
    g.beginFill(ink.alpha < 1 ? ink.line : GOLD_DARK, ink.alpha);
    polygon(g, moved(starShape(6, 2.5), 0, -9));
    g.endFill();
}

void drawThumbDown(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    g.drawRoundRect(-23, -21, 9, 25, 3);
    g.endFill();
    body(g, ink, ink.fill);
    g.drawRoundRect(-12, -22, 30, 26, 10);
    g.endFill();
    body(g, ink, ink.fill);
    // The thumb starts at y = 1, above the hand's lower edge at 4, and being drawn later it
    // overlaps the hand instead of leaving a seam.
    g.moveTo(-10, 1);
    g.lineTo(-1, 1);
    g.lineTo(3, 17);
    g.curveTo(4, 23, -2, 23);
    g.curveTo(-6, 23, -7, 17);
    g.lineTo(-10, 1);
    g.endFill();
    // Two creases at y = -14 and -6 divide the hand into three fingers.
    g.lineStyle(2, ink.line, ink.alpha);
    polyline(g, {{4, -14}, {17, -14}});
    polyline(g, {{4, -6}, {17, -6}});
    g.lineStyle();
}

void drawBlock(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    g.drawCircle(0, 0, 23);
    // The second circle in the same fill cuts out the middle and leaves a ring 7 units wide.
    g.drawCircle(0, 0, 16);
    g.endFill();
    body(g, ink, ink.fill);
    // The bar is as thick as the ring and reaches 17 units from the centre, one unit past the
    // ring's inner edge at 16, so the two join.
    polygon(g, bar(34, 7, 45));
    g.endFill();
}

void drawSoundFull(pf::Graphics& g, const IconInk& ink) {
    speaker(g, ink);
    // Both waves are arcs about the origin, right at the speaker's mouth; the outer one is a
    // little wider in angle.
    outlinedStroke(g, ink, 3.5, arc(0, 0, 9, -45, 45, 8));
    outlinedStroke(g, ink, 3.5, arc(0, 0, 17, -50, 50, 10));
}

void drawSoundOff(pf::Graphics& g, const IconInk& ink) {
    speaker(g, ink);
    outlinedStroke(g, ink, 4, {{6, -9}, {21, 9}});
    outlinedStroke(g, ink, 4, {{6, 9}, {21, -9}});
}

void drawMusicFull(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    // Both stems and the beam form one outline. The note heads follow and cover the stems' feet,
    // each with its right edge on its stem's right edge, at x = -3 and x = 21.
    polygon(g, {{-8, 13}, {-8, -15}, {21, -22}, {21, 9}, {16, 9}, {16, -14}, {-3, -9}, {-3, 13}});
    g.endFill();
    body(g, ink, ink.fill);
    g.drawEllipse(-22, 8, 19, 14);
    g.endFill();
    body(g, ink, ink.fill);
    g.drawEllipse(2, 4, 19, 14);
    g.endFill();
}

void drawMusicOff(pf::Graphics& g, const IconInk& ink) {
    eighthNote(g, ink);
    // The slash has to follow the note to lie across it.
    outlinedStroke(g, ink, 4, {{-20, -20}, {20, 20}});
}

void drawReplay(pf::Graphics& g, const IconInk& ink) {
    // The arc covers 275 degrees and leaves a gap of 85 at the top, from 235 to 320. The arrowhead
    // sits at the -40 degree end, so the angle in polar below must match this one.
    outlinedStroke(g, ink, 5, arc(0, 0, 17, -40, 235, 24));
    body(g, ink, ink.fill);
    const pf::Point end = polar(0, 0, 17, -40);
    polygon(g, moved(rotated({{7, 0}, {-6, -8}, {-6, 8}}, 50), end.x, end.y));
    g.endFill();
    body(g, ink, ink.fill);
    polygon(g, {{-5, -8}, {9, 0}, {-5, 8}});
    g.endFill();
}

void drawDice(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    g.drawRoundRect(-21, -21, 42, 42, 12);
    g.endFill();
    mark(g, ink);
    constexpr std::array<pf::Point, 5> PIPS = {pf::Point{-10, -10}, pf::Point{10, -10},
                                               pf::Point{0, 0}, pf::Point{-10, 10},
                                               pf::Point{10, 10}};
    // All pips share one fill, which works because they do not overlap: neighbours are at least 14
    // units apart and each is 8.4 across.
    for (const auto& pip : PIPS)
        g.drawCircle(pip.x, pip.y, 4.2);
    g.endFill();
}

void drawNewFriend(pf::Graphics& g, const IconInk& ink) {
    person(g, ink, -6, 2, 0.95);
    body(g, ink, ink.fill);
    polygon(g, moved(plusShape(9, 3.5), 14, -13));
    g.endFill();
}

void drawInfoFull(pf::Graphics& g, const IconInk& ink) {
    disc(g, ink);
    mark(g, ink);
    g.drawCircle(0, -11, 4);
    g.endFill();
    mark(g, ink);
    g.drawRoundRect(-4, -4, 8, 19, 3);
    g.endFill();
}

void drawInfo(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, ink.fill);
    g.drawCircle(0, 0, 23);
    // Cuts the disc down to a ring 5 units wide. Its middle stays open, so the letter is drawn as
    // an outlined body, while drawInfoFull puts dark marks on a solid disc.
    g.drawCircle(0, 0, 18);
    g.endFill();
    body(g, ink, ink.fill);
    g.drawCircle(0, -9, 3.5);
    g.endFill();
    body(g, ink, ink.fill);
    g.drawRoundRect(-3.5, -3, 7, 15, 3);
    g.endFill();
}

void drawHelpFull(pf::Graphics& g, const IconInk& ink) {
    disc(g, ink);
    g.lineStyle(5.5, ink.line, ink.alpha);
    // The hook is a bare stroke without a fill, each curve starting where the one before ended;
    // the dot is added below it as a mark.
    g.moveTo(-8, -7);
    g.curveTo(-8, -15, 0, -15);
    g.curveTo(8, -15, 8, -8);
    g.curveTo(8, -3, 2, 0);
    g.curveTo(0, 2, 0, 6);
    g.lineStyle();
    mark(g, ink);
    g.drawCircle(0, 13, 3.5);
    g.endFill();
}

// The label is a view, so it must refer to text that outlives the table; string literals do.
struct NamedIcon {
    std::string_view label;
    IconDrawing draw;
};

// The order here is the order iconLabels returns, so inserting or moving a row shifts the frames
// after it. The size must be raised with each new row; a size larger than the number of rows would
// leave entries with an empty label and a null drawing.
constexpr std::array<NamedIcon, 35> ICONS = {{
    {"x", drawX},
    {"check", drawCheck},
    {"star", drawStar},
    {"bomb", drawBomb},
    {"upArrow", drawUpArrow},
    {"downArrow", drawDownArrow},
    {"multiPlayer", drawMultiPlayer},
    {"lock", drawLock},
    {"coin", drawCoin},
    {"user", drawUser},
    {"login", drawLogin},
    {"email", drawEmail},
    {"rudodaroda", drawEmblem},
    {"backFull", drawBackFull},
    {"nextFull", drawNextFull},
    {"logout", drawLogout},
    {"gearFull", drawGearFull},
    {"gear", drawGear},
    {"exclaim", drawExclaim},
    {"twitter", drawBird},
    {"facebook", drawSocial},
    {"trophy", drawTrophy},
    {"thumbDown", drawThumbDown},
    {"block", drawBlock},
    {"soundOff", drawSoundOff},
    {"soundFull", drawSoundFull},
    {"musicOff", drawMusicOff},
    {"musicFull", drawMusicFull},
    {"rightArrow", drawRightArrow},
    {"replay", drawReplay},
    {"newGameRand", drawDice},
    {"newGameFriend", drawNewFriend},
    {"infoFull", drawInfoFull},
    {"info", drawInfo},
    {"helpFull", drawHelpFull},
}};

void drawCredits(pf::Graphics& g, const IconInk& ink) {
    for (int i = 0; i < 3; ++i) {
        // Stacks the coins from the bottom up, at y = 12, 3 and -6. Each is 14 high and 9 above
        // the last, so it hides the upper 5 units of the coin beneath.
        const double y = 12 - i * 9;
        body(g, ink, ink.gold);
        g.drawEllipse(-18, y - 7, 36, 14);
        g.endFill();
    }
    g.lineStyle(2, ink.alpha < 1 ? ink.line : GOLD_DARK, ink.alpha);
    g.drawEllipse(-11, -11, 22, 8);
    g.lineStyle();
}

void drawLootTile(pf::Graphics& g, const IconInk& ink) {
    // Tile and inner frame have fixed colours; the ink decides only the outline, the star and the
    // opacity.
    body(g, ink, 0xF2E8CC);
    g.drawRoundRect(-18, -18, 36, 36, 9);
    g.endFill();
    g.lineStyle(1.5, 0xC8B88C, ink.alpha);
    g.drawRoundRect(-14, -14, 28, 28, 6);
    g.lineStyle();
    body(g, ink, ink.gold);
    polygon(g, starShape(12, 5));
    g.endFill();
}

struct NamedItem {
    std::string_view label;
    IconDrawing draw;
};

constexpr std::array<NamedItem, 2> ITEM_TYPES = {
    {{"credits", drawCredits}, {"loot", drawLootTile}}};

struct NamedRarity {
    std::string_view label;
    std::uint32_t colour;
};

// A rarity without a row here gets 0 from rarityColour.
constexpr std::array<NamedRarity, 4> RARITY_COLOURS = {
    {{"uncommon", 0x3CC850}, {"rare", 0x3C8CFF}, {"epic", 0xB45AFF}, {"legendary", 0xFF9A1E}}};

// A template because the tables differ in row type and length. The labels are copied into strings,
// so the result does not depend on the tables.
template <class Entries> std::vector<std::string> labelsOf(const Entries& entries) {
    std::vector<std::string> labels;
    for (const auto& entry : entries)
        labels.emplace_back(entry.label);
    return labels;
}

} // namespace

IconInk iconInk() {
    return {0xF4F8FC, 0x0C1218, 0xFFCC33, 0x33DDFF, 1};
}

IconInk shadowInk() {
    // All four colours are black, so the overlapping parts of a drawing merge into one silhouette,
    // and the alpha below 1 is what the dark gold tests look for.
    return {0x000000, 0x000000, 0x000000, 0x000000, 0.4};
}

std::vector<std::string> iconLabels() {
    return labelsOf(ICONS);
}

std::vector<std::string> rarityLabels() {
    return labelsOf(RARITY_COLOURS);
}

std::vector<std::string> itemTypeLabels() {
    return labelsOf(ITEM_TYPES);
}

// Compares whole labels, case included. The result can be null and must be checked before it is
// called.
IconDrawing iconDrawing(std::string_view label) {
    for (const auto& icon : ICONS) {
        if (icon.label == label) return icon.draw;
    }
    return nullptr;
}

IconDrawing itemTypeDrawing(std::string_view type) {
    for (const auto& item : ITEM_TYPES) {
        if (item.label == type) return item.draw;
    }
    return nullptr;
}

std::uint32_t rarityColour(std::string_view rarity) {
    for (const auto& entry : RARITY_COLOURS) {
        if (entry.label == rarity) return entry.colour;
    }
    return 0;
}

void drawRarityBase(pf::Graphics& g, std::uint32_t colour) {
    g.lineStyle(2, 0x0C1218);
    // The gradient box is 64 wide and centred on the origin, so the blend ends 32 units out,
    // beyond the tile's edge at 26. The middle of each side is thus about 81 percent of the way to
    // the dark colour.
    g.beginGradientFill(pf::GradientType::Radial, {colour, 0x10161C}, {0.9, 0.9}, {0, 255},
                        pf::Matrix::gradientBox(64, 64, 0, -32, -32));
    g.drawRoundRect(-26, -26, 52, 52, 12);
    g.endFill();
}

// Draws the frame as lines without a fill, so whatever lies between drawRarityBase and this stays
// visible. The outer line follows the same rectangle as the base; the two must change together.
void drawRarityTop(pf::Graphics& g, std::uint32_t colour) {
    g.lineStyle(3, colour);
    g.drawRoundRect(-26, -26, 52, 52, 12);
    g.lineStyle(1, 0xFFFFFF, 0.6);
    g.drawRoundRect(-23, -23, 46, 46, 9);
    g.lineStyle(1.5, 0x0C1218);
    g.beginFill(colour);
    // The diamond is centred at y = -27, almost on the frame's top edge, and rises to -33, above
    // the frame.
    polygon(g, {{0, -33}, {6, -27}, {0, -21}, {-6, -27}});
    g.endFill();
}

void drawCloseGlyph(pf::Graphics& g, const IconInk& ink) {
    // The disc is a fixed dark colour and the ink's fill goes to the ring and the cross, the
    // reverse of disc with a mark on it.
    body(g, ink, 0x1C242C);
    g.drawCircle(0, 0, 24);
    g.endFill();
    g.lineStyle(2, ink.fill, 0.8 * ink.alpha);
    g.drawCircle(0, 0, 20);
    g.lineStyle();
    g.beginFill(ink.fill, ink.alpha);
    polygon(g, rotated(plusShape(14, 3.5), 45));
    g.endFill();
}

void drawRotateGlyph(pf::Graphics& g, const IconInk& ink) {
    body(g, ink, 0x1C242C);
    g.drawCircle(0, 0, 24);
    g.endFill();
    g.lineStyle(2, ink.fill, 0.8 * ink.alpha);
    g.drawCircle(0, 0, 20);
    g.lineStyle(3.5, ink.fill, ink.alpha);
    // Two arcs of 140 degrees face each other, with gaps of 40 degrees at the left and right.
    polyline(g, arc(0, 0, 12, 200, 340, 12));
    polyline(g, arc(0, 0, 12, 20, 160, 12));
    g.lineStyle();
    g.beginFill(ink.fill, ink.alpha);
    // These are the angles where the two arcs end. Adding 90 degrees gives the clockwise direction
    // of travel there, so each head points onward along the circle; 160, for example, turns its
    // head to 250, nearly straight up.
    for (double angle : {340.0, 160.0}) {
        const pf::Point tip = polar(0, 0, 12, angle);
        polygon(g, moved(rotated({{5, 0}, {-4, -5}, {-4, 5}}, angle + 90), tip.x, tip.y));
    }
    g.endFill();
}

} // namespace vz::art
