/*
 * Defines the clips for particles and shots by registering, under each class name, a function that
 * builds its ClipDesign. Small drawing routines (puffs, bursts, bolts, flames, notes) are wrapped
 * by a few design helpers: a fresh drawing per frame, one drawing posed by keyframes, or a single
 * still. Most looks go through the raster parts, which draw once on first use and share the image
 * between instances; sparse ones stay vector. Since drawings run that late, they must capture what
 * they need by value. The heal and prosody clips only name their inner loops, whose classes
 * registerParticleLoopArt defines.
 */
#include "art/ParticleArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/NeonDrawing.hpp"
#include "art/PartBuilders.hpp"
#include "art/RasterPart.hpp"
#include "art/TileModifierArt.hpp"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double PI = std::numbers::pi;
// The notes and heal crosses are drawn small and shown at up to 4.5 times their size.
constexpr double FINE = 5;

using FrameDrawing = std::function<void(pf::Graphics&, int frame)>;

// A clip showing another drawing on each frame (frame counted from 1).
ClipDesign perFrame(int frames, FrameDrawing draw, double resolution = 2) {
    ClipDesign design;
    design.totalFrames = frames;
    for (int f = 1; f <= frames; ++f) {
        // Each frame is a part of its own, alive on that frame alone, so exactly one look shows at
        // a time. Each also has its own cached image, so a clip of 8 frames ends up with 8 images
        // once all have been shown.
        design.parts.push_back(
            spanned(rastered(
                        "look" + std::to_string(f),
                        [draw, f](pf::Graphics& g, const Palette&) { draw(g, f); }, resolution),
                    f, f));
    }
    return design;
}

// One drawing posed by keyframes of (frame, scale, alpha).
struct Pose {
    int at;
    double scale, alpha;
};

// The keyframes below address the part by the name "look", so the part handed in must carry that
// name.
ClipDesign posedPart(int frames, PartDesign look, std::initializer_list<Pose> poses) {
    ClipDesign design;
    design.totalFrames = frames;
    design.parts = {std::move(look)};
    for (const Pose& p : poses) {
        auto k = key("look", p.at, Ease::EaseOut);
        // Both axes get the same scale. That keeps a round raster part eligible for the shortcut
        // that drops its turn, which works only on evenly scaled poses.
        k.scaleX = p.scale, k.scaleY = p.scale, k.alpha = p.alpha;
        design.keyframes.push_back(k);
    }
    return design;
}

ClipDesign posed(int frames, Drawing drawing, std::initializer_list<Pose> poses,
                 double resolution = 2) {
    return posedPart(frames, rastered("look", std::move(drawing), resolution), poses);
}

// The look is an inner clip that runs its own loop while the particle is posed as a whole.
ClipDesign posedLoop(int frames, const char* loopClass, std::initializer_list<Pose> poses) {
    PartDesign look;
    look.name = "look";
    look.clipClass = loopClass;
    return posedPart(frames, std::move(look), poses);
}

ClipDesign still(Drawing drawing) {
    ClipDesign design;
    design.parts = {rastered("look", std::move(drawing))};
    return design;
}

// Only for drawings that look the same when turned or mirrored about the origin: the raster part
// leaves out such a turn when it paints, so a lopsided drawing would stay upright while its
// particle spins.
ClipDesign stillRound(Drawing drawing) {
    ClipDesign design;
    design.parts = {roundRastered("look", std::move(drawing))};
    return design;
}

// Sparse art (spikes, bolts) fills a small share of its box: its vector shapes cost less than an
// image of the whole box.
ClipDesign stillVector(Drawing drawing) {
    ClipDesign design;
    design.parts = {drawn("look", std::move(drawing))};
    return design;
}

// The gradient is centred on the origin and reaches zero alpha at the circle's edge, so no rim
// shows. With alpha 0.8 the opacity runs from 0.8 in the middle through 0.48 at 150/255 of the
// radius to 0. This symmetry is what lets stillRound take it.
void puff(pf::Graphics& g, std::uint32_t colour, double radius, double alpha) {
    g.beginGradientFill(pf::GradientType::Radial, {towardWhite(colour, 0.4), colour, colour},
                        {alpha, alpha * 0.6, 0}, {0, 150, 255},
                        pf::Matrix::gradientBox(radius * 2, radius * 2, 0, -radius, -radius));
    g.drawCircle(0, 0, radius);
    g.endFill();
}

