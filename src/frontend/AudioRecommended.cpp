/*
 * Scripts the timeline of the sound notice: a tune on frame 1, a stop at WAIT_FRAME where the
 * button gets its caption and listener, then COMPLETE at DONE_FRAME once eventOkClicked has set
 * the clip playing again.
 */
#include "frontend/AudioRecommended.hpp"

#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "ui/SquareButton.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double FLASH_OPACITY = 0.2;

} // namespace

AudioRecommended::AudioRecommended() : art::TimelineClip("audioRecommended") {
    addFrameScript(1, [] { SoundManager::playSoundByName("lootTune0"); });
    addFrameScript(WAIT_FRAME, [this] {
        if (auto ok = child<SquareButton>("audioOK")) {
            ok->setup("GOT IT", "LET'S GO", caption::LIGHT_GREEN, "check");
            ok->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                 &AudioRecommended::eventOkClicked);
        }
        stop();
        Startup::addFlash(1, 1, 1, 1, "White", FLASH_OPACITY);
    });
    // The clip stands stopped one frame earlier, so this sound waits for the play() in
    // eventOkClicked.
    addFrameScript(WAIT_FRAME + 1, [] { SoundManager::playSoundByName("alert1"); });
    addFrameScript(DONE_FRAME, [this] {
        stop();
        dispatchEvent(pf::Event(pf::Event::COMPLETE));
    });
}

void AudioRecommended::eventOkClicked() {
    // Without this removal, a press after the stop at DONE_FRAME would start the clip again.
    if (auto ok = child<SquareButton>("audioOK"))
        ok->removeEventListener(ButtonClass::BUTTON_CLICK, this, &AudioRecommended::eventOkClicked);
    play();
}

} // namespace vz
