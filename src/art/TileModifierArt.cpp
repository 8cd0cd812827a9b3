/*
 * Builds the modifier overlay as one long timeline from a single table of looks. Each row of the
 * table becomes a segment, a set of parts shown over that segment's frames and the keyframes that
 * move them, while modifierStretches hands the same rows to other code as plain data. The drawing
 * functions work about the origin, and the parts are then placed on the tile by offset. Looks with
 * something inside the border nest clips by class name, so the names used in overlayDesign must
 * match those given to defineClip in registerTileModifierArt.
 */
#include "art/TileModifierArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/MotionPresets.hpp"
#include "art/PartBuilders.hpp"
#include "art/TileGeometry.hpp"

#include <cmath>
#include <numbers>

namespace vz::art {

namespace pf = vz::platform;

namespace {

using namespace tile;

// None and Dark both mean no badge; Dark also switches drawBorder from a coloured frame to a dark
// cover.
enum class Glyph { None, Flame, Dark, Lock, Bolt, Bomb, Up, Null, Arrow, Cross, Drop, Ring, Burst };
enum class Inside { None, Virus, Broken, Surge };
// Loop goes back to the look's first label, Hold stops on the last frame, and Next runs on into
// the following stretch, as frames 98 to 121 run into the loop at 122.
enum class End { Loop, Hold, Next };

// Both first and last belong to the stretch. There must be at least one label, because the front
// one names the look's parts and serves as its loop target.
struct StretchLook {
    std::vector<std::string> labels;
    int first, last;
    End end;
    std::uint32_t color;
    Glyph glyph;
    Inside inside;
};

// The overlay's plan. The loop frames of the named looks and the holds on 9, 97, 167 and 508 are
// fixed; each core data modifier id heads the look that fits it, and the looks no id uses yet keep
// their own names, ready for new ids.
const std::vector<StretchLook>& stretchLooks() {
    // Rows stay in timeline order because modifierStretches passes them on unsorted. The ranges
    // join without gaps from 10 to 508, and Timeline::compile refuses an overlap or a label used
    // twice, so lengthening one row means moving its neighbours.
    static const std::vector<StretchLook> looks = {
        {{"fire"}, 10, 79, End::Loop, 0xFF6A1A, Glyph::Flame, Inside::None},
        {{"virus", "poison"}, 80, 86, End::Loop, 0x99FF33, Glyph::None, Inside::Virus},
        {{"blackout"}, 87, 97, End::Hold, 0x222222, Glyph::Dark, Inside::None},
        {{"powerlock", "freeze"}, 98, 121, End::Next, 0x99CCFF, Glyph::Lock, Inside::None},
        {{"powerlock_loop"}, 122, 157, End::Loop, 0x99CCFF, Glyph::Lock, Inside::None},
        {{"broken", "weaken"}, 158, 167, End::Hold, 0x999999, Glyph::None, Inside::Broken},
        {{"powersurge", "overcharge"}, 168, 171, End::Loop, 0xFFFF33, Glyph::None, Inside::Surge},
        {{"firetrap", "fuse"}, 172, 204, End::Loop, 0xFF9933, Glyph::Bomb, Inside::None},
        {{"firetrap2", "bomb"}, 205, 212, End::Loop, 0xFF3333, Glyph::Bomb, Inside::None},
        {{"opensource", "amplify"}, 213, 276, End::Loop, 0xFF66FF, Glyph::Up, Inside::None},
        {{"nullpointer"}, 277, 314, End::Loop, 0x6688AA, Glyph::Null, Inside::None},
        {{"forcedfirst", "firstSlot"}, 315, 349, End::Loop, 0x00FFFF, Glyph::Arrow, Inside::None},
        {{"heal", "repair"}, 350, 396, End::Loop, 0x33FF99, Glyph::Cross, Inside::None},
        {{"scavenge", "leech"}, 397, 447, End::Loop, 0xCC66FF, Glyph::Drop, Inside::None},
        {{"recombination", "anchor"}, 448, 488, End::Loop, 0xFFCC99, Glyph::Ring, Inside::None},
        {{"explode"}, 489, OVERLAY_EXPLODED, End::Hold, 0xFF2200, Glyph::Burst, Inside::None},
    };
    return looks;
}

// Even steps lie on the outer radius and odd ones on the inner. The loop runs one step past the
// last corner to close the outline: with 6 points the corners are 30 degrees apart, and step 12
// lands back on step 0.
void star(pf::Graphics& g, double inner, double outer, int points) {
    for (int i = 0; i <= 2 * points; ++i) {
        const double a = i * std::numbers::pi / points;
        const double r = i % 2 ? inner : outer;
        if (i == 0) {
            g.moveTo(r * std::cos(a), r * std::sin(a));
        } else {
            g.lineTo(r * std::cos(a), r * std::sin(a));
        }
    }
}

// Does not return to the first point by itself. A closed stroke needs that point repeated at the
// end, as the bolt does, while chevrons and cracks rely on staying open.
void polygon(pf::Graphics& g, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first) {
            g.moveTo(x, y);
            first = false;
        } else {
            g.lineTo(x, y);
        }
    }
}

