/*
 * Designs the small clips that ride on the robots or stand around them, and registers each under
 * its name. A design gathers parts, which are drawn by code or nested from another clip by name,
 * then labelled frame segments that say what happens at their end, and keyframes that move the
 * parts. The fist is built from the finger clip and the wing from the plate clip, so those names
 * must be registered too. Segment bounds and keyframes have to agree: a pose is usually keyed on
 * both sides of a boundary so that nothing drifts across it.
 */
#include "art/RobotPartClipsArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"
#include "art/RobotDesign.hpp"
#include "art/RobotPilotArt.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

// A segment that stops on its last frame, with no loop target.
SegmentDesign held(int first, int last, std::vector<std::string> labels) {
    return {first, last, std::move(labels), SegmentEnd::Stop, {}};
}

// The last argument is the label to go back to. Each caller here passes the segment's own label,
// so the segment repeats itself.
SegmentDesign looped(int first, int last, std::vector<std::string> labels, std::string loop) {
    return {first, last, std::move(labels), SegmentEnd::Loop, std::move(loop)};
}

Keyframe turn(const std::string& part, int at, double rotation) {
    Keyframe k = key(part, at, Ease::EaseInOut);
    k.rotation = rotation;
    return k;
}

// Sets the vertical offset as well as the alpha: a fade given no offset puts the part back at 0.
Keyframe fade(const std::string& part, int at, double alpha, double dy = 0) {
    Keyframe k = key(part, at, Ease::EaseOut);
    k.alpha = alpha;
    k.dy = dy;
    return k;
}

// One finger of Vivi's fist: curled in at rest, "curlOut" extends it (held on 20 when paused),
// "curlIn" curls it back (held on 37), "popOpen" flicks it wide.
ClipDesign fingerDesign() {
    ClipDesign c;
    c.totalFrames = VIVI_FINGER_FRAMES;
    c.palette = VIVI_FINGER_PALETTE;
    c.parts.push_back(viviFingerBone("bone", &Palette::primary, 16, 36, 14, 5));
    // Folded back over the palm; 0 is the finger held straight.
    const double curled = -150;
    // "curlOut" runs on into "curlIn" at its end, so the finger stays out only if the clip is
    // paused on 20. The other segments stop by themselves.
    c.segments = {held(1, 1, {}),
                  {2, 20, {"curlOut"}, SegmentEnd::Next, {}},
                  held(21, 37, {"curlIn"}),
                  held(38, VIVI_FINGER_FRAMES, {"popOpen"})};
    // Equal values on neighbouring keys, such as 20 and 21 or 37 and 38, hold the pose over a
    // segment boundary. "popOpen" swings from -150 past straight to 30 on frame 44, then settles
    // at 0 on 50.
    const std::pair<int, double> turns[] = {{1, curled},  {2, curled},  {20, 0},  {21, 0},
                                            {37, curled}, {38, curled}, {44, 30}, {50, 0}};
    for (auto [at, rotation] : turns)
        c.keyframes.push_back(turn("bone", at, rotation));
    return c;
}

// The fist: a palm with four fingers that the fist's stretches curl in turn.
ClipDesign fistDesign() {
    ClipDesign c;
    c.totalFrames = 66;
    c.palette = {0xFF5A96, 0x8A2050, 0xFFD040, 0x1A1014, 0xFFE6F0, 0xFFF080};
    c.parts.push_back(drawn("palm", [](pf::Graphics& g, const Palette& p) {
        g.lineStyle(4, p.dark);
        g.beginFill(p.secondary);
        g.drawRoundRect(-30, -26, 60, 52, 14);
        g.endFill();
        g.lineStyle();
        g.beginFill(p.accent);
        g.drawCircle(0, 0, 9);
        g.endFill();
    }));
    // The fingers sit at x -21, -7, 7 and 21, near the palm's lower edge. They are separate clips
    // with timelines of their own, and the fist has no keyframes: its segments only mark out
    // stretches of time.
    for (int i = 0; i < 4; ++i)
        c.parts.push_back(nested("finger" + std::to_string(i + 1), VIVI_FINGER, -21 + i * 14, 20));
    // After the first frame each stretch runs on into the next, so whoever plays one has to pause
    // the clip at its end.
    c.segments = {held(1, 1, {}),
                  {2, 17, {"flutter"}, SegmentEnd::Next, {}},
                  {18, 22, {"point_start"}, SegmentEnd::Next, {}},
                  {23, 33, {"point_end"}, SegmentEnd::Next, {}},
                  {34, 50, {"hand_open"}, SegmentEnd::Next, {}},
                  {51, 60, {"hand_close"}, SegmentEnd::Next, {}},
                  {61, 66, {"pop_open"}, SegmentEnd::Next, {}}};
    return c;
}

