#pragma once

#include "art/TimelineClip.hpp"

namespace vz {

// A blinking light of the art: it flares white at random moments (about once every 20 frames)
// and fades back to the art's own colours by 15 % a frame.
class BlinkenlightEffect : public art::TimelineClip {
public:
    BlinkenlightEffect();

    double brightness() const { return brightness_; }

private:
    void eventEnterFrame();

    double brightness_ = 0;
};

// Registers the one-shot clips with scripts of their own (the steam burst, the fire-trap
// explosion, the smoke balls and the flung figure) and the blinking light. Their art must be
// registered first.
void defineOneShots();

} // namespace vz
