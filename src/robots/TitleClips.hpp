#pragma once

#include "art/RobotTitlesArt.hpp"
#include "art/TimelineClip.hpp"

namespace vz {

// A champion-select title: plays in, adds its info button on its info frame (the button stops the
// title and lets it play on when tapped) and stops for good on its stop frame.
class TitleClip : public art::TimelineClip {
public:
    explicit TitleClip(const art::TitleClipLayout& title);

    // Sends the turbot title's music track, then the title, to frame 1, stopped.
    void rewind();

private:
    void addInfoButton();
};

// Registers the nine title clips under their class names.
void registerTitleClipClasses();

} // namespace vz