// A star of `points` spikes between the two radii.
void star(pf::Graphics& g, int points, double inner, double outer, unsigned seed) {
    // Tips fall on even steps and notches on odd ones, so 5 points take 11 vertices 36 degrees
    // apart, the last back at the first one's angle. Only the tips vary with the noise; the
    // notches all sit on the inner radius.
    for (int i = 0; i <= points * 2; ++i) {
        const double a = PI * i / points;
        const double r = i % 2 ? inner : outer * (0.6 + 0.4 * artNoise(seed + i));
        if (i == 0) {
            g.moveTo(std::cos(a) * r, std::sin(a) * r);
        } else {
            g.lineTo(std::cos(a) * r, std::sin(a) * r);
        }
    }
}

// The notches lie at 0.22 of the outer radius, so an outer of 40 puts them at 8.8. The gradient
// spans the full outer radius and still has alpha 0.1 at its end, so the tips fade without
// vanishing.
void spikyBurst(pf::Graphics& g, std::uint32_t colour, int points, double outer, unsigned seed) {
    g.beginGradientFill(pf::GradientType::Radial, {0xFFFFFF, colour, colour}, {1, 0.9, 0.1},
                        {0, 90, 255},
                        pf::Matrix::gradientBox(outer * 2, outer * 2, 0, -outer, -outer));
    star(g, points, outer * 0.22, outer, seed);
    g.endFill();
}

void bolt(pf::Graphics& g, double length, std::uint32_t colour, double width, unsigned seed) {
    neonPolyline(g, jaggedLine(0, 0, length, 0, 14, 22, seed), width, colour);
    // A branch off the main bolt.
    const double from = length * (0.25 + 0.4 * artNoise(seed + 7));
    const double side = artNoise(seed + 9) < 0.5 ? -1 : 1;
    neonPolyline(g, jaggedLine(from, 0, from + length * 0.3, side * 60, 6, 12, seed + 3),
                 width * 0.5, colour);
}

void flame(pf::Graphics& g, double length, double height, unsigned seed) {
    // The gradient box starts at -0.35 of the length, which puts its centre at 0.15, the same
    // shift the outline's x gets below. Change one and the hot core leaves the middle of the
    // flame. For a length of 420 the centre is at 63 and the outline can reach from -147 to 273.
    g.beginGradientFill(pf::GradientType::Radial, {0xFFFFCC, 0xFFCC00, 0xFF5500, 0xCC1100},
                        {1, 0.95, 0.8, 0}, {0, 60, 150, 255},
                        pf::Matrix::gradientBox(length, height, 0, -length * 0.35, -height / 2));
    const int n = 9;
    for (int i = 0; i <= n * 2; ++i) {
        const double a = PI * i / n;
        const double r = (i % 2 ? 0.55 : 0.8 + 0.2 * artNoise(seed + i));
        const double x = std::cos(a) * r * length / 2 + length * 0.15;
        const double y = std::sin(a) * r * height / 2;
        if (i == 0) {
            g.moveTo(x, y);
        } else {
            // The control point sits close to the end point, so each edge bends slightly instead
            // of running straight as in star.
            g.curveTo(x * 0.95, y * 1.1, x, y);
        }
    }
    g.endFill();
}

void streak(pf::Graphics& g, std::uint32_t colour) {
    glowEllipse(g, 0, 0, 600, 40, colour);
    g.beginFill(0xFFFFFF, 0.9);
    g.drawEllipse(-420, -6, 840, 12);
    g.endFill();
}

