#pragma once

#include "art/TimelineClip.hpp"

namespace vz {

// The first-launch notice that recommends sound. It stops for its button, plays on when pressed
// and raises Event::COMPLETE at its last scripted frame.
class AudioRecommended : public art::TimelineClip {
public:
    static constexpr int WAIT_FRAME = 20;
    static constexpr int DONE_FRAME = 59;

    AudioRecommended();

private:
    void eventOkClicked();
};

} // namespace vz
