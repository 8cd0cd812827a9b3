/*
 * Builds small looping or stepped clips that ride on robots or stand beside them: swaying strands,
 * a finger, a rattling pot, dust, a shield bubble and a claw. Each builder returns a ClipDesign
 * made of drawn or nested parts, segments and, where the parts move, keyframes. The strands
 * instead get a separate drawing for each frame, since their shape changes in a way that scaling
 * and turning cannot give. Some clips nest others by class name, as the dust object does with the
 * puff. The register function at the end ties each builder to its class name.
 */
#include "art/RobotIdlePartsArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"
#include "art/RobotDesign.hpp"
#include "art/RobotPartClipsArt.hpp"

#include <cmath>
#include <numbers>
#include <tuple>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double TAU = 2 * std::numbers::pi;

// Makes an eased key for one part. Scales and alpha come before the offset and rotation, which
// default to the rest position, so a call with three numbers after the frame sets only scale and
// alpha.
Keyframe pose(const std::string& part, int at, double scaleX, double scaleY, double alpha,
              double dx = 0, double dy = 0, double rotation = 0) {
    Keyframe k = key(part, at, Ease::EaseInOut);
    k.scaleX = scaleX;
    k.scaleY = scaleY;
    k.alpha = alpha;
    k.dx = dx;
    k.dy = dy;
    k.rotation = rotation;
    return k;
}

// Sets rotation only and leaves the other fields as key() made them.
Keyframe turned(const std::string& part, int at, double rotation) {
    Keyframe k = key(part, at, Ease::EaseInOut);
    k.rotation = rotation;
    return k;
}

// Measures of a strand: width is that of the outer edge stroke, and amplitude is the furthest
// sideways swing, reached only at the tip.
struct WaveLook {
    double length, width, amplitude;
    std::uint32_t colour, edge;
    bool tapered; // a tentacle narrows to its tip; a rag keeps its width
};

// One drawing a frame: a strand hanging along +y whose sway travels down it once a loop.
ClipDesign waveDesign(int frames, const WaveLook& look) {
    ClipDesign c;
    c.totalFrames = frames;
    c.segments = {{1, frames, {}, SegmentEnd::Next, {}}};
    for (int f = 1; f <= frames; ++f) {
        // Dividing by the frame count stops the last frame one step short of a full turn, so the
        // loop returns to frame 1 without showing the same shape twice.
        const double phase = TAU * (f - 1) / frames;
        // Each drawing lives for its one frame. It captures look and phase by value because it is
        // run after this function has returned.
        c.parts.push_back(
            spanned(drawn("wave" + std::to_string(f),
                          [look, phase](pf::Graphics& g, const Palette&) {
                              constexpr int STEPS = 12;
                              // The factor t pins the top at x = 0 and lets the swing grow towards
                              // the tip. With length 70 and amplitude 16, at phase 0 the point at
                              // t = 1/4 is (-4, 17.5); half a loop later it is (4, 17.5).
                              // Subtracting TAU * t makes the bend travel downwards as phase
                              // grows.
                              const auto at = [&](int i) {
                                  const double t = double(i) / STEPS;
                                  return pf::Point{look.amplitude * t * std::sin(phase - TAU * t),
                                                   look.length * t};
                              };
                              // The full-width edge is finished before the narrower colour goes on
                              // top. Doing both layers step by step would let each new edge stroke
                              // cut across the colour already laid.
                              for (int layer = 0; layer < 2; ++layer) {
                                  const double scale = layer == 0 ? 1 : 0.45;
                                  const std::uint32_t colour = layer == 0 ? look.edge : look.colour;
                                  for (int i = 0; i < STEPS; ++i) {
                                      const double t = double(i) / STEPS;
                                      // Width is fixed per step, so the line style is set again
                                      // for each one and round caps hide the joins. The last step
                                      // has t = 11/12, which leaves a tapered strand 0.3125 of its
                                      // width.
                                      const double width =
                                          look.width * scale * (look.tapered ? 1 - 0.75 * t : 1);
                                      g.lineStyle(width, colour, 1, pf::CapsStyle::Round,
                                                  pf::JointStyle::Round);
                                      const auto a = at(i), b = at(i + 1);
                                      g.moveTo(a.x, a.y);
                                      g.lineTo(b.x, b.y);
                                  }
                              }
                              g.lineStyle();
                          }),
                    f, f));
    }
    return c;
}