// A note head with its stem and flag; the kind of note varies by frame.
// Drawn small: the notes show at 0.5 + s / 15 of it, up to 4.5.
void note(pf::Graphics& g, std::uint32_t colour, int variant) {
    glowDot(g, 0, 4, 20, colour, 0.1);
    g.lineStyle(3, towardWhite(colour, 0.7));
    g.moveTo(6, 4);
    g.lineTo(6, -20);
    // The remainder picks the shape: 0 is a bare stem, 1 adds one flag and 2 adds a second one
    // lower down.
    if (variant % 3 != 0) {
        g.curveTo(15, -16, 13, -7);
        if (variant % 3 == 2) {
            g.moveTo(6, -13);
            g.curveTo(15, -9, 13, 0);
        }
    }
    g.lineStyle();
    g.beginFill(towardWhite(colour, 0.85));
    g.drawEllipse(-7, 0, 14, 10);
    g.endFill();
}

void musicStaff(pf::Graphics& g, std::uint32_t colour) {
    for (int line = 0; line < 5; ++line) {
        std::vector<pf::Point> points;
        // The wave depends on x alone, so the five lines stay parallel, 9 apart from -18 to 18. At
        // x = 240 the phase is 6 radians, just short of one full wave.
        for (int x = 0; x <= 240; x += 12)
            points.push_back({double(x), (line - 2) * 9 + 12 * std::sin(x / 40.0)});
        neonPolyline(g, points, 2.5, colour);
    }
}

void shard(pf::Graphics& g, std::uint32_t colour, int f) {
    const unsigned seed = 40 + f;
    // Frames 1 to 5 keep the plain colour. From frame 6 the shard whitens by 0.12 a frame, from
    // 0.25 to 0.85 on frame 11, the last one healthBarShatter asks for.
    g.beginFill(f > 5 ? towardWhite(colour, 0.25 + 0.12 * (f - 6)) : colour, 0.95);
    g.moveTo(-30 * (0.6 + artNoise(seed)), -20);
    g.lineTo(34, -24 * artNoise(seed + 1) - 6);
    g.lineTo(24 * artNoise(seed + 2), 30);
    g.endFill();
    g.lineStyle(2, 0xFFFFFF, 0.8);
    g.moveTo(-18, -16);
    g.lineTo(30, -10);
    g.lineStyle();
}

// The duruvu muzzle flash: a pink, a blue and a yellow sequence, then its end.
ClipDesign muzzleFlashDesign() {
    ClipDesign design;
    design.totalFrames = 60;
    // The first three segments run straight into the next and the last one stops the clip. The
    // frame ranges of the looks below repeat these, so both tables have to change together.
    design.segments = {{1, 19, {}, SegmentEnd::Next},
                       {20, 39, {"blueFlash"}, SegmentEnd::Next},
                       {40, 49, {"yellowFlash"}, SegmentEnd::Next},
                       {50, 60, {"animationEnd"}, SegmentEnd::Stop}};
    const struct {
        const char* name;
        std::uint32_t colour;
        int first, last;
    } looks[] = {{"pinkFlash", 0xFF3399, 1, 19},
                 {"blueFlash", 0x33AAFF, 20, 39},
                 {"yellowFlash", 0xFFEE33, 40, 49},
                 {"ember", 0xFF9966, 50, 60}};
    for (const auto& look : looks) {
        design.parts.push_back(spanned(rastered(look.name,
                                                [c = look.colour](pf::Graphics& g, const Palette&) {
                                                    // The colour doubles as the seed of the burst, which
                                                    // gives each look its own outline.
                                                    spikyBurst(g, c, 6, 90, c);
                                                    glowDot(g, 0, 0, 60, c);
                                                }),
                                       look.first, look.last));
        auto a = key(look.name, look.first), b = key(look.name, look.last);
        a.scaleX = a.scaleY = 1.2, a.alpha = 1;
        // The look that starts on frame 50 fades out completely, while the three flashes end at
        // 0.7 and are cut off by the next look. Moving the ember's first frame means changing this
        // test too.
        b.scaleX = b.scaleY = 0.5, b.alpha = look.first == 50 ? 0 : 0.7;
        design.keyframes.insert(design.keyframes.end(), {a, b});
    }
    return design;
}

