#pragma once

#include "art/TimelineClip.hpp"

namespace vz {

// The arena panel of the online challenge set-up: the background bg, the text fields cityName,
// description and startingHealth, and the square buttons prevButton and nextButton, which it
// captions on its first frame. Its user shows the label "extend" (issuing a challenge, the arena
// can be changed) or "accept" (answering one, the arena is fixed), fills the texts and wires or
// hides the buttons. The timeline holds by itself on the last frame of each layout, 9 and 20.
class multiplayerStageInfo : public art::TimelineClip {
public:
    static constexpr int EXTEND_LAST = 9, ACCEPT_LAST = 20;

    multiplayerStageInfo();
};

} // namespace vz
