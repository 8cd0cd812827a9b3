#include "frontend/AudioRecommended.hpp"

#include "platform/text_field.hpp"

namespace vz {

namespace pf = vz::platform;

AudioRecommended::AudioRecommended() : art::TimelineClip("audioRecommended") {
    addFrameScript(WAIT_FRAME, [this] { stop(); });
    addFrameScript(DONE_FRAME, [this] {
        stop();
        dispatchEvent(pf::Event(pf::Event::COMPLETE));
    });
    if (auto ok = child<pf::Sprite>("audioOK")) {
        ok->setButtonMode(true);
        ok->addEventListener(pf::MouseEvent::CLICK, this, &AudioRecommended::eventOkClicked);
    }
}

void AudioRecommended::eventOkClicked() {
    if (currentFrame() == WAIT_FRAME) play();
}

} // namespace vz
