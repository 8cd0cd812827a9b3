/*
 * Builds the flare clips of the SHOT_LOOKS table, plus the laser beam and the railgun rings, and
 * registers them by class name. Each design function lists its parts and then keyframes that
 * address them by name. The laser's length constant comes from the header, while its key frames
 * are written out here, so the two must be changed together.
 */
#include "art/ShotArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/NeonDrawing.hpp"
#include "art/PartBuilders.hpp"

#include <string>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// The flare lights the weapon point for the first frames of every shot.
constexpr int FLARE_FRAMES = 9;

ClipDesign shotDesign(const ShotLook& look) {
    ClipDesign design;
    design.totalFrames = look.frames;
    // The colour is copied into the drawing function, which may run after look is gone. The part's
    // span ends on the frame where its alpha reaches 0.
    design.parts = {spanned(drawn("muzzleFlare",
                                  [colour = look.glow](pf::Graphics& g, const Palette&) {
                                      glowDot(g, 0, 0, 46, colour, 0.2);
                                      glowEllipse(g, 30, 0, 70, 10, colour);
                                  }),
                            1, FLARE_FRAMES)};
    auto a = key("muzzleFlare", 1, Ease::EaseOut), b = key("muzzleFlare", 3),
         c = key("muzzleFlare", FLARE_FRAMES);
    a.scaleX = a.scaleY = 0.6, a.alpha = 1;
    b.scaleX = b.scaleY = 1.3, b.alpha = 1;
    c.scaleX = c.scaleY = 0.4, c.alpha = 0;
    design.keyframes = {a, b, c};
    return design;
}

// A beam of the design height 1000: the factory squeezes it to strength / 500 of that.
void laserBeam(pf::Graphics& g, const Palette&) {
    // Symmetric about y 0, so a vertical squeeze keeps the beam on its axis: strength 250 gives
    // 250 / 500 = 0.5, a beam 500 high.
    g.beginGradientFill(pf::GradientType::Linear,
                        {0xFF2266, 0xFF66AA, 0xFFFFFF, 0xFF66AA, 0xFF2266}, {0, 0.7, 1, 0.7, 0},
                        {0, 70, 128, 186, 255}, pf::Matrix::gradientBox(440, 1000, 90, 0, -500));
    g.drawRoundRect(0, -500, 440, 1000, 120, 500);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.95);
    g.drawRoundRect(10, -120, 420, 240, 60, 240);
    g.endFill();
}

ClipDesign laserBlastDesign() {
    ClipDesign design;
    design.totalFrames = LASER_BLAST_FRAMES;
    design.parts = {drawn("beam", laserBeam), drawn("flare", [](pf::Graphics& g, const Palette&) {
                        glowEllipse(g, 0, 0, 60, 700, 0xFF66AA);
                    })};
    const struct {
        int at;
        double scaleX, alpha;
    } beam[] = {{1, 0.08, 1}, {4, 1, 1}, {9, 1.05, 0.85}, {13, 1, 1}, {17, 1.1, 0.8}, {23, 1.2, 0}};
    // Drawn from x 0, the beam grows out of the weapon point: 0.08 of 440 is about 35 on frame 1,
    // full length on frame 4, gone on frame 23.
    for (const auto& p : beam) {
        auto k = key("beam", p.at, Ease::EaseOut);
        k.scaleX = p.scaleX, k.alpha = p.alpha;
        design.keyframes.push_back(k);
    }
    auto f0 = key("flare", 1), f1 = key("flare", 8);
    f0.alpha = 1, f0.scaleX = 1.4, f1.alpha = 0, f1.scaleX = 0.5;
    design.keyframes.insert(design.keyframes.end(), {f0, f1});
    return design;
}

ClipDesign railgunRingsDesign() {
    ClipDesign design;
    design.totalFrames = 60;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "ring" + std::to_string(i + 1);
        design.parts.push_back(drawn(
            name,
            [](pf::Graphics& g, const Palette&) {
                g.lineStyle(10, 0x33CCFF, 0.35);
                g.drawEllipse(-18, -46, 36, 92);
                g.lineStyle(3, 0xE6FFFF, 1);
                g.drawEllipse(-18, -46, 36, 92);
                g.lineStyle();
            },
            70 + i * 110, 0));
        // Ring i peaks on frame 2 + 2i, so the five light up in turn on frames 2, 4, 6, 8 and 10,
        // yet all fade out together by 34.
        auto a = key(name, 1), b = key(name, 2 + i * 2, Ease::EaseOut), c = key(name, 34);
        a.alpha = 0, a.scaleX = a.scaleY = 0.2;
        b.alpha = 1, b.scaleX = b.scaleY = 1;
        c.alpha = 0, c.scaleX = c.scaleY = 1.8;
        design.keyframes.insert(design.keyframes.end(), {a, b, c});
    }
    return design;
}

} // namespace

void registerShotArt() {
    for (const ShotLook& look : SHOT_LOOKS)
        defineClip(look.className, [look] { return shotDesign(look); });
    defineClip("laserBlast", laserBlastDesign);
    defineClip("laserBlast_692", laserBlastDesign);
    defineClip("weaponImageRailgunRings", railgunRingsDesign);
}

} // namespace vz::art