// Glyphs are drawn about the origin and keep within about 7 units of it on each axis, so that they
// fit on the badge's disc of radius 10.
void drawGlyph(pf::Graphics& g, Glyph glyph) {
    g.lineStyle(2, INK);
    switch (glyph) {
    case Glyph::None:
    case Glyph::Dark:
        break;
    case Glyph::Flame:
        g.beginFill(INK);
        g.moveTo(0, -7);
        g.curveTo(7, 0, 3, 6);
        g.lineTo(-3, 6);
        g.curveTo(-7, 0, 0, -7);
        g.endFill();
        break;
    case Glyph::Lock:
        // This outline runs from y -6 to 2, and the body filled after it from y -1 to 6 hides its
        // lower end, so the order of the two matters.
        g.drawRoundRect(-3.5, -6, 7, 8, 6);
        g.lineStyle();
        g.beginFill(INK);
        g.drawRect(-5, -1, 10, 7);
        g.endFill();
        break;
    case Glyph::Bolt:
        g.beginFill(INK);
        polygon(g, {{1, -6}, {-4, 1}, {0, 1}, {-1, 6}, {4, -1}, {0, -1}, {1, -6}});
        g.endFill();
        break;
    case Glyph::Bomb:
        g.beginFill(INK);
        g.drawCircle(-1, 1, 4.5);
        g.endFill();
        g.moveTo(2, -3);
        g.lineTo(5, -6);
        break;
    case Glyph::Up:
        g.lineStyle(2.5, INK);
        // Each y is the foot of a chevron whose tip is 5 higher: the first spans -1 to -6, the
        // second 4 to -1.
        for (double y : {-1.0, 4.0}) {
            polygon(g, {{-5, y}, {0, y - 5}, {5, y}});
        }
        break;
    case Glyph::Null:
        g.drawCircle(0, 0, 5);
        g.moveTo(-6, 6);
        g.lineTo(6, -6);
        break;
    case Glyph::Arrow:
        g.beginFill(INK);
        polygon(g, {{-5, -5}, {5, 0}, {-5, 5}});
        g.endFill();
        break;
    case Glyph::Cross:
        g.lineStyle(3, INK);
        g.moveTo(0, -5);
        g.lineTo(0, 5);
        g.moveTo(-5, 0);
        g.lineTo(5, 0);
        break;
    case Glyph::Drop:
        g.beginFill(INK);
        g.moveTo(0, -6);
        g.curveTo(6, 2, 0, 6);
        g.curveTo(-6, 2, 0, -6);
        g.endFill();
        break;
    case Glyph::Ring:
        g.drawCircle(0, 0, 5);
        g.drawCircle(0, 0, 2);
        break;
    case Glyph::Burst:
        g.beginFill(INK);
        star(g, 2.5, 6.5, 6);
        g.endFill();
        break;
    }
    // Clears the stroke so that later shapes on the same graphics are not outlined by accident.
    g.lineStyle();
}

// The look's border, centred on the tile so that it pulses about the middle.
void drawBorder(pf::Graphics& g, const StretchLook& look) {
    // Gives 38 - 2 - 1 = 35. The 4 wide stroke is centred on that edge and so reaches 37, just
    // within the tile's half size of 38.
    const double half = MID - INSET - 1;
    if (look.glyph == Glyph::Dark) {
        g.beginFill(0x000000, 0.8);
        g.drawRoundRect(-half, -half, 2 * half, 2 * half, RADIUS);
        g.endFill();
        return;
    }
    g.lineStyle(4, look.color, 0.95);
    g.drawRoundRect(-half, -half, 2 * half, 2 * half, RADIUS);
    // The soft inner band sits 4 units further in and is 8 wide, so it covers 27 to 35 from the
    // middle and blends with the main stroke.
    g.lineStyle(8, look.color, 0.25);
    g.drawRoundRect(-half + 4, -half + 4, 2 * half - 8, 2 * half - 8, RADIUS - 4);
    g.lineStyle();
    // The tint has no opacity in the middle and rises to 0.45 at the rim, which keeps the centre
    // of the tile readable.
    if (look.glyph == Glyph::Burst || look.glyph == Glyph::Flame) {
        g.beginGradientFill(pf::GradientType::Radial, {look.color, look.color}, {0.0, 0.45},
                            {0, 255}, pf::Matrix::gradientBox(2 * half, 2 * half, 0, -half, -half));
        g.drawRoundRect(-half, -half, 2 * half, 2 * half, RADIUS);
        g.endFill();
    }
}

