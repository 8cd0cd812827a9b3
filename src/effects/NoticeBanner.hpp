#pragma once

#include "art/TimelineClip.hpp"

#include <string>

namespace vz {

class Tile;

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

// The notice of an earned achievement, filled by its creator (`showNextAchievementNotifier` of
// `Achievement`) and shown on top of the root. A tap before the hold ends closes it early; at its
// end it hands over to the next due notice and leaves.
class AchievementNotice : public art::TimelineClip {
public:
    static constexpr int UNSHADE_FRAME = 36;
    static constexpr int TAP_UNTIL_FRAME = 218;
    static constexpr int LAST_FRAME = 239;

    AchievementNotice();

private:
    void armTap(bool armed);
    void eventTap();
    void setShaded(bool shaded);
    Tile* noticeTile() const;
};

} // namespace vz
