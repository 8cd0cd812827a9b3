#include "effects/NoticeBanner.hpp"

#include "effects/OneShotClip.hpp"
#include "platform/event.hpp"
#include "ui/HelpSystem.hpp"

namespace vz {

namespace pf = vz::platform;

NoticeBanner::NoticeBanner(const std::string& className, int lastFrame, bool waitsForHelp)
    : TimelineClip(className), waitsForHelp_(waitsForHelp) {
    addFrameScript(1, [this] {
        ignorePointer();
        if (waitsForHelp_)
            addEventListener(pf::Event::ENTER_FRAME, this, &NoticeBanner::eventHelpHold);
    });
    addFrameScript(REVEAL_FRAME, [this] {
        if (visible()) return;
        setVisible(true);
        gotoAndPlay(1);
    });
    addFrameScript(lastFrame, [this] {
        stop();
        removeEventListener(pf::Event::ENTER_FRAME, this, &NoticeBanner::eventHelpHold);
        leaveParent(*this);
    });
}

void NoticeBanner::ignorePointer() {
    setMouseEnabled(false);
    setMouseChildren(false);
    for (const auto& part : children())
        part->setMouseEnabled(false);
}

void NoticeBanner::eventHelpHold() {
    if (HelpSystem::isActive()) {
        if (visible()) {
            hiddenForHelp_ = true;
            setVisible(false);
        }
        gotoAndStop(1);
        return;
    }
    play();
    if (hiddenForHelp_) {
        hiddenForHelp_ = false;
        setVisible(true);
    }
}

} // namespace vz