// The disc is filled first and the ink glyph goes on top. overlayDesign centres it at (62, 14), so
// even at the pulse's scale of 1.18 it stays within the 76 unit tile.
void drawBadge(pf::Graphics& g, const StretchLook& look) {
    g.lineStyle(2, INK);
    g.beginFill(look.color);
    g.drawCircle(0, 0, 10);
    g.endFill();
    drawGlyph(g, look.glyph);
}

// Pulses a loop, fades in a hold, drops the lock in for the power lock's opening and shakes the
// exploding tile harder until it bursts.
void animate(ClipDesign& design, const StretchLook& look, const std::string& border,
             const std::string& badge) {
    // The middle frame is rounded down, so fire's 10 to 79 gives 44. A looping look with a badge
    // needs at least three frames: with fewer, two of the keys would fall on one frame and
    // Timeline::compile would refuse them.
    const int first = look.first, last = look.last, mid = (first + last) / 2;
    auto add = [&](Keyframe k) { design.keyframes.push_back(std::move(k)); };
    switch (look.end) {
    case End::Loop:
        // The first and last poses are equal, so the jump back to the loop label shows no step.
        for (auto [at, alpha, scale] :
             {std::tuple{first, 1.0, 1.0}, {mid, 0.45, 1.18}, {last, 1.0, 1.0}}) {
            Keyframe b = key(border, at, Ease::EaseInOut);
            b.alpha = alpha;
            add(b);
            Keyframe s = key(badge, at, Ease::EaseInOut);
            s.scaleX = s.scaleY = scale;
            add(s);
        }
        break;
    case End::Next: {
        // The badge drops 34 units while shrinking from 1.8 to full size. It ends in the resting
        // pose with which the next stretch's own badge begins, so the handover from frame 121 to
        // 122 is smooth.
        Keyframe from = key(badge, first, Ease::EaseOut), to = key(badge, last);
        from.dy = -34, from.scaleX = from.scaleY = 1.8, from.alpha = 0;
        to.dy = 0, to.scaleX = to.scaleY = 1, to.alpha = 1;
        Keyframe dim = key(border, first, Ease::EaseOut), lit = key(border, last);
        dim.alpha = 0, lit.alpha = 1;
        design.keyframes.insert(design.keyframes.end(), {from, to, dim, lit});
        break;
    }
    case End::Hold: {
        Keyframe dim = key(border, first, Ease::EaseOut), lit = key(border, last);
        dim.alpha = 0, lit.alpha = 1;
        add(dim);
        // The burst must not take the lit key, because its border already has an alpha key on the
        // last frame and two on one frame are refused.
        if (look.glyph != Glyph::Burst) {
            add(lit);
        } else {
            for (auto& k : motion::hitShake(badge, first, OVERLAY_EXPLODE, 5))
                add(k);
            // The border's alpha climbs from 0 on frame 489 to 1 on 507 and is back at 0 on 508,
            // while its scale goes from 1.25 to 1.5 in that final step.
            Keyframe grow = key(border, OVERLAY_EXPLODE, Ease::EaseOut), gone = key(border, last);
            grow.scaleX = grow.scaleY = 1.25, grow.alpha = 1;
            gone.scaleX = gone.scaleY = 1.5, gone.alpha = 0;
            add(grow);
            add(gone);
            Keyframe keep = key(badge, OVERLAY_EXPLODE), drop = key(badge, last);
            keep.alpha = 1, drop.alpha = 0;
            add(keep);
            add(drop);
        }
        break;
    }
    }
}

// Keeps a part to its look's frames. Keyframes for such a part must also lie within them, or
// Timeline::compile throws.
PartDesign inSpan(PartDesign part, const StretchLook& look) {
    return spanned(std::move(part), look.first, look.last);
}

