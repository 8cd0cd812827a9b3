/*
 * Hangs three scripts on the timeline: frame 1 sets up whichever of the two buttons it finds, and
 * the stops at 9 and 20 hold each layout, as without the first "extend" would play on into
 * "accept".
 */
#include "online/multiplayerStageInfo.hpp"

#include "ui/SquareButton.hpp"

namespace vz {

multiplayerStageInfo::multiplayerStageInfo() : TimelineClip("multiplayerStageInfo") {
    addFrameScript(1, [this] {
        if (auto prev = child<SquareButton>("prevButton"))
            prev->setup("", "", caption::PEACH, "backFull");
        if (auto next = child<SquareButton>("nextButton"))
            next->setup("", "", caption::PEACH, "nextFull");
    });
    addFrameScript(EXTEND_LAST, [this] { stop(); });
    addFrameScript(ACCEPT_LAST, [this] { stop(); });
}

} // namespace vz
