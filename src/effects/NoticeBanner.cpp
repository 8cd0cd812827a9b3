/*
 * Scripts the banners and achievement notices that play over the battle and then remove
 * themselves. Both classes work through frame scripts set in their constructors: reaching a given
 * frame arms input, changes visibility or ends the clip. A banner that waits for help also listens
 * to every frame, and that listener decides whether the timeline runs or is held at frame 1.
 */
#include "effects/NoticeBanner.hpp"

#include "content/Achievement.hpp"
#include "content/Tile.hpp"
#include "effects/OneShotClip.hpp"
#include "help/HelpSystem.hpp"
#include "platform/event.hpp"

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
        // Removed before leaving: eventHelpHold calls play() whenever no help is active, which
        // would restart the clip just stopped.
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
    // Tells a banner hidden by help from one its creator added hidden. The latter must stay hidden
    // until the reveal frame.
    if (hiddenForHelp_) {
        hiddenForHelp_ = false;
        setVisible(true);
    }
}

AchievementNotice::AchievementNotice() : TimelineClip("achievementNotifier") {
    addFrameScript(1, [this] {
        armTap(true);
        setShaded(true);
    });
    addFrameScript(2, [this] {
        Tile::TILE_HELP_PAUSED = false;
        setShaded(true);
    });
    addFrameScript(UNSHADE_FRAME, [this] {
        setShaded(false);
        if (auto* tile = noticeTile()) tile->startFlashEffect();
    });
    addFrameScript(TAP_UNTIL_FRAME, [this] {
        armTap(false);
        setShaded(false);
    });
    addFrameScript(LAST_FRAME, [this] {
        stop();
        Achievement::achievementNotifierRunning = false;
        Achievement::showNextAchievementNotifier();
        leaveParent(*this);
    });
}

void AchievementNotice::armTap(bool armed) {
    if (armed) {
        addEventListener(pf::MouseEvent::CLICK, this, &AchievementNotice::eventTap);
    } else {
        removeEventListener(pf::MouseEvent::CLICK, this, &AchievementNotice::eventTap);
    }
}

// Disarmed before the jump, so a second tap cannot send the timeline back to closeNotice while the
// notice is closing.
void AchievementNotice::eventTap() {
    armTap(false);
    gotoAndPlay("closeNotice");
}

// Looks the tile up by name on each call and gives null if either level is missing, so callers
// must check.
Tile* AchievementNotice::noticeTile() const {
    auto* notifier = dynamic_cast<pf::DisplayObjectContainer*>(getChildByName("notifier").get());
    return notifier ? dynamic_cast<Tile*>(notifier->getChildByName("notifierTile").get()) : nullptr;
}

void AchievementNotice::setShaded(bool shaded) {
    auto* tile = noticeTile();
    if (!tile) return;
    if (auto shader = tile->getChildByName("achievementShader")) shader->setVisible(shaded);
}

} // namespace vz