// A sleeve whose flaps swing out around a glowing nozzle.
ClipDesign boosterDesign() {
    ClipDesign c;
    c.totalFrames = VIVI_BOOSTER_FRAMES;
    c.palette = {0xFF5A96, 0x8A2050, 0xFFD040, 0x1A1014, 0xFFE6F0, 0x66E0FF};
    c.parts.push_back(drawn("nozzle", [](pf::Graphics& g, const Palette& p) {
        g.beginFill(p.glow, 0.9);
        g.drawEllipse(-14, 0, 28, 40);
        g.endFill();
    }));
    for (const char* side : {"flapLeft", "flapRight"}) {
        // Mirrors one outline: the left flap reaches to x -24 and the right to 24, both hinged at
        // x 0.
        const double sign = std::string(side) == "flapLeft" ? -1 : 1;
        // The sign is captured by value because the drawing may run after this loop has ended.
        c.parts.push_back(drawn(side, [sign](pf::Graphics& g, const Palette& p) {
            drawPlate(g, robotInks(p, RobotStyle::Basic),
                      {{0, 0}, {sign * 24, 0}, {sign * 20, 46}, {0, 46}});
        }));
    }
    // Opening flows into the loop on frame 21, which repeats up to 96. Closing starts on 97, so it
    // is reached by its label and not by letting the loop play out.
    c.segments = {held(1, VIVI_BOOSTER_CLOSED_HOLD, {}),
                  {VIVI_BOOSTER_CLOSED_HOLD + 1, 20, {"openBooster"}, SegmentEnd::Next, {}},
                  looped(21, VIVI_BOOSTER_OPEN_LOOP, {"openLoop"}, "openLoop"),
                  held(VIVI_BOOSTER_OPEN_LOOP + 1, VIVI_BOOSTER_FRAMES, {"closeBooster"})};
    // Closed, opening, open (and its loop), closing: the flaps' turn and the nozzle's glow.
    const std::pair<int, double> opening[] = {{1, 0},  {5, 0},  {6, 0},  {14, 1}, {20, 1},
                                              {21, 1}, {96, 1}, {97, 1}, {110, 0}};
    // One number from 0 to 1 drives all three parts: at 1 the flaps stand at -35 and 35 and the
    // nozzle is fully visible, at 0 the flaps are shut and the nozzle is hidden. The flaps finish
    // opening on 14, ahead of the segment's end on 20.
    for (auto [at, open] : opening) {
        c.keyframes.push_back(turn("flapLeft", at, -35 * open));
        c.keyframes.push_back(turn("flapRight", at, 35 * open));
        c.keyframes.push_back(fade("nozzle", at, open));
    }
    return c;
}

// A round lens whose iris shows the power in use.
ClipDesign lensDesign() {
    ClipDesign c;
    c.totalFrames = 5;
    c.palette = {0xE05050, 0x6A1A1A, 0xFFE060, 0x140A0A, 0xFFFFFF, 0x60FFE0};
    // Colour i is the iris on frame i + 1, so this order must match the segments below:
    // "Sentinel", on frame 4, shows the fourth colour.
    const std::uint32_t looks[] = {0x60FFE0, 0x303030, 0xFF3060, 0x60A0FF, 0xFFD030};
    for (int i = 0; i < 5; ++i) {
        // Each iris exists on its own frame alone, so moving the clip to a frame swaps the whole
        // lens.
        c.parts.push_back(spanned(drawn("iris" + std::to_string(i),
                                        [colour = looks[i]](pf::Graphics& g, const Palette& p) {
                                            g.lineStyle(5, p.dark);
                                            g.beginFill(p.secondary);
                                            g.drawCircle(0, 0, 30);
                                            g.endFill();
                                            g.lineStyle();
                                            g.beginFill(colour);
                                            g.drawCircle(0, 0, 18);
                                            g.endFill();
                                            g.beginFill(0xFFFFFF, 0.7);
                                            g.drawCircle(-7, -7, 5);
                                            g.endFill();
                                        }),
                                  i + 1, i + 1));
    }
    // Every look is a single frame that stops, so going to a label holds that look.
    c.segments = {held(1, 1, {"hero"}), held(2, 2, {"die"}), held(3, 3, {"Seg Fault"}),
                  held(4, 4, {"Sentinel"}), held(5, 5, {"Overload"})};
    return c;
}