ClipDesign overlayDesign() {
    ClipDesign design;
    design.totalFrames = OVERLAY_EXPLODED;
    // The frames before the first look form one stopped segment. Each part added below has a span
    // starting at frame 10 or later, so nothing shows here.
    design.segments.push_back({1, 9, {}, SegmentEnd::Stop, {}});
    for (const auto& look : stretchLooks()) {
        SegmentDesign segment{look.first, look.last, look.labels, SegmentEnd::Next, {}};
        // A look that neither loops nor holds keeps the Next set above, which lets playback run on
        // into the following segment.
        if (look.end == End::Loop) {
            segment.end = SegmentEnd::Loop;
            segment.loopLabel = look.labels.front();
        } else if (look.end == End::Hold) {
            segment.end = SegmentEnd::Stop;
        }
        design.segments.push_back(segment);
        const std::string& name = look.labels.front();
        // The look's first label makes these names unique, which Timeline::compile demands of
        // every part in the clip.
        const std::string border = "border_" + name, badge = "badge_" + name;
        design.parts.push_back(inSpan(
            drawn(
                border, [look](pf::Graphics& g, const Palette&) { drawBorder(g, look); }, MID, MID),
            look));
        // The nested parts have fixed names, so each kind of inside can serve one look only; a
        // second look using it would declare the same part twice.
        switch (look.inside) {
        case Inside::None:
            break;
        case Inside::Virus:
            design.parts.push_back(inSpan(nested("virus", "modifierVirus_11", MID, MID), look));
            break;
        case Inside::Broken:
            design.parts.push_back(
                inSpan(nested("backlight", "tileModifierBrokenBacklight_12", MID, MID), look));
            design.parts.push_back(
                inSpan(nested("brokenTop", "tileModifierBrokenTop_13", MID, MID), look));
            break;
        case Inside::Surge:
            design.parts.push_back(
                inSpan(nested("surge", "tileModifierPowerSurge", MID, MID), look));
            break;
        }
        // animate sets keys on the badge, and a key for a part that does not exist is refused, so
        // looks without a badge take the other branch.
        if (look.glyph != Glyph::None && look.glyph != Glyph::Dark) {
            design.parts.push_back(
                inSpan(drawn(
                           badge, [look](pf::Graphics& g, const Palette&) { drawBadge(g, look); },
                           SIZE - 14, 14),
                       look));
            animate(design, look, border, badge);
        } else {
            Keyframe dim = key(border, look.first, Ease::EaseOut), lit = key(border, look.last);
            // A holding look such as blackout fades its border in from 0 over frames 87 to 97. A
            // looping one such as virus has 1 at both ends and stays steady, its movement left to
            // the nested clip.
            dim.alpha = look.end == End::Hold ? 0.0 : 1.0, lit.alpha = 1;
            design.keyframes.insert(design.keyframes.end(), {dim, lit});
        }
    }
    return design;
}

void drawVirus(pf::Graphics& g, const Palette&) {
    g.lineStyle(3, 0x336600);
    // Eight spikes stand 45 degrees apart. They start at radius 14, inside the body of radius 16
    // that is painted later, so their inner ends are covered.
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        g.moveTo(14 * std::cos(a), 14 * std::sin(a));
        g.lineTo(26 * std::cos(a), 26 * std::sin(a));
    }
    g.lineStyle(2, 0x336600);
    g.beginFill(0x99FF33);
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        g.drawCircle(27 * std::cos(a), 27 * std::sin(a), 3.5);
    }
    g.endFill();
    g.beginFill(0x66CC11);
    g.drawCircle(0, 0, 16);
    g.endFill();
    g.lineStyle();
    g.beginFill(0xCCFF66);
    g.drawCircle(-5, -4, 4);
    g.drawCircle(6, 3, 2.5);
    g.endFill();
}

// The light is strongest in the middle, at 0.9, and falls to 0.2 at the edge, the reverse of the
// tint in drawBorder.
void drawBacklight(pf::Graphics& g, const Palette&) {
    const double half = MID - INSET - 3;
    g.beginGradientFill(pf::GradientType::Radial, {0xE6F6FF, 0x66BBFF}, {0.9, 0.2}, {0, 255},
                        pf::Matrix::gradientBox(2 * half, 2 * half, 0, -half, -half));
    g.drawRoundRect(-half, -half, 2 * half, 2 * half, RADIUS);
    g.endFill();
}