// A shock ring: bright at first, widening and fading by the second flash.
ClipDesign ringDesign() {
    auto design = posed(
        60,
        [](pf::Graphics& g, const Palette&) {
            // Three strokes over the same ellipse, from wide and faint to thin and solid, build up
            // the glow. The order matters: the white core has to be painted last.
            for (const auto& pass : {std::pair{26.0, 0.3}, {12.0, 0.8}, {4.0, 1.0}}) {
                g.lineStyle(pass.first, pass.second == 1.0 ? 0xFFFFFF : 0xCC66FF, pass.second);
                g.drawEllipse(-80, -44, 160, 88);
            }
            g.lineStyle();
            glowDot(g, 0, 0, 52, 0xAA44FF, 0.1);
        },
        {{1, 0.3, 1}, {10, 1.1, 1}, {30, 1.7, 0.35}, {31, 1.8, 0}, {60, 1.8, 0}});
    return design;
}

void defineSelfStartingArt() {
    defineClip("metalBurst1", [] {
        // The frame number is the seed, so the burst gets another outline on each frame.
        return perFrame(8, [](pf::Graphics& g, int f) { spikyBurst(g, 0xCCDDEE, 5, 40, f); });
    });
    defineClip("smoke1", [] {
        return stillRound([](pf::Graphics& g, const Palette&) { puff(g, 0x667080, 44, 0.8); });
    });
    defineClip("steam1", [] {
        return stillRound([](pf::Graphics& g, const Palette&) { puff(g, 0xE0F0FF, 40, 0.85); });
    });
    defineClip("spark1", [] {
        return still([](pf::Graphics& g, const Palette&) {
            spikyBurst(g, 0xFFDD55, 4, 44, 3);
            glowDot(g, 0, 0, 24, 0xFFCC33);
        });
    });
    defineClip("duruvuMuzzleFlash", muzzleFlashDesign);
    defineClip("bootJetParticle", [] {
        return stillRound([](pf::Graphics& g, const Palette&) { puff(g, 0x88CCFF, 24, 0.9); });
    });
    defineClip("duruvuJetParticle", [] {
        return stillRound([](pf::Graphics& g, const Palette&) { puff(g, 0x55FFEE, 22, 0.9); });
    });
    for (const char* cloud : {"barCloud", "fooCloud"})
        defineClip(cloud, [] {
            return stillRound([](pf::Graphics& g, const Palette&) { puff(g, 0xFFFFFF, 40, 0.7); });
        });
    for (const char* eyes : {"barEyes", "fooEyes"}) {
        defineClip(eyes, [] {
            return still([](pf::Graphics& g, const Palette&) {
                glowDot(g, -12, 0, 10, 0xFF3333, 0.4);
                glowDot(g, 12, 0, 10, 0xFF3333, 0.4);
            });
        });
    }
    for (const char* line : {"barLine", "fooLine"}) {
        defineClip(line, [] {
            return still([](pf::Graphics& g, const Palette&) {
                neonPolyline(g, {{-30, 0}, {30, 0}}, 4, 0x66FFCC);
            });
        });
    }
    defineClip("electricityBase", [] {
        return perFrame(8, [](pf::Graphics& g, int f) {
            glowDot(g, 0, 0, 40, 0x66CCFF);
            // Seeds 100 + f and 200 + f keep the two bolts apart and give both a new path on each
            // frame.
            bolt(g, 460, 0x66CCFF, 6, 100 + f);
            bolt(g, 420, 0xAA88FF, 3, 200 + f);
        });
    });
    defineClip("fireBeamBase", [] {
        return perFrame(8, [](pf::Graphics& g, int f) { flame(g, 420, 70, 300 + f); });
    });
    defineClip("flamethrowerBase", [] {
        return perFrame(8, [](pf::Graphics& g, int f) {
            glowDot(g, 0, 0, 170, 0xFF5511, 0.15);
            // The larger flame goes first so that the smaller one, with its own seed, lies on top
            // as a brighter core.
            flame(g, 320, 260, 400 + f);
            flame(g, 220, 180, 450 + f);
        });
    });
    defineClip("healthBarShatter",
               [] { return perFrame(11, [](pf::Graphics& g, int f) { shard(g, 0xFF3344, f); }); });
    // Sparks grow by a third to a half of their size a frame: drawn small.
    defineClip("healthBarSpark", [] {
        return perFrame(11, [](pf::Graphics& g, int f) {
            // The dot grows from 6.4 on frame 1 to 10.4 on frame 11 and changes colour on every
            // frame, which makes it flicker.
            glowDot(g, 0, 0, 6 + f * 0.4, f % 2 ? 0xFFAA33 : 0xFFEE88);
        });
    });
}