// A wing of three plates on a frame; the robot walks into it to shed the plates.
ClipDesign wingDesign() {
    ClipDesign c;
    c.totalFrames = EMPATH_WING_FRAMES;
    c.palette = {0xE05050, 0x6A1A1A, 0xFFE060, 0x140A0A, 0xFFFFFF, 0x60FFE0};
    c.parts.push_back(drawn("spar", [](pf::Graphics& g, const Palette& p) {
        g.lineStyle(8, p.dark);
        g.moveTo(0, 0);
        g.lineTo(-150, -160);
        g.moveTo(-40, -40);
        g.lineTo(-170, -60);
        g.lineStyle();
        g.beginFill(p.glow, 0.5);
        g.moveTo(0, 0);
        g.lineTo(-150, -160);
        g.lineTo(-170, -60);
        g.lineTo(0, 0);
        g.endFill();
    }));
    // The plates step outwards along the frame, at (-50, -40), (-90, -75) and (-130, -110).
    for (int i = 0; i < 3; ++i)
        c.parts.push_back(
            nested("plate" + std::to_string(i + 1), EMPATH_PLATE, -50 - i * 40, -40 - i * 35));
    c.segments = {
        looped(1, EMPATH_WING_BUG_LOOP, {"bugHero"}, "bugHero"),
        looped(EMPATH_WING_BUG_LOOP + 1, EMPATH_WING_MECHA_LOOP, {"mechaHero"}, "mechaHero"),
        held(EMPATH_WING_MECHA_LOOP + 1, EMPATH_WING_FRAMES, {"die"})};
    // Each hero loop flexes the frame once; the death folds the wing down.
    const std::pair<int, double> flexes[] = {{1, 0},
                                             {29, -6},
                                             {EMPATH_WING_BUG_LOOP, 0},
                                             {EMPATH_WING_BUG_LOOP + 1, 0},
                                             {125, -6},
                                             {EMPATH_WING_MECHA_LOOP, 0},
                                             {EMPATH_WING_MECHA_LOOP + 1, 0},
                                             {EMPATH_WING_FRAMES, 70}};
    // Each loop starts and ends at 0, with its -6 flex about halfway, so going back to the start
    // shows no jump. "die" turns the frame from 0 on 193 to 70 on 211.
    for (auto [at, rotation] : flexes)
        c.keyframes.push_back(turn("spar", at, rotation));
    return c;
}