// A jointed finger that twitches at rest and riffles now and then.
ClipDesign farFingerDesign() {
    ClipDesign c;
    c.totalFrames = FAR_FINGER_FRAMES;
    c.palette = VIVI_FINGER_PALETTE;
    c.parts.push_back(viviFingerBone("finger", &Palette::secondary, 14, 34, 15, 4));
    c.segments = {{1, FAR_FINGER_IDLE_END, {}, SegmentEnd::Next, {}},
                  {FAR_FINGER_IDLE_END + 1, FAR_FINGER_FRAMES, {}, SegmentEnd::Next, {}}};
    // The small twitch is over by frame 3, and the second zero at 4 keeps the finger still until
    // the riffle starts. That swings both ways and is back at zero on 24.
    const std::pair<int, double> turns[] = {{1, 0},   {2, -6},   {3, 0},   {4, 0}, {8, -55},
                                            {12, 15}, {16, -45}, {20, 10}, {24, 0}};
    for (auto [at, rotation] : turns)
        c.keyframes.push_back(turned("finger", at, rotation));
    return c;
}

// A pot whose lid rattles on the steam it lets out.
ClipDesign casseroleDesign() {
    ClipDesign c;
    c.totalFrames = CASSEROLE_FRAMES;
    c.palette = {0xD0603A, 0x7A2E1A, 0xF2D14A, 0x2A120A, 0xFFE8D8, 0xFFFFFF};
    // The steam is added before the pot and the lid, so it rises from behind them.
    for (int i = 0; i < 2; ++i) {
        c.parts.push_back(drawn(
            "steam" + std::to_string(i + 1),
            [](pf::Graphics& g, const Palette& p) {
                g.lineStyle(9, p.glow, 0.55, pf::CapsStyle::Round, pf::JointStyle::Round);
                g.moveTo(0, 0);
                g.curveTo(-14, -20, 0, -40);
                g.curveTo(14, -60, 0, -80);
                g.lineStyle();
            },
            -18 + i * 36, -44));
    }
    c.parts.push_back(drawn("pot", [](pf::Graphics& g, const Palette& p) {
        g.lineStyle(4, p.dark);
        g.beginFill(p.dark);
        g.drawRoundRect(-70, -22, 20, 14, 6);
        g.drawRoundRect(50, -22, 20, 14, 6);
        g.endFill();
        g.beginFill(p.primary);
        g.drawRoundRect(-56, -36, 112, 66, 26);
        g.endFill();
        g.lineStyle();
        g.beginFill(p.light, 0.35);
        g.drawRoundRect(-44, -28, 30, 44, 14);
        g.endFill();
        g.beginFill(p.accent);
        g.drawRect(-56, -6, 112, 6);
        g.endFill();
    }));
    c.parts.push_back(drawn(
        "lid",
        [](pf::Graphics& g, const Palette& p) {
            g.lineStyle(4, p.dark);
            g.beginFill(p.secondary);
            g.drawEllipse(-60, -10, 120, 20);
            g.drawRoundRect(-10, -22, 20, 14, 6);
            g.endFill();
            g.lineStyle();
        },
        0, -36));
    c.segments = {{1, 30, {}, SegmentEnd::Next, {}},
                  {31, CASSEROLE_FRAMES, {}, SegmentEnd::Next, {}}};
    // Frames 1 to 30 set the lid down; then it knocks every 12 frames and the steam rises in
    // turns of 40.
    c.keyframes.push_back(pose("lid", 1, 1, 1, 1, 0, -30, 0));
    c.keyframes.push_back(pose("lid", 30, 1, 1, 1));
    // A knock is added only if its full 12 frames fit the clip. The lid is up at + 3 and down
    // again at + 6, then rests until the next knock.
    for (int at = 31; at + 12 <= CASSEROLE_FRAMES; at += 12) {
        c.keyframes.push_back(pose("lid", at, 1, 1, 1));
        // The tilt changes side each time, because a step of 12 raises at / 12 by exactly one: 31
        // gives 2 and -5, 43 gives 3 and 5, 55 gives 4 and -5.
        c.keyframes.push_back(pose("lid", at + 3, 1, 1, 1, 2, -7, (at / 12) % 2 ? 5 : -5));
        c.keyframes.push_back(pose("lid", at + 6, 1, 1, 1));
    }
    for (int i = 0; i < 2; ++i) {
        const std::string steam = "steam" + std::to_string(i + 1);
        c.keyframes.push_back(pose(steam, 1, 0.6, 0.6, 0));
        c.keyframes.push_back(pose(steam, 30, 0.6, 0.6, 0));
        // The second plume starts 20 frames after the first, half a turn, so the two alternate.
        // The first starts at 31, is fully opaque at 41 and has faded at 70.
        for (int at = 31 + i * 20; at + 40 <= CASSEROLE_FRAMES; at += 40) {
            c.keyframes.push_back(pose(steam, at, 0.6, 0.6, 0));
            c.keyframes.push_back(pose(steam, at + 10, 0.9, 0.9, 1, 0, -10));
            // Alpha is zero here and at the start of the next turn one frame later, so the jump
            // back to the small, low pose is not seen.
            c.keyframes.push_back(pose(steam, at + 39, 1.3, 1.3, 0, 6, -50));
        }
    }
    return c;
}

