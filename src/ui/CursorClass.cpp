/*
 * Moves one clip along with the pointer and shows it in place of the system pointer. Construction
 * only registers for the stage; arrival there hooks move, press, release and leave on the stage
 * itself, and those handlers drive the position, opacity and press animation. Sinking and
 * resurfacing act on whichever pointer activeCursor holds and do nothing when it is empty. Both
 * work by child order in the root container: index 0 lies beneath everything, a plain addChild
 * lies on top.
 */
#include "ui/CursorClass.hpp"

#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/application.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/tween.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

void showSystemPointer(bool visible) {
    pf::Application::current().setSystemCursorVisible(visible);
}

// The root container, or the pointer's own parent before start-up has made one.
pf::DisplayObjectContainer* rootContainer(const CursorClass& cursor) {
    if (Startup::ACTIVE_STAGE) return Startup::ACTIVE_STAGE.get();
    return cursor.parent();
}

} // namespace

CursorClass::CursorClass(Key, const std::string& className) : TimelineClip(className) {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &CursorClass::eventAddedToStage);
}

CursorClass::~CursorClass() = default;

void CursorClass::becomeActive(const std::shared_ptr<CursorClass>& cursor) {
    activeCursor = cursor;
    // The captured address serves only for comparison: once a later make() has replaced this
    // pointer, its hook leaves the newer one in place.
    pf::runtime().atShutdown([made = cursor.get()] {
        if (activeCursor.get() == made) activeCursor.reset();
    });
}

void CursorClass::sinkCursor(bool refloat) {
    refloatOnMove = refloat;
    auto cursor = activeCursor;
    if (!cursor) return;
    if (auto* root = rootContainer(*cursor)) root->addChildAt(cursor, 0);
    // Stays transparent until the next press: a refloating move changes the child order but not
    // the opacity.
    cursor->setAlpha(0);
    cursor->gotoAndStop(END_ANIMATION);
}

void CursorClass::resurfaceCursor() {
    auto cursor = activeCursor;
    if (!cursor) return;
    if (auto* root = rootContainer(*cursor)) root->addChild(cursor);
    cursor->gotoAndStop(END_ANIMATION);
    showSystemPointer(false);
}

void CursorClass::changeCursor(const std::string&) {
    gotoAndPlay(1);
}

void CursorClass::notifyPlayerActive() {
    UserAuthentication::multiplayerActive();
}

void CursorClass::eventAddedToStage() {
    auto* stage = this->stage();
    stage->addEventListener(pf::MouseEvent::MOUSE_MOVE, this, &CursorClass::eventPointerMove);
    stage->addEventListener(pf::MouseEvent::MOUSE_DOWN, this, &CursorClass::eventPointerDown);
    stage->addEventListener(pf::MouseEvent::MOUSE_UP, this, &CursorClass::eventPointerUp);
    stage->addEventListener(pf::Event::MOUSE_LEAVE, this, &CursorClass::eventPointerLeave);
    setAlpha(0);
    showSystemPointer(false);
}

void CursorClass::eventPointerMove(pf::MouseEvent& event) {
    // The first move after a leave means the pointer is back in the window, so it undoes what
    // eventPointerLeave did.
    if (outsideWindow_) {
        outsideWindow_ = false;
        setVisible(true);
        showSystemPointer(false);
    }
    placeAt(event.stageX, event.stageY);
    if (refloatOnMove) resurfaceCursor();
}

void CursorClass::eventPointerDown(pf::MouseEvent& event) {
    // A touch press comes without a move before it: the animation plays where the finger is.
    placeAt(event.stageX, event.stageY);
    // A fade from the previous release may still be running and would pull the opacity down again
    // during this press.
    pf::runtime().tweens().killTweensOf(static_cast<pf::DisplayObject*>(this));
    setAlpha(1);
    gotoAndPlay(1);
    notifyPlayerActive();
}

void CursorClass::eventPointerUp() {
    pf::TweenOptions fade;
    fade.seconds = FADE_SECONDS;
    fade.ease = pf::Ease::Linear;
    pf::runtime().tweens().to(self<pf::DisplayObject>(), {{pf::TweenProperty::Alpha, 0}}, fade);
}

void CursorClass::eventPointerLeave() {
    outsideWindow_ = true;
    showSystemPointer(true);
    setVisible(false);
}

// Stage coordinates are turned into the parent's, so a shifted or scaled container still has the
// clip under the pointer; without a parent they are used as they are.
void CursorClass::placeAt(double stageX, double stageY) {
    pf::Point at{stageX, stageY};
    if (auto* parent = this->parent()) at = parent->globalToLocal(at);
    setPosition(at.x, at.y);
}

void CursorClass::resetShared() {
    activeCursor.reset();
    refloatOnMove = false;
}

} // namespace vz
