/*
 * Draws a shot afresh on each frame event. Starting it limits the strength, adds the listener and
 * draws the first step at once; each later event decays the strength, advances the waves and fades
 * the clip once the strength is under 10, until the listener and the clip are removed.
 */
#include "effects/WeaponEffectHelix.hpp"

#include "art/NeonDrawing.hpp"
#include "effects/Particle.hpp"
#include "platform/event.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr int POINTS = 500;
// Opacity falls in steps of 0.2, which leave a remainder in doubles: below this it counts as 0.
constexpr double FADED = 1e-9;

} // namespace

WeaponEffectHelix::WeaponEffectHelix() : ShotClip("weaponEffectHelix", LAST_FRAME) {}

void WeaponEffectHelix::startEffect(double strength, double) {
    strength_ = std::min(strength, 30.0);
    currentStep_ = 0;
    addEventListener(pf::Event::ENTER_FRAME, this, &WeaponEffectHelix::eventEnterFrame);
    graphics().clear();
    eventEnterFrame();
}

void WeaponEffectHelix::eventEnterFrame() {
    graphics().clear();
    currentStep_ += 0.8;
    strength_ *= 0.86;
    // From 30 the strength first falls under 10 on the eighth step (8.98), so seven steps draw at
    // full opacity and the clip leaves on the twelfth.
    if (strength_ < 10) setAlpha(alpha() - 0.2);
    if (strength_ < 2) strength_ = 2;
    if (alpha() <= FADED) {
        removeEventListener(pf::Event::ENTER_FRAME, this, &WeaponEffectHelix::eventEnterFrame);
        leaveParent(*this);
        return;
    }
    // The override of 0.2 keeps this beam almost flat; the growing phase moves all three toward
    // the target.
    drawLaserEffect(0xFFFF00, strength_ / 2, strength_ * 1.2, currentStep_ * 0.43, 91, 0.2);
    drawLaserEffect(0x0000FF, strength_ / 3, strength_, currentStep_ + std::numbers::pi, 23);
    drawLaserEffect(0xFF0099, strength_ / 4, strength_ * 0.37, currentStep_, 9);
    // The exact comparison works because the opacity is left alone until the fade begins.
    if (alpha() == 1) {
        for (int i = 0; i < 3; ++i) {
            auto flash = makeParticle("duruvuMuzzleFlash");
            flash->setPosition(-8, 0);
            addParticle(flash);
        }
    }
}

void WeaponEffectHelix::drawLaserEffect(std::uint32_t colour, double width, double amplitude,
                                        double phase, double period, double amplitudeOverride) {
    const double a = amplitudeOverride == -1 ? amplitude : amplitudeOverride;
    auto& g = graphics();
    const struct {
        double width, white;
    } strokes[] = {{width * 1.2, 0}, {width * 1.1, 0.5}, {width, 0.95}};
    for (const auto& stroke : strokes) {
        g.lineStyle(stroke.width, art::towardWhite(colour, stroke.white));
        // Each stroke begins at the origin whatever the phase, so the beam stays attached to the
        // weapon point.
        g.moveTo(0, 0);
        for (int i = 1; i < POINTS; ++i)
            g.lineTo(i, a * std::sin(i / period - phase));
    }
    g.lineStyle();
}

} // namespace vz
