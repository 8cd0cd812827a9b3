/*
 * Runs a collapse timeline alongside a crash-sound timer that picks its own next delay after each
 * hit. The frame scripts on the two end frames detach the sound callback and halt the clip, while
 * cleanup also stops and frees the timer, so a new fall or destruction starts from nothing.
 */
#include "battle/BuildingContainer.hpp"

#include "core/SoundManager.hpp"
#include "platform/event.hpp"
#include "platform/runtime.hpp"

#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr const char* CRASH_SOUNDS[] = {"audioCollapse1", "audioCollapse2", "audioCollapse3",
                                        "audioCollapse4"};

} // namespace

BuildingContainer::BuildingContainer() : TimelineClip("buildingContainer") {
    setCacheAsBitmap(true);
    theBuilding = getChildByName("theBuilding");
    for (int end : {FALL1_END, FALL2_END}) {
        addFrameScript(end, [this] {
            fallComplete();
            stop();
        });
    }
    gotoAndStop(1);
}

BuildingContainer::~BuildingContainer() {
    cleanup();
}

void BuildingContainer::makeFall() {
    // A draw of 0.3 gives 1 and 0.7 gives 2; a draw of exactly 0 rounds to 0, which has no label,
    // so it is raised to 1.
    const int fall = std::max(1, static_cast<int>(std::ceil(pf::runtime().random() * 1.999999)));
    if (!hasFallen) gotoAndPlay("fall" + std::to_string(fall));
    cleanup();
    workingTimer_ = std::make_unique<pf::Timer>(FIRST_CRASH_MS);
    workingTimer_->addEventListener(pf::TimerEvent::TIMER, this, &BuildingContainer::eventCrash);
    workingTimer_->start();
}

void BuildingContainer::fallComplete() {
    if (workingTimer_) {
        workingTimer_->removeEventListener(pf::TimerEvent::TIMER, this,
                                           &BuildingContainer::eventCrash);
    }
}

void BuildingContainer::cleanup() {
    if (!workingTimer_) return;
    // Detach first: the listener is bound to this object.
    fallComplete();
    workingTimer_->stop();
    workingTimer_.reset();
}

void BuildingContainer::eventCrash() {
    auto& rt = pf::runtime();
    int sound = static_cast<int>(std::ceil(rt.random() * COLLAPSE_SOUNDS));
    // A draw of 0 would otherwise index before the array.
    if (sound < 1 || sound > COLLAPSE_SOUNDS) sound = 1;
    // The sound service takes a loudness factor but no pan: the crashes play centred.
    SoundManager::playSoundByName(CRASH_SOUNDS[sound - 1], "", nullptr, rt.random() / 6);
    // The next gap is 150 to 650 ms.
    workingTimer_->setDelay(rt.random() * 500 + 150);
    workingTimer_->reset();
    workingTimer_->start();
}

} // namespace vz