void defineScriptedArt() {
    const std::pair<const char*, std::uint32_t> streaks[] = {{"blueStreak", 0x3399FF},
                                                             {"redStreak", 0xFF2244}};
    for (const auto& [className, tone] : streaks) {
        const char* name = className;
        const std::uint32_t colour = tone;
        defineClip(name, [colour] {
            // The white core alone is 840 units wide, so the raster's limit of 1024 pixels a side
            // holds the image to at most about 1.22 pixels per unit instead of the default 2.
            auto design =
                posed(20, [colour](pf::Graphics& g, const Palette&) { streak(g, colour); },
                      {{1, 0.4, 0.6}, {6, 1.2, 1}, {12, 1.6, 0.9}, {20, 2.2, 0.4}});
            return design;
        });
    }
    const std::uint32_t noteColours[] = {0x33FFCC, 0xFF66CC, 0xFFEE55};
    defineClip("notesBase", [noteColours] {
        return perFrame(
            15, [noteColours](pf::Graphics& g, int f) { note(g, noteColours[f % 3], f / 3); },
            FINE);
    });
    defineClip("darkNotesBase", [] {
        return perFrame(
            8, [](pf::Graphics& g, int f) { note(g, f % 2 ? 0x9933FF : 0xFF2266, f); }, FINE);
    });
    defineClip("flameboltBase", [] {
        return perFrame(8, [](pf::Graphics& g, int f) {
            flame(g, 180, 80, 500 + f);
            glowDot(g, 40, 0, 30, 0xFFEE88);
        });
    });
    defineClip("ringBase", ringDesign);
}