// Three puffs that swell, rise and fade.
ClipDesign dustObjectDesign() {
    ClipDesign c;
    c.totalFrames = DUST_OBJECT_FRAMES;
    const double offsets[][2] = {{-40, 0}, {10, -12}, {50, 4}};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "puff" + std::to_string(i + 1);
        c.parts.push_back(nested(name, DUST_PUFF, offsets[i][0], offsets[i][1]));
        // Gives -30, 0 and 30, so the outer puffs drift apart while the middle one rises straight
        // up.
        const double drift = (i - 1) * 30;
        c.keyframes.push_back(pose(name, 1, 0.5, 0.5, 0));
        // The puffs peak at frames 20, 28 and 36. DUST_OBJECT_FRAMES has to stay above 36 for the
        // closing key to come last.
        c.keyframes.push_back(pose(name, 20 + i * 8, 0.9, 0.9, 0.85, drift * 0.2, -8));
        c.keyframes.push_back(pose(name, DUST_OBJECT_FRAMES, 1.8, 1.6, 0, drift, -70));
    }
    c.segments = {{1, DUST_OBJECT_FRAMES, {}, SegmentEnd::Next, {}}};
    return c;
}

// Frame 1 is blank; frames 2 to 46 turn and stretch one cloud into 45 looks.
ClipDesign dustPuffDesign() {
    ClipDesign c;
    c.totalFrames = DUST_PUFF_FRAMES;
    c.palette = {0xC8B498, 0x8A7A62, 0xE8DCC8, 0x4A4032, 0xF4EEE4, 0xFFFFFF};
    c.parts.push_back(drawn("cloud", [](pf::Graphics& g, const Palette& p) {
        g.beginFill(p.secondary, 0.45);
        g.drawCircle(-16, 6, 20);
        g.drawCircle(18, 8, 17);
        g.endFill();
        g.beginFill(p.primary, 0.6);
        g.drawCircle(0, -6, 24);
        g.endFill();
        g.beginFill(p.light, 0.35);
        g.drawCircle(-6, -12, 11);
        g.endFill();
    }));
    c.keyframes.push_back(pose("cloud", 1, 1, 1, 0));
    for (int f = 2; f <= DUST_PUFF_FRAMES; ++f) {
        // Every frame has its own key, so nothing is eased between looks. The remainders scatter
        // the values without a random source, giving the same looks on each run: frame 2 has a
        // horizontal scale of 0.95 and a turn of 94 degrees, frame 3 has 1.05 and 141.
        c.keyframes.push_back(pose("cloud", f, 0.75 + 0.1 * ((f * 7) % 6),
                                   0.7 + 0.1 * ((f * 5) % 5), 1, 0, 0, (f * 47) % 360));
    }
    // One segment per frame makes each look a separate stop on the timeline.
    for (int f = 1; f <= DUST_PUFF_FRAMES; ++f)
        c.segments.push_back({f, f, {}, SegmentEnd::Next, {}});
    return c;
}

