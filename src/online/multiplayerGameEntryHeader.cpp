/*
 * Shifts the header text from its drawn x, which is read once at construction so that replaying
 * frame 1 does not add the shift twice; an area 100 units wider than PUBLISH_WIDTH moves it by 50.
 */
#include "online/multiplayerGameEntryHeader.hpp"

#include "core/Startup.hpp"

namespace vz {

multiplayerGameEntryHeader::multiplayerGameEntryHeader()
    : TimelineClip("multiplayerGameEntryHeader") {
    if (auto field = getChildByName("headerText")) drawnTextX_ = field->x();
    addFrameScript(1, [this] {
        if (auto field = getChildByName("headerText"))
            field->setX(drawnTextX_ + (Startup::DEVICE_RECT.width - Startup::PUBLISH_WIDTH) / 2);
    });
}

} // namespace vz
