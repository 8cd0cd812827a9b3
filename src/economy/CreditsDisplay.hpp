#pragma once

#include "art/TimelineClip.hpp"

#include <memory>
#include <string>

namespace vz {

// The counter of credits and waiting loot tiles drawn into the title bars' and the main menu's
// art (the art creditsDisplay). Added to the display tree it becomes activeCreditsDisplay,
// refreshes its texts and places itself at the top-right corner of the visible area; taken off
// it, it raises CREDITS_UPDATED on the root container so the other counters refresh. A tap opens
// the store, or the loot box on the loot half while tiles are waiting.
class CreditsDisplay : public art::TimelineClip {
public:
    // The counter last added to the display tree; cleared only by clearFromStage.
    static inline std::weak_ptr<CreditsDisplay> activeCreditsDisplay;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    // Listens to the root container for as long as it exists; hidden until it is first added.
    CreditsDisplay();

    // Writes the counter's texts from the wallet and the loot count, and shows it.
    void eventUpdateCredits();
    // Stops being the active counter and leaves its parent at once.
    void clearFromStage();
    // How far in from the visible area's right edge and down from its top edge the counter
    // stands, now and after every change of the area (0 and 0: the corner itself).
    void setEdgeMargins(double right, double top);

    // "1,000,000": only the trailing run of digits is grouped.
    static std::string addCommas(const std::string& text);
    // Three significant characters and a suffix ("12.3k", "2.14B"), cut off, never rounded;
    // "LOTS" from 16 characters on.
    static std::string compressNumber(const std::string& text);

private:
    void eventAddedToStage();
    void eventRemovedFromStage();
    void eventClicked(platform::MouseEvent& event);
    void eventVisibleAreaChanged();
    void placeTopRight();
    void writeNumbers(const char* field, const std::string& text);
    void writeLabel(const char* field, const std::string& text, std::uint32_t colour);

    double rightMargin_ = 0, topMargin_ = 0;
};

} // namespace vz
