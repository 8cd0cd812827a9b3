#include "ui/TransitionAnimation.hpp"

#include "core/AccountServices.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "ui/CursorClass.hpp"

#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string COVER_CLASS = "transAnimation";
const std::string SOUND = "transitionSound";

// Keeps the object above whatever was added to its parent since the last tick.
void keepOnTop(pf::DisplayObject& object) {
    auto* parent = object.parent();
    if (parent && parent->getChildIndex(&object) != parent->numChildren() - 1) {
        parent->setChildIndex(&object, parent->numChildren() - 1);
    }
}

} // namespace

TransitionAnimation::TransitionAnimation() {
    stop();
    activeAnimation_ = pf::Library::create<pf::MovieClip>(COVER_CLASS);
    if (!activeAnimation_) throw std::logic_error("the clip " + COVER_CLASS + " is not registered");
    auto* cover = activeAnimation_.get();
    cover->addFrameScript(1, [this, cover] {
        cover->addEventListener(pf::Event::ENTER_FRAME, this,
                                [cover](pf::Event&) { keepOnTop(*cover); });
    });
    cover->addFrameScript(READY_FRAME, [this] { atReadyState(); });
    cover->addFrameScript(LAST_FRAME, [this, cover] {
        cover->stop();
        disposeTransition();
    });
    addChild(activeAnimation_);
}

TransitionAnimation::~TransitionAnimation() = default;

void TransitionAnimation::addTransition() {
    request([](TransitionAnimation&) {});
}

void TransitionAnimation::request(
    const std::function<void(TransitionAnimation&)>& registerHandler) {
    try {
        account::hideAd();
    } catch (...) {
        // An advertisement that cannot be dismissed never holds up a change of screen.
    }
    bool created = !ACTIVE_TRANSITION;
    if (created) {
        create();
        SoundManager::playMusicByName("");
    }
    auto transition = ACTIVE_TRANSITION;
    registerHandler(*transition);
    if (transition->currentState_ == TRANSITION_STATE_START) {
        Startup::hideBannerAd();
    } else {
        transition->atReadyState();
    }
    // Decision: the sound plays last rather than right after the transition is made. A missing
    // "transitionSound" raises an error; raised first, it would leave a covering transition
    // without the handler that swaps the screens. All of it runs in one callback, so the player
    // hears no difference.
    if (created) SoundManager::playSoundByName(SOUND);
}

void TransitionAnimation::create() {
    if (ACTIVE_TRANSITION) ACTIVE_TRANSITION->disposeTransition();
    auto transition = std::make_shared<TransitionAnimation>();
    ACTIVE_TRANSITION = transition;
    if (Startup::ACTIVE_STAGE) Startup::ACTIVE_STAGE->addChild(transition);
    transition->activeAnimation_->gotoAndPlay(1);
    transition->addEventListener(pf::Event::ENTER_FRAME, transition.get(),
                                 &TransitionAnimation::eventFrameTick);
    transition->currentState_ = TRANSITION_STATE_START;
}

void TransitionAnimation::eventFrameTick() {
    keepOnTop(*this);
}

void TransitionAnimation::atReadyState() {
    currentState_ = TRANSITION_STATE_READY;
    activeAnimation_->gotoAndStop("readyState");
    CursorClass::sinkCursor();
    auto held = self<TransitionAnimation>();
    dispatchEvent(pf::Event(TRANSITION_READY));
}

void TransitionAnimation::finishTransition() {
    if (ACTIVE_TRANSITION) ACTIVE_TRANSITION->uncover();
}

void TransitionAnimation::uncover() {
    currentState_ = TRANSITION_STATE_FINISH;
    CursorClass::resurfaceCursor();
    activeAnimation_->gotoAndPlay("loadComplete");
}

void TransitionAnimation::disposeTransition() {
    auto held = self<TransitionAnimation>();
    if (auto* parent = this->parent()) parent->removeChild(this);
    removeEventListener(pf::Event::ENTER_FRAME, this, &TransitionAnimation::eventFrameTick);
    if (ACTIVE_TRANSITION.get() == this) ACTIVE_TRANSITION.reset();
    // The covering clip may be running its last frame's script: let it finish first.
    pf::runtime().defer([held] {});
}

void TransitionAnimation::resetShared() {
    ACTIVE_TRANSITION.reset();
}

} // namespace vz
