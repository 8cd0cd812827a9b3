/*
 * Replays a control's animation whenever a chosen pointer event reaches the root container. Frame
 * 1 hooks the event, each event restarts play at frame 2, and the last frame stops and sinks the
 * cursor.
 */
#include "ui/cutsceneCloseButton.hpp"

#include "core/Startup.hpp"
#include "ui/CursorClass.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

// Waking starts past frame 1, whose script would otherwise run the hook again each time.
constexpr int WAKE_FRAME = 2;
constexpr int LAST_FRAME = 141;

} // namespace

cutsceneCloseButton::cutsceneCloseButton()
    : cutsceneCloseButton("cutsceneCloseButton", pf::MouseEvent::MOUSE_UP) {}

cutsceneCloseButton::cutsceneCloseButton(const std::string& className, std::string wakeEvent)
    : ButtonClass(className), wakeEvent_(std::move(wakeEvent)) {
    addFrameScript(1, [this] { eventFirstFrame(); });
    addFrameScript(LAST_FRAME, [this] {
        stop();
        CursorClass::sinkCursor(true);
    });
}

void cutsceneCloseButton::eventFirstFrame() {
    // Owned by this control, so the hook goes with it.
    if (Startup::ACTIVE_STAGE) {
        Startup::ACTIVE_STAGE->addEventListener(wakeEvent_, this, &cutsceneCloseButton::eventWake);
    }
}

void cutsceneCloseButton::eventWake() {
    gotoAndPlay(WAKE_FRAME);
}

} // namespace vz
