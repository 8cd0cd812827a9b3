#pragma once

#include "art/TimelineClip.hpp"

namespace vz {

// The section header row of the scrolling lists (the lobby, the leaderboard, the databank), with
// its text field headerText. Its art is drawn for the 640-unit design width; when its first frame
// is shown it moves headerText right by half of what the visible area is wider than that, so the
// title keeps its place over the design area on a wider screen.
class multiplayerGameEntryHeader : public art::TimelineClip {
public:
    multiplayerGameEntryHeader();

private:
    double drawnTextX_ = 0;
};

} // namespace vz