// Three shells around a rim that forms, wobbles and bursts. The code flickers the shells, so the
// timeline poses only the rim.
ClipDesign bubbleDesign() {
    ClipDesign c;
    c.totalFrames = BUBBLE_FRAMES;
    c.palette = {0x60FFE0, 0x2A9A8A, 0xFFFFFF, 0x0A2A26, 0xE0FFFA, 0x60FFE0};
    for (int i = 0; i < 3; ++i) {
        // The shells have radii 150, 128 and 106 and the same 1.25 proportion as the rim. Their
        // faint fills overlap, so the bubble is denser towards the middle. The index is captured
        // by value because the loop is over when the drawing runs.
        c.parts.push_back(
            drawn("slide" + std::to_string(i + 1), [i](pf::Graphics& g, const Palette& p) {
                const double r = 150 - i * 22;
                g.beginFill(i == 1 ? p.secondary : p.primary, 0.12);
                g.drawEllipse(-r, -r * 1.25, 2 * r, 2.5 * r);
                g.endFill();
                g.lineStyle(2, p.light, 0.35);
                g.drawEllipse(-r, -r * 1.25, 2 * r, 2.5 * r);
                g.lineStyle();
            }));
    }
    c.parts.push_back(drawn("rim", [](pf::Graphics& g, const Palette& p) {
        g.lineStyle(5, p.primary, 0.8);
        g.drawEllipse(-156, -195, 312, 390);
        g.lineStyle();
        g.beginFill(p.light, 0.5);
        g.drawEllipse(-90, -150, 40, 70);
        g.endFill();
    }));
    // The code holds the stretches on their last frames.
    const std::tuple<int, int, const char*> stretches[] = {
        {1, 8, ""},          {9, 11, "pulse"},      {12, 46, "glint1"},          {47, 79, "glint2"},
        {80, 112, "glint3"}, {113, 232, "shedAll"}, {233, BUBBLE_FRAMES, "gone"}};
    for (const auto& [first, last, label] : stretches) {
        std::vector<std::string> labels;
        if (*label) labels.push_back(label);
        c.segments.push_back({first, last, labels, SegmentEnd::Next, {}});
    }
    // The rim appears at full size on frame 2, is squashed at 4, stretched at 6 and round again by
    // 8. Frames 8 and 11 end their stretches in the plain pose, so a clip held there shows a
    // settled rim.
    c.keyframes = {pose("rim", 1, 0.3, 0.3, 0),    pose("rim", 2, 1, 1, 1),
                   pose("rim", 4, 1.08, 0.93, 1),  pose("rim", 6, 0.95, 1.05, 1),
                   pose("rim", 8, 1, 1, 1),        pose("rim", 9, 1, 1, 1),
                   pose("rim", 10, 1.05, 1.05, 1), pose("rim", 11, 1, 1, 1)};
    // Each glint dims the rim to half at + 16 and restores it by + 32. The first stretch is
    // longer, ending at 46, but its rim is already whole at 44 and the key at 47 is the same.
    for (int first : {12, 47, 80}) {
        c.keyframes.push_back(pose("rim", first, 1, 1, 1));
        c.keyframes.push_back(pose("rim", first + 16, 1.02, 1.02, 0.5));
        c.keyframes.push_back(pose("rim", first + 32, 1, 1, 1));
    }
    c.keyframes.push_back(pose("rim", 113, 1, 1, 1));
    c.keyframes.push_back(pose("rim", 121, 1.4, 1.4, 0));
    // Repeats the burst pose so that it holds from 121 on. The return to normal size then falls
    // between 232 and 233, while the rim is invisible.
    c.keyframes.push_back(pose("rim", 232, 1.4, 1.4, 0));
    c.keyframes.push_back(pose("rim", 233, 1, 1, 0));
    return c;
}

// A long claw reaching forward along the ground, with two plates on it.
ClipDesign talonDesign() {
    ClipDesign c;
    c.totalFrames = EMPATH_TALON_FRAMES;
    // Red, dark red, yellow and the closing cyan are the values empathDesign passes to
    // pilotPalette, so a recolour of that robot has to be repeated here.
    c.palette = {0xE05050, 0x6A1A1A, 0xFFE060, 0x140A0A, 0xFFFFFF, 0x60FFE0};
    c.parts.push_back(drawn("claw", [](pf::Graphics& g, const Palette& p) {
        g.lineStyle(4, p.dark);
        g.beginFill(p.accent);
        g.moveTo(0, -10);
        g.curveTo(70, -18, 112, 8);
        g.curveTo(60, 0, 0, 10);
        g.lineTo(0, -10);
        g.endFill();
        g.lineStyle();
    }));
    c.parts.push_back(nested("plate1", EMPATH_PLATE, 18, -2, 0.45));
    c.parts.push_back(nested("plate2", EMPATH_PLATE, 52, -4, 0.35));
    c.segments = {{1, EMPATH_TALON_FRAMES, {}, SegmentEnd::Next, {}}};
    // The first and last keys are equal, so the claw ends its swing where it began.
    c.keyframes = {turned("claw", 1, 0), turned("claw", 20, -8), turned("claw", 40, 0)};
    return c;
}

} // namespace

void registerRobotIdlePartsArt() {
    // The braces fill WaveLook in order: length, width, amplitude, colour, edge, tapered. The
    // frame count passed in also sets how many drawings are made.
    defineClip(ANKLE_WAVE, [] {
        return waveDesign(ANKLE_WAVE_FRAMES, {70, 14, 16, 0xB8A070, 0x3A2E1A, false});
    });
    defineClip(TENTACLE_WAVE_NONE, [] {
        return waveDesign(TENTACLE_WAVE_NONE_FRAMES, {150, 22, 30, 0x9A88B8, 0x1E1828, true});
    });
    defineClip(TENTACLE_WAVE_SIX, [] {
        return waveDesign(TENTACLE_WAVE_SIX_FRAMES, {170, 20, 36, 0x9A88B8, 0x1E1828, true});
    });
    defineClip(FAR_FINGER, farFingerDesign);
    defineClip(CASSEROLE, casseroleDesign);
    defineClip(DUST_PUFF, dustPuffDesign);
    defineClip(DUST_OBJECT, dustObjectDesign);
    defineClip(SHIELD_BUBBLE, bubbleDesign);
    defineClip(EMPATH_TALON, talonDesign);
}

} // namespace vz::art