// Four pieces of plating; each play drops one and holds.
ClipDesign plateDesign() {
    ClipDesign c;
    c.totalFrames = 45;
    c.palette = {0xE05050, 0x6A1A1A, 0xFFE060, 0x140A0A, 0xFFFFFF, 0x60FFE0};
    for (int i = 0; i < 4; ++i) {
        c.parts.push_back(
            drawn("piece" + std::to_string(i + 1), [i](pf::Graphics& g, const Palette& p) {
                // Lays the pieces out two by two. Piece 1 has its corner at (-26, -26) and piece 4
                // at (0, 0); squares of 24 on a pitch of 26 leave a gap of 2.
                const double x = (i % 2) * 26 - 26, y = (i / 2) * 26 - 26;
                drawPlate(g, robotInks(p, RobotStyle::Basic),
                          {{x, y}, {x + 24, y}, {x + 24, y + 24}, {x, y + 24}});
            }));
    }
    // Segment k (from 2) drops piece k; "shedAll" drops what is left.
    const std::pair<int, int> segments[] = {{1, 1}, {2, 10}, {11, 19}, {20, 28}, {29, 36}};
    // Keys every piece in every segment, so each segment shows the right state even when it is
    // entered directly.
    for (int k = 0; k < 5; ++k) {
        const auto [first, last] = segments[k];
        // Stops at the end of each segment, so playing on from there runs exactly one more drop.
        c.segments.push_back(held(first, last, {}));
        for (int i = 0; i < 4; ++i) {
            const std::string piece = "piece" + std::to_string(i + 1);
            // For k 2, frames 11 to 19, piece 1 is already gone (hidden, 120 down), piece 2 falls
            // and fades, and pieces 3 and 4 stay whole.
            const bool gone = i < k - 1, falling = i == k - 1;
            c.keyframes.push_back(fade(piece, first, gone ? 0 : 1, gone ? 120 : 0));
            // The first segment is a single frame, and a second key there would only repeat the
            // first.
            if (last > first) {
                c.keyframes.push_back(
                    fade(piece, last, gone || falling ? 0 : 1, gone || falling ? 120 : 0));
            }
        }
    }
    c.segments.push_back(held(37, 45, {"shedAll"}));
    for (int i = 0; i < 4; ++i) {
        const std::string piece = "piece" + std::to_string(i + 1);
        c.keyframes.push_back(fade(piece, 37, 1));
        c.keyframes.push_back(fade(piece, 45, 0, 120));
    }
    return c;
}

// A nozzle with a flickering flame below it.
ClipDesign jetDesign(std::uint32_t flame) {
    ClipDesign c;
    c.totalFrames = JET_FRAMES;
    // The flame colour fills both the first and the last place, so one argument recolours the
    // whole jet.
    c.palette = {flame, 0x3A424A, 0xFFFFFF, 0x161A1F, 0xFFFFFF, flame};
    c.parts.push_back(drawn("flame", [](pf::Graphics& g, const Palette& p) {
        g.beginFill(p.primary, 0.75);
        g.moveTo(-12, 0);
        // The 70 is the height of the curve's control point; the drawn flame reaches half of that,
        // 35. The inner one likewise reaches 17.
        g.curveTo(0, 70, 12, 0);
        g.lineTo(-12, 0);
        g.endFill();
        g.beginFill(p.light, 0.9);
        g.moveTo(-6, 0);
        g.curveTo(0, 34, 6, 0);
        g.lineTo(-6, 0);
        g.endFill();
    }));
    c.segments = {held(1, 1, {}), {2, JET_FRAMES, {}, SegmentEnd::Next, {}}};
    // Keys fall on 2, 5, 8 and so on up to 59. The remainder makes an uneven but repeatable
    // flicker: heights of 1.05, 0.8, 0.8625, 0.925 and 0.9875, starting over every 15 frames.
    for (int at = 2; at <= JET_FRAMES; at += 3) {
        Keyframe k = key("flame", at);
        k.scaleY = 0.8 + 0.25 * ((at * 7) % 5) / 4.0;
        c.keyframes.push_back(k);
    }
    return c;
}

// Three rows of spectators with raised arms.
ClipDesign crowdDesign() {
    ClipDesign c;
    c.totalFrames = CROWD_SHIFT_FRAME;
    c.palette = {0x2A2238, 0x3C3050, 0xFFD040, 0x120E18, 0x5A4A78, 0xFFF080};
    for (int row = 0; row < 3; ++row) {
        c.parts.push_back(drawn(
            "crowd" + std::to_string(row + 1),
            [row](pf::Graphics& g, const Palette& p) {
                g.beginFill(row == 1 ? p.secondary : p.primary);
                for (int i = 0; i < 7; ++i) {
                    // Moves the middle row over by 23, half the spacing of 46, so its heads fall
                    // between those of the other rows.
                    const double x = i * 46.0 + (row % 2) * 23;
                    g.drawCircle(x, -52, 14);
                    g.drawRoundRect(x - 18, -40, 36, 60, 12);
                    // One spectator in three raises an arm, and adding the row staggers them:
                    // places 0, 3 and 6 in the first row, 2 and 5 in the second, 1 and 4 in the
                    // third.
                    if ((i + row) % 3 == 0) g.drawRect(x + 10, -86, 8, 46);
                }
                g.endFill();
            },
            0, row * 26.0));
    }
    return c;
}