void defineArtOnly() {
    defineClip("healParticle", [] {
        // The index has to match the order in which registerParticleLoopArt fills the same table:
        // 0 is the cross, 1 the yellow spark and 2 the brown one. The first and last poses are
        // equal, so going back to frame 1 shows no jump.
        return posedLoop(20, PARTICLE_LOOPS[0].className,
                         {{1, 0.9, 1}, {10, 1.1, 0.85}, {20, 0.9, 1}});
    });
    defineClip("prosodyParticle", [] {
        return posedLoop(20, PARTICLE_LOOPS[1].className,
                         {{1, 0.9, 1}, {10, 1.15, 0.8}, {20, 0.9, 1}});
    });
    defineClip("prosodyLossParticle", [] {
        return posedLoop(20, PARTICLE_LOOPS[2].className, {{1, 1, 1}, {20, 0.7, 0.6}});
    });
    defineClip("dustParticle", [] {
        return posedPart(49,
                         roundRastered("look", [](pf::Graphics& g,
                                                  const Palette&) { puff(g, 0xB09070, 26, 0.8); }),
                         {{1, 0.2, 0}, {2, 0.4, 1}, {49, 1.4, 0}});
    });
    defineClip("blueBolt", [] {
        return still([](pf::Graphics& g, const Palette&) {
            spikyBurst(g, 0x3366FF, 10, 160, 11);
            glowDot(g, 0, 0, 90, 0x66CCFF);
        });
    });
    defineClip("scratchBase", [] {
        return still([](pf::Graphics& g, const Palette&) {
            // Three parallel scratches, each moved 10 right and 40 down from the one before; the
            // first starts at (-90, -130).
            for (int i = -1; i <= 1; ++i) {
                neonPolyline(g,
                             {{-80.0 + i * 10, -90.0 + i * 40},
                              {0.0 + i * 10, -20.0 + i * 40},
                              {90.0 + i * 10, 30.0 + i * 40}},
                             7, 0xFF3366);
            }
        });
    });
    const std::pair<const char*, std::uint32_t> spikes[] = {{"spikeImpactLayer1", 0x3344FF},
                                                            {"spikeImpactLayer2", 0x33CCFF},
                                                            {"spikeImpactLayer3", 0xCCFFFF}};
    int layer = 0;
    for (const auto& [className, tone] : spikes) {
        const char* name = className;
        const std::uint32_t colour = tone;
        // The order of the two declarators matters: points reads layer before outer increments it.
        // The layers get 7, 9 and 11 points with radii of 220, 180 and 140, so later ones are
        // smaller and denser. The point count is also passed as the seed.
        const int points = 7 + 2 * layer, outer = 220 - 40 * layer++;
        defineClip(name, [colour, points, outer] {
            return stillVector([=](pf::Graphics& g, const Palette&) {
                spikyBurst(g, colour, points, outer, points);
            });
        });
    }
    // The cannon's shells fly ahead over their first frames and then hold, glowing.
    const std::pair<const char*, std::uint32_t> shells[] = {{"weaponImageCannon1", 0xFFAA33},
                                                            {"weaponImageCannon2", 0xFF6633}};
    for (const auto& [className, tone] : shells) {
        const char* name = className;
        const std::uint32_t colour = tone;
        defineClip(name, [colour] {
            ClipDesign design;
            design.totalFrames = 60;
            design.parts = {drawn("trail",
                                  [colour](pf::Graphics& g, const Palette&) {
                                      glowEllipse(g, 150, 0, 160, 9, colour);
                                  }),
                            drawn("shell", [colour](pf::Graphics& g, const Palette&) {
                                glowDot(g, 0, 0, 22, colour);
                            })};
            auto t0 = key("trail", 1, Ease::EaseOut), t1 = key("trail", 8);
            // Only the x scale is set, so the trail stretches along the flight without getting
            // thicker. It scales about the origin, which carries its middle from x = 15 out to
            // 150.
            t0.scaleX = 0.1, t1.scaleX = 1;
            auto s0 = key("shell", 1, Ease::EaseOut), s1 = key("shell", 8), s2 = key("shell", 60);
            // The shell covers 310 units by frame 8 and only 20 more by frame 60, while it keeps
            // growing from 1.6 to 2.4 times its size.
            s0.dx = 0, s1.dx = 310, s2.dx = 330;
            s1.scaleX = s1.scaleY = 1.6, s2.scaleX = s2.scaleY = 2.4;
            design.keyframes = {t0, t1, s0, s1, s2};
            return design;
        });
    }
    const std::pair<const char*, std::uint32_t> staves[] = {
        {"weaponImageMusicStaff", 0x33FFCC}, {"weaponImageDarkMusicStaff", 0xAA33FF}};
    for (const auto& [className, tone] : staves) {
        const char* name = className;
        const std::uint32_t colour = tone;
        defineClip(name, [colour] {
            return still([colour](pf::Graphics& g, const Palette&) { musicStaff(g, colour); });
        });
    }
    defineClip("weaponImagePrismBeam", [] {
        return still([](pf::Graphics& g, const Palette&) {
            const std::uint32_t bands[] = {0xFF3344, 0xFF9933, 0xFFEE33,
                                           0x33FF66, 0x3399FF, 0xAA44FF};
            for (int i = 0; i < 6; ++i) {
                // The bands share their start and fan out to ends 14 apart, from -35 to 35, evenly
                // about the axis. The white dot is drawn after them to cover the point where they
                // meet.
                neonPolyline(g, {{0, 0}, {480, (i - 2.5) * 14}}, 5, bands[i]);
            }
            glowDot(g, 0, 0, 40, 0xFFFFFF);
        });
    });
    defineClip("weaponImageRailgun", [] {
        return still([](pf::Graphics& g, const Palette&) {
            glowEllipse(g, 300, 0, 320, 16, 0x33CCFF);
            neonPolyline(g, {{0, 0}, {620, 0}}, 5, 0x66EEFF);
        });
    });
}

} // namespace

void registerParticleArt() {
    defineSelfStartingArt();
    defineScriptedArt();
    defineArtOnly();
}

} // namespace vz::art
