#pragma once

#include "effects/ShotClip.hpp"

#include <cstdint>

namespace vz {

// The helix shot: three sine beams drawn in code that thin as the strength decays and fade out
// once it is weak, with muzzle flashes while they are at full opacity.
class WeaponEffectHelix : public ShotClip {
public:
    static constexpr int LAST_FRAME = 60;

    WeaponEffectHelix();

    void startEffect(double strength, double direction) override;
    // A beam from the origin along x: 500 points of amplitude * sin(i / period - phase),
    // stroked wide in the colour, then paler and narrower, then nearly white. An amplitude
    // override other than -1 replaces the amplitude.
    void drawLaserEffect(std::uint32_t colour, double width, double amplitude, double phase,
                         double period, double amplitudeOverride = -1);

    double strength() const { return strength_; }
    double currentStep() const { return currentStep_; }

private:
    void eventEnterFrame();

    double strength_ = 0;
    double currentStep_ = 0;
};

} // namespace vz
