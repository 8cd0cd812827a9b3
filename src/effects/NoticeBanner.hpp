#pragma once

#include "art/TimelineClip.hpp"

#include <string>

namespace vz {

// A notice banner over the battle (a power's or the damage read-out), captioned by its creator
// through the holders `titleText` and `descriptionText` and then left alone. It takes no pointer
// input. A banner added hidden shows itself at the reveal frame and plays again from frame 1.
// On its last frame it stops and leaves its parent.
//
// A power banner waits for context help: on every frame on which a help card is showing it goes
// back to frame 1 and hides; once the card is gone it plays and shows again, unless its creator
// had added it hidden.
class NoticeBanner : public art::TimelineClip {
public:
    static constexpr int REVEAL_FRAME = 30;

    NoticeBanner(const std::string& className, int lastFrame, bool waitsForHelp);

private:
    void eventHelpHold();
    void ignorePointer();

    bool waitsForHelp_;
    bool hiddenForHelp_ = false;
};

} // namespace vz
