/*
 * Pauses the animation that holds the button until a tap lets it run on. Frame scripts drive this:
 * frame 1 stops the parent and listens for the click, and frame 8 rests. The click plays on from
 * "closeButton", and frame 15 takes the button off its parent.
 */
#include "ui/buttonCharacterInfo.hpp"

#include "ui/SquareButton.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr int REST_FRAME = 8;
constexpr int LAST_FRAME = 15;

} // namespace

buttonCharacterInfo::buttonCharacterInfo() : ButtonClass("buttonCharacterInfo") {
    addFrameScript(1, [this] { eventFirstFrame(); });
    addFrameScript(REST_FRAME, [this] { stop(); });
    addFrameScript(LAST_FRAME, [this] { eventClosed(); });
}

void buttonCharacterInfo::eventFirstFrame() {
    if (auto info = child<SquareButton>("infoButton"))
        info->setup("", "", caption::PEACH, "infoFull");
    addEventListener(BUTTON_CLICK, this, &buttonCharacterInfo::eventClickInfo);
    if (auto* animation = dynamic_cast<pf::MovieClip*>(parent())) animation->stop();
}

void buttonCharacterInfo::eventClickInfo() {
    auto* animation = parent();
    if (!animation) return;
    gotoAndPlay("closeButton");
    if (auto* clip = dynamic_cast<pf::MovieClip*>(animation)) clip->play();
    // Dropped so that a second tap during the closing frames cannot start them over.
    removeEventListener(BUTTON_CLICK, this, &buttonCharacterInfo::eventClickInfo);
}

void buttonCharacterInfo::eventClosed() {
    stop();
    if (auto* animation = parent()) animation->removeChild(this);
}

} // namespace vz