// Cracks from a corner: the second state adds a shard knocked out of the glass.
void drawCracks(pf::Graphics& g, bool shard) {
    g.lineStyle(2, WHITE, 0.85);
    // The later cracks start on corners of this one, (-16, -20), (-10, -4) and (4, 2), so moving a
    // corner here means moving it there and in the shard too.
    polygon(g, {{-34, -34}, {-16, -20}, {-10, -4}, {4, 2}, {18, 20}});
    polygon(g, {{-16, -20}, {-2, -26}, {10, -34}});
    polygon(g, {{-10, -4}, {-26, 6}, {-34, 20}});
    g.lineStyle(1, WHITE, 0.6);
    polygon(g, {{4, 2}, {22, -4}, {34, -8}});
    g.lineStyle();
    if (shard) {
        g.beginFill(INK, 0.75);
        polygon(g, {{-34, -34}, {-16, -20}, {-2, -26}, {-10, -34}, {-34, -34}});
        g.endFill();
    }
}

// Each state is a single stopped frame, so the clip stays on the one it was sent to by label.
// Frame 1 is in no segment and shows neither set of cracks.
ClipDesign brokenTopDesign() {
    ClipDesign design;
    design.totalFrames = 3;
    design.segments = {{2, 2, {"state1"}, SegmentEnd::Stop, {}},
                       {3, 3, {"state2"}, SegmentEnd::Stop, {}}};
    design.parts = {
        spanned(drawn("cracks1", [](pf::Graphics& g, const Palette&) { drawCracks(g, false); }), 2,
                2),
        spanned(drawn("cracks2", [](pf::Graphics& g, const Palette&) { drawCracks(g, true); }), 3,
                3)};
    return design;
}

ClipDesign backlightDesign() {
    ClipDesign design;
    design.totalFrames = 30;
    // The loop returns to frame 2, not 1. The light has no keyframes and therefore looks the same
    // on every frame.
    design.segments = {{2, 30, {"loopFrame"}, SegmentEnd::Loop, "loopFrame"}};
    design.parts = {drawn("light", drawBacklight)};
    return design;
}

// Three bolts flashing in turn about the tile's middle; the clip wraps on its own.
ClipDesign surgeDesign() {
    ClipDesign design;
    design.totalFrames = 12;
    const double angles[] = {-30, 90, 210};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "bolt" + std::to_string(i + 1);
        PartDesign bolt = drawn(name, [](pf::Graphics& g, const Palette&) {
            g.lineStyle(2, 0x665500);
            g.beginFill(0xFFFF66);
            // Out at the tile's rim, clear of the letter.
            polygon(g, {{1, -36}, {-5, -24}, {-1, -24}, {-2, -14}, {5, -27}, {1, -27}, {1, -36}});
            g.endFill();
            g.lineStyle();
        });
        bolt.rotation = angles[i];
        design.parts.push_back(bolt);
        for (int at = 1; at <= 12; ++at) {
            Keyframe k = key(name, at);
            // Integer division gives each bolt four frames in turn: the first is lit on 1 to 4,
            // the second on 5 to 8 and the third on 9 to 12. With a key on every frame nothing is
            // eased, so the bolts switch sharply.
            const bool lit = (at - 1) / 4 == i;
            k.alpha = lit ? 1.0 : 0.25;
            k.scaleX = k.scaleY = lit ? 1.15 : 0.9;
            design.keyframes.push_back(k);
        }
    }
    return design;
}

} // namespace

// The list is built once, on the first call, and lives for the rest of the program, so the
// reference may be kept. The loops flag is true for End::Loop alone; the power lock's opening,
// which runs on into the next stretch, reports false just as a hold does.
const std::vector<ModifierStretch>& modifierStretches() {
    static const std::vector<ModifierStretch> stretches = [] {
        std::vector<ModifierStretch> out;
        for (const auto& look : stretchLooks())
            out.push_back({look.labels, look.first, look.last, look.end == End::Loop, look.color});
        return out;
    }();
    return stretches;
}

// These class names are what nested() refers to in overlayDesign, so a name changed here must
// change there as well.
void registerTileModifierArt() {
    defineClip("tileModifiers_9", overlayDesign);
    defineClip("modifierVirus_11", [] {
        ClipDesign design;
        design.parts = {drawn("virusBody", drawVirus)};
        return design;
    });
    defineClip("tileModifierBrokenBacklight_12", backlightDesign);
    defineClip("tileModifierBrokenTop_13", brokenTopDesign);
    defineClip("tileModifierPowerSurge", surgeDesign);
    registerParticleLoopArt();
}

} // namespace vz::art
