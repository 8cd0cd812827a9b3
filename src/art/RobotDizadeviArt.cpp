/*
 * Builds three robots on one shared body, a basic mecha with organ pipes added behind it and a top
 * hat on its head. Two of them share a parameterised timeline, which can be lengthened by an
 * introduction show with its own stage set, while the third brings its own table of frames. In
 * each case stretchSegments turns the table into segments, and these join the body and a palette
 * in one RobotDesign. Registration only hands over the describing functions, as a robot is
 * compiled on first use.
 */
#include "art/PartBuilders.hpp"
#include "art/RobotBasicArt.hpp"
#include "art/RobotPartClipsArt.hpp"
#include "art/RobotPilotArt.hpp"

#include <array>

namespace vz::art {

namespace pf = vz::platform;
using M = Motion;

namespace {

// Dizadevi's showman: a top hat on the helmet and a bank of organ pipes on the back, which the
// steam display vents through.
RobotBody dizadeviBody() {
    // Limbs run back to front, so the pipes are inserted at the head of the list to lie behind the
    // whole body, and the hat is appended to lie over it.
    RobotBody body = basicMechaBody();
    body.limbs.insert(
        body.limbs.begin(),
        fitting("organPipes", "torso", -70, -120,
                [](pf::Graphics& g, const Palette& p, RobotStyle s) {
                    const RobotInks ink = robotInks(p, s);
                    for (int i = 0; i < 5; ++i) {
                        // Pipes 13 wide at steps of 16 leave gaps of 3. The remainder of i by 3
                        // makes the heights 90, 124, 158, 90 and 124.
                        const double x = -60.0 + i * 16, h = 90.0 + (i % 3) * 34;
                        drawPlate(g, ink, {{x, 0}, {x + 13, 0}, {x + 13, -h}, {x, -h}});
                        g.beginFill(ink.outline);
                        // The ellipse is 8 high and starts 4 above the pipe's top edge, so it is
                        // centred on that edge and looks like an open end.
                        g.drawEllipse(x, -h - 4, 13, 8);
                        g.endFill();
                    }
                }));
    body.limbs.push_back(
        fitting("topHat", "head", 4, -66, [](pf::Graphics& g, const Palette& p, RobotStyle s) {
            const RobotInks ink = robotInks(p, s);
            fillPolygon(g, ink.outline, {{-50, 0}, {60, -6}, {60, 6}, {-50, 12}});
            drawPlate(g, ink, {{-30, 0}, {40, -4}, {36, -74}, {-26, -70}});
            fillPolygon(g, ink.trim, {{-28, -14}, {38, -18}, {38, -30}, {-28, -26}});
        }));
    return body;
}

// Dizadevi and Dizadevi EP share this layout; EP ends at 1171, without the introductions.
RobotDesign dizadeviFamily(const std::array<const char*, 3>& powers, bool intros, Palette palette) {
    // Frame numbers count from the start of the whole timeline, also in the "@" labels and after
    // M::Fire: 288 lies within 271 to 412. Each stretch begins one frame after the previous one
    // ends.
    std::vector<Stretch> stretches = {
        {1, 62, {"hero"}, M::Idle},
        {63, 120, {"hero1"}, M::Boot},
        {121, 179, {"hero2"}, M::Settle},
        {180, 270, {"hero_aim", "aim@184"}, M::Aim},
        {271, 412, {"shootLevel1"}, M::Fire, 288},
        {413, 474, {"hit1"}, M::Hit},
        {475, 596, {"reload"}, M::Reload},
        {597, 738, {"die"}, M::Collapse},
        {739, 841, {powers[0]}, M::Boot},
        {842, 929, {powers[1]}, M::Settle},
        {930, 1038, {powers[2]}, M::Fire, 972},
        {1039, 1102, {"victory", "victory_loop@1080"}, M::Victory},
        {1103, 1171, {"victory_exit"}, M::Settle},
    };
    if (intros) {
        // These must stay in frame order after the others, because the last entry sets the length
        // of the timeline: 1523 with them, 1171 without.
        stretches.push_back({1172, 1233, {"intro1", "intro1loop@1200"}, M::Boot});
        stretches.push_back({1234, 1291, {"intro1b"}, M::Idle});
        stretches.push_back({1292, 1465, {"intro2", "intro2loop@1420"}, M::Reload});
        stretches.push_back({1466, 1523, {"intro2b"}, M::Settle});
    }
    RobotDesign d;
    d.totalFrames = stretches.back().last;
    d.palette = palette;
    d.body = dizadeviBody();
    // The spans cover exactly the four introduction stretches, so the stage set is absent from the
    // rest of the timeline. If those stretches move, these numbers must move too.
    if (intros) {
        // The show: a crowd at the stage's edge under two sweeping lights.
        d.body.decor.push_back(spanned(nested("crowd", DIZADEVI_CROWD, -240, 560), 1172, 1523));
        d.body.decor.push_back(spanned(nested("lightLeft", CYCLE_LIGHT, -200, 60), 1172, 1523));
        d.body.decor.push_back(spanned(nested("lightRight", CYCLE_LIGHT, 420, 60), 1172, 1523));
    }
    d.segments = stretchSegments(stretches);
    return d;
}

// The twin's own timeline.
RobotDesign theodoubleDesign() {
    const std::vector<Stretch> stretches = {
        {1, 51, {"hero"}, M::Idle},
        {52, 109, {"hero1"}, M::Boot},
        {110, 168, {"hero2"}, M::Settle},
        {169, 231, {"hero_aim", "aim@173"}, M::Aim},
        {232, 373, {"shootLevel1"}, M::Fire, 249},
        {374, 435, {"hit1"}, M::Hit},
        {436, 557, {"reload"}, M::Reload},
        {558, 699, {"die"}, M::Collapse},
        {700, 802, {"Power Surge"}, M::Boot},
        {803, 890, {"Pyrotechnics"}, M::Settle},
        {891, 999, {"Jukebox Slam"}, M::Reload},
        {1000, 1063, {"victory", "victory_loop@1040"}, M::Victory},
        {1064, 1170, {"victory_exit"}, M::Settle},
    };
    RobotDesign d;
    // Written by hand here, so it has to agree with the last stretch above.
    d.totalFrames = 1170;
    d.palette = pilotPalette(0x6A2A8A, 0x2C1040, 0x40FFB0, 0x40FFB0);
    d.body = dizadeviBody();
    d.segments = stretchSegments(stretches);
    return d;
}

} // namespace

void registerDizadeviArt() {
    defineRobot("dizadeviMecha", [] {
        return dizadeviFamily({"Dazzle", "Power Surge", "Jukebox Shuffle"}, true,
                              pilotPalette(0xB060F0, 0x52207A, 0xFFD040, 0xFFF080));
    });
    defineRobot("theobardepMecha", [] {
        return dizadeviFamily({"Insight", "Great Artist", "Muse Beam"}, false,
                              pilotPalette(0xE8C8FF, 0x8A60B0, 0x40C0FF, 0x80E0FF));
    });
    defineRobot("theodoubleMecha", theodoubleDesign);
}

} // namespace vz::art
