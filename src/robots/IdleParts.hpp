#pragma once

#include "art/TimelineClip.hpp"

#include <cstdint>

// The part clips of the robots' art that run by themselves: the waves, the idle finger, the
// casserole, the dust loops and EMpath's shield bubble.
namespace vz {

// EMpath's shield bubble. Its death flicker, registered on frame 122, dims `slide1` to `slide3`
// ever more deeply for `maxDie` ticks, then hides them; frame 1 starts over.
class ShieldBubble : public art::TimelineClip {
public:
    ShieldBubble();

    std::int32_t dieLevel = 0;
    std::int32_t flickerDelta = 15;
    std::int32_t maxDie = 50;

private:
    void eventFlicker();
    void setSlidesAlpha(double alpha);
};

void registerIdlePartClasses();

} // namespace vz
