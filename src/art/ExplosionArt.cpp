/*
 * Builds the explosion from four parts that share one origin: smoke, fireball, sparks and flash.
 * Each is drawn once at a fixed size, with colours written into its draw function instead of taken
 * from the palette. The keyframes then scale, fade and shift the parts on overlapping schedules:
 * the flash is gone by frame 9, the sparks by 14, the fireball by 34 and the smoke by 50.
 */
#include "art/ExplosionArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"

#include <cmath>
#include <numbers>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Fills a circle around the origin. The gradient box is the circle's bounding square, so ratio 255
// falls on the rim; a last alpha of 0 therefore gives a soft edge.
void radial(pf::Graphics& g, std::vector<std::uint32_t> colours, std::vector<double> alphas,
            std::vector<double> ratios, double radius) {
    g.beginGradientFill(pf::GradientType::Radial, std::move(colours), std::move(alphas),
                        std::move(ratios),
                        pf::Matrix::gradientBox(2 * radius, 2 * radius, 0, -radius, -radius));
    g.drawCircle(0, 0, radius);
    g.endFill();
}

void drawSmoke(pf::Graphics& g, const Palette&) {
    for (auto [x, y, r] : {std::array{-18.0, 4.0, 30.0}, {20.0, -6.0, 34.0}, {0.0, -26.0, 30.0}}) {
        g.beginFill(0x4A423C, 0.75);
        g.drawCircle(x, y, r);
        g.endFill();
    }
}

void drawFireball(pf::Graphics& g, const Palette&) {
    radial(g, {0xFFF6C0, 0xFFB030, 0xE04010, 0x801808}, {1, 1, 0.9, 0}, {0, 70, 170, 255}, 60);
}

void drawFlash(pf::Graphics& g, const Palette&) {
    radial(g, {0xFFFFFF, 0xFFFFE0, 0xFFFFA0}, {1, 0.8, 0}, {0, 90, 255}, 70);
}

// Ten rays, 36 degrees apart, alternate long and thick with short and thin; the odd ones are also
// turned by 0.2 radians to break the regularity. Ray 3, for example, lies at 108 degrees plus that
// turn and runs from radius 24 to 64 with width 3.
void drawSparks(pf::Graphics& g, const Palette&) {
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * std::numbers::pi / 10 + (i % 2) * 0.2;
        const double r0 = 24, r1 = i % 2 ? 64 : 84;
        g.lineStyle(i % 2 ? 3 : 5, 0xFFE080, 1, pf::CapsStyle::Round);
        g.moveTo(r0 * std::cos(a), r0 * std::sin(a));
        g.lineTo(r1 * std::cos(a), r1 * std::sin(a));
    }
    g.lineStyle();
}

// Makes a key with the same scale on both axes, so the part keeps its proportions; a negative dy
// lifts it.
Keyframe pose(const char* part, int at, double scale, double alpha, double dy = 0,
              Ease ease = Ease::EaseOut) {
    Keyframe k = key(part, at, ease);
    k.scaleX = scale;
    k.scaleY = scale;
    k.alpha = alpha;
    k.dy = dy;
    return k;
}

ClipDesign explosionDesign() {
    ClipDesign c;
    c.totalFrames = EXPLOSION_FRAMES;
    // Smoke comes first and the flash last, so that the flash lies over the rest.
    c.parts = {drawn("smoke", drawSmoke), drawn("fireball", drawFireball),
               drawn("sparks", drawSparks), drawn("flash", drawFlash)};
    c.keyframes = {
        pose("smoke", 1, 0.3, 0),
        pose("smoke", 10, 0.8, 0.7, -4),
        pose("smoke", 50, 1.6, 0, -60, Ease::Linear),
        pose("fireball", 1, 0.25, 1),
        pose("fireball", 8, 1.1, 1),
        pose("fireball", 22, 1.25, 0.6),
        pose("fireball", 34, 1.3, 0, -16),
        pose("sparks", 1, 0.4, 1),
        pose("sparks", 14, 1.6, 0),
        pose("flash", 1, 0.6, 1),
        pose("flash", 4, 1.3, 0.8),
        pose("flash", 9, 1.5, 0),
    };
    // These extra keys share frames 1 and 14 with the sparks' poses but set just the rotation, so
    // the rays turn while they grow and fade.
    Keyframe turn = key("sparks", 1);
    turn.rotation = 0.0;
    Keyframe turned = key("sparks", 14);
    turned.rotation = 24.0;
    c.keyframes.push_back(turn);
    c.keyframes.push_back(turned);
    return c;
}

} // namespace

void registerExplosionArt() {
    defineClip("explosion1", explosionDesign);
}

} // namespace vz::art
