#pragma once

#include "art/TimelineClip.hpp"

#include <memory>

namespace vz {

// The credits and loot counter drawn into the title bars' and the main menu's art (the art
// creditsDisplay). Added to the display tree it becomes activeCreditsDisplay, refreshes its texts
// and places itself at the top-right corner of the visible area.
class CreditsDisplay : public art::TimelineClip {
public:
    // The counter last added to the display tree, while it exists.
    static inline std::weak_ptr<CreditsDisplay> activeCreditsDisplay;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    CreditsDisplay();

    // Writes the counter's texts and shows it.
    void eventUpdateCredits();

private:
    void eventAddedToStage();
    void placeTopRight();
};

} // namespace vz
