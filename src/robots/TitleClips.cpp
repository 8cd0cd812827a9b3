#include "robots/TitleClips.hpp"

#include "platform/library.hpp"
#include "shell/Startup.hpp"

#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

TitleClip::TitleClip(const art::TitleClipSpec& spec) : TimelineClip(spec.className) {
    addFrameScript(spec.infoFrame, [this] { addInfoButton(); });
    addFrameScript(spec.stopFrame, [this] { stop(); });
    if (spec.shakeFrame > 0) {
        addFrameScript(spec.shakeFrame,
                       [strength = spec.shakeStrength] { Startup::addShake(strength); });
    }
}

void TitleClip::addInfoButton() {
    auto button = pf::Library::create("buttonCharacterInfo");
    if (!button) {
        // Without its button the title would wait for a tap that cannot come.
        throw std::runtime_error("title '" + art().className() +
                                 "' has no class 'buttonCharacterInfo' for its info button");
    }
    button->setName("characterInfo");
    addChild(button);
}

void TitleClip::rewind() {
    if (auto track = child<pf::MovieClip>("musicTrack")) track->gotoAndStop(1);
    gotoAndStop(1);
}

void registerTitleClipClasses() {
    for (const auto& spec : art::TITLE_CLIPS) {
        pf::Library::define(spec.className, [spec] { return std::make_shared<TitleClip>(spec); });
    }
}

} // namespace vz
