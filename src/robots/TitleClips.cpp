/*
 * Builds the champion-select title clips from their layouts, hooking the info button, the stop and
 * an optional shake to the frames that each layout gives. The clips are registered by class name,
 * so the library makes a new one on request. rewind puts a title back to its start, ready to be
 * played again.
 */
#include "robots/TitleClips.hpp"

#include "core/Startup.hpp"
#include "platform/library.hpp"

#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

TitleClip::TitleClip(const art::TitleClipLayout& title) : TimelineClip(title.className) {
    addFrameScript(title.infoFrame, [this] { addInfoButton(); });
    addFrameScript(title.stopFrame, [this] { stop(); });
    // A shake frame of 0 or less means that this title has no shake.
    if (title.shakeFrame > 0) {
        addFrameScript(title.shakeFrame,
                       [strength = title.shakeStrength] { Startup::addShake(strength); });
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
    button->setPosition(art::TITLE_INFO_X, art::TITLE_INFO_Y);
    addChild(button);
}

void TitleClip::rewind() {
    if (auto track = child<pf::MovieClip>("musicTrack")) track->gotoAndStop(1);
    gotoAndStop(1);
}

void registerTitleClipClasses() {
    for (const auto& title : art::TITLE_CLIPS) {
        pf::Library::define(title.className,
                            [title] { return std::make_shared<TitleClip>(title); });
    }
}

} // namespace vz