// A round stage lamp whose beam sweeps a full turn.
ClipDesign lightDesign() {
    ClipDesign c;
    c.totalFrames = CYCLE_LIGHT_FRAMES;
    c.palette = {0xFFF080, 0x3A424A, 0xFFFFFF, 0x161A1F, 0xFFFFFF, 0xFFF080};
    c.parts.push_back(drawn("beam", [](pf::Graphics& g, const Palette& p) {
        g.beginFill(p.primary, 0.25);
        // A triangle with its tip at the lamp, 420 high and 120 wide at the far end. Turning the
        // part about that tip makes the sweep.
        g.moveTo(0, 0);
        g.lineTo(-60, -420);
        g.lineTo(60, -420);
        g.lineTo(0, 0);
        g.endFill();
    }));
    c.parts.push_back(drawn("lamp", [](pf::Graphics& g, const Palette& p) {
        g.lineStyle(3, p.dark);
        g.beginFill(p.secondary);
        g.drawCircle(0, 0, 16);
        g.endFill();
        g.lineStyle();
        g.beginFill(p.primary);
        g.drawCircle(0, 0, 9);
        g.endFill();
    }));
    c.segments = {held(1, 1, {}), {2, CYCLE_LIGHT_FRAMES, {}, SegmentEnd::Next, {}}};
    // Swings from -60 to 60 and back, 89 frames each way. Frames 2 and 180 share an angle, so a
    // loop between them has no visible seam.
    c.keyframes = {turn("beam", 2, -60), turn("beam", 91, 60),
                   turn("beam", CYCLE_LIGHT_FRAMES, -60)};
    return c;
}

// The guide of a dust line: the width along which the dust rises.
ClipDesign dustLineDesign() {
    ClipDesign c;
    c.totalFrames = DUST_LINE_FRAMES;
    // Centred on y 0 and starting at x 0. The design sets no palette, so the bar takes the default
    // dark colour.
    c.parts.push_back(drawn("guide", [](pf::Graphics& g, const Palette& p) {
        g.beginFill(p.dark, 0.3);
        g.drawRect(0, -4, 360, 8);
        g.endFill();
    }));
    return c;
}

} // namespace

// The fill names a palette field rather than a colour, so it is looked up in whichever palette the
// bone is drawn with. The bar starts at y 0 and is centred on x 0, which makes its root the pivot.
// The fist's finger, 16 by 36 with a band of 5 at 14, spans x -8 to 8 with the band from y 14 to
// 19. The band is not clipped to the bar.
PartDesign viviFingerBone(std::string name, std::uint32_t Palette::*fill, double width,
                          double length, double bandY, double bandHeight) {
    return drawn(std::move(name), [=](pf::Graphics& g, const Palette& p) {
        g.lineStyle(3, p.dark);
        g.beginFill(p.*fill);
        g.drawRoundRect(-width / 2, 0, width, length, width / 2);
        g.endFill();
        g.lineStyle();
        g.beginFill(p.accent);
        g.drawRect(-width / 2, bandY, width, bandHeight);
        g.endFill();
    });
}

// Hands over the building functions, not finished designs.
void registerRobotPartClipsArt() {
    defineClip(DIZADEVI_CROWD, crowdDesign);
    defineClip(CYCLE_LIGHT, lightDesign);
    defineClip(DUST_LINE, dustLineDesign);
    // Wrapped in a lambda because the jet's builder takes a colour, while the others take no
    // argument.
    defineClip(DURUVU_JET, [] { return jetDesign(0x66D8FF); });
    defineClip(BOOT_JET, [] { return jetDesign(0xFFAA44); });
    defineClip(VIVI_FINGER, fingerDesign);
    defineClip(VIVI_FIST, fistDesign);
    defineClip(VIVI_BOOSTER, boosterDesign);
    defineClip(EMPATH_LENS, lensDesign);
    defineClip(EMPATH_PLATE, plateDesign);
    defineClip(EMPATH_WING, wingDesign);
}

} // namespace vz::art
