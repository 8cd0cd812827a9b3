/*
 * Turns raw pointer, wheel, key and text input into events dispatched on the display tree, each
 * inside a runtime callback. Pointer input first finds its target; presses, releases and moves
 * then bring the hover state up to date through updateOver() before sending their own event.
 * Focus, the pressed object and the hovered object are weak references, so an object that has died
 * simply reads as none. Handlers may remove objects, so targets are held by a shared pointer while
 * events go out.
 */
#include "platform/stage.hpp"

#include "platform/runtime.hpp"

namespace vz::platform {

namespace {

// The temporary shared pointer is gone on return, so the raw pointer is good only while something
// else owns the object; callers that dispatch take their own hold.
DisplayObject* lockObject(const std::weak_ptr<EventDispatcher>& w) {
    return dynamic_cast<DisplayObject*>(w.lock().get());
}

std::weak_ptr<EventDispatcher> weakOf(DisplayObject* object) {
    return object ? object->weak_from_this() : std::weak_ptr<EventDispatcher>{};
}

// A null node answers false, which lets updateOver() walk to the root when the pointer comes from
// or goes to nothing.
bool isAncestorOrSelf(const DisplayObject* maybeAncestor, const DisplayObject* node) {
    for (; node; node = node->parent()) {
        if (node == maybeAncestor) return true;
    }
    return false;
}

} // namespace

void Stage::setWindowPixelSize(int w, int h) {
    // An unchanged size sends no resize event.
    if (w == windowWidth_ && h == windowHeight_) return;
    windowWidth_ = w;
    windowHeight_ = h;
    Runtime::current().runCallback([this] { dispatchEvent(Event(Event::RESIZE)); });
}

void Stage::setFocus(DisplayObject* object) {
    focus_ = weakOf(object);
}

DisplayObject* Stage::targetAt(double x, double y) {
    DisplayObject* t = interactiveTargetAt({x, y});
    return t ? t : this;
}

void Stage::send(DisplayObject* target, const std::string& type, bool bubbles, Point p,
                 DisplayObject* related) {
    MouseEvent e(type, bubbles, p.x, p.y);
    e.relatedObject = related;
    e.buttonDown = buttonDown_;
    target->dispatchEvent(e);
}

// Sends a bubbling mouseOut and mouseOver to the two objects, and rollOut and rollOver to just
// those ancestors the two do not share. Moving from B to C, both children of A, rolls out of B and
// into C, while A hears neither roll event.
void Stage::updateOver(DisplayObject* target, Point p) {
    DisplayObject* old = lockObject(over_);
    if (old == target) return;
    auto heldOld = old ? old->weak_from_this().lock() : nullptr;
    auto heldNew = target ? target->weak_from_this().lock() : nullptr;
    // Recorded before any event goes out, so a handler that causes another update compares against
    // the new target.
    over_ = weakOf(target);
    if (old) {
        send(old, MouseEvent::MOUSE_OUT, true, p, target);
        for (DisplayObject* n = old; n && !isAncestorOrSelf(n, target); n = n->parent()) {
            send(n, MouseEvent::ROLL_OUT, false, p, target);
        }
    }
    if (target) {
        send(target, MouseEvent::MOUSE_OVER, true, p, old);
        std::vector<DisplayObject*> entered;
        for (DisplayObject* n = target; n && !isAncestorOrSelf(n, old); n = n->parent()) {
            entered.push_back(n);
        }
        // The walk above runs from the inside out; going through it backwards lets outer
        // containers hear rollOver before the objects in them.
        for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
            send(*it, MouseEvent::ROLL_OVER, false, p, old);
        }
    }
}

void Stage::pointerDown(double x, double y) {
    Runtime::current().runCallback([&] {
        mouse_ = {x, y};
        DisplayObject* target = targetAt(x, y);
        auto held = target->weak_from_this().lock();
        updateOver(target, mouse_);
        // Set after the hover update, so those events still carry the button state from before the
        // press.
        buttonDown_ = true;
        pressed_ = weakOf(target);
        // Focus moves before mouseDown is sent, so its handlers already see the new focus.
        // Pressing an object that does not accept focus clears it.
        setFocus(target->acceptsFocus() ? target : nullptr);
        send(target, MouseEvent::MOUSE_DOWN, true, mouse_);
    });
}

void Stage::pointerUp(double x, double y) {
    Runtime::current().runCallback([&] {
        mouse_ = {x, y};
        DisplayObject* target = targetAt(x, y);
        auto held = target->weak_from_this().lock();
        updateOver(target, mouse_);
        buttonDown_ = false;
        DisplayObject* pressed = lockObject(pressed_);
        // The press is forgotten before mouseUp goes out; the local copy decides whether this
        // release is also a click, which needs the same target for both.
        pressed_.reset();
        send(target, MouseEvent::MOUSE_UP, true, mouse_);
        if (pressed == target && target->weak_from_this().lock()) {
            send(target, MouseEvent::CLICK, true, mouse_);
        }
    });
}

void Stage::pointerMove(double x, double y) {
    Runtime::current().runCallback([&] {
        mouse_ = {x, y};
        DisplayObject* target = targetAt(x, y);
        auto held = target->weak_from_this().lock();
        updateOver(target, mouse_);
        send(target, MouseEvent::MOUSE_MOVE, true, mouse_);
    });
}

void Stage::pointerLeave() {
    Runtime::current().runCallback([&] {
        // With no new target, rollOut goes to the old object and its ancestors up to the root.
        updateOver(nullptr, mouse_);
        dispatchEvent(Event(Event::MOUSE_LEAVE));
    });
}

void Stage::pointerWheel(double x, double y, int delta) {
    Runtime::current().runCallback([&] {
        // The wheel leaves the stored pointer position and the hover state as they were.
        DisplayObject* target = targetAt(x, y);
        auto held = target->weak_from_this().lock();
        MouseEvent e(MouseEvent::MOUSE_WHEEL, true, x, y);
        e.buttonDown = buttonDown_;
        e.delta = delta;
        target->dispatchEvent(e);
    });
}

void Stage::keyDown(unsigned keyCode, unsigned charCode, bool shift, bool ctrl) {
    Runtime::current().runCallback([&] {
        DisplayObject* target = focus() ? focus() : this;
        auto held = target->weak_from_this().lock();
        KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, charCode);
        e.shiftKey = shift;
        e.ctrlKey = ctrl;
        target->dispatchEvent(e);
    });
}

void Stage::keyUp(unsigned keyCode) {
    Runtime::current().runCallback([&] {
        DisplayObject* target = focus() ? focus() : this;
        auto held = target->weak_from_this().lock();
        target->dispatchEvent(KeyboardEvent(KeyboardEvent::KEY_UP, keyCode));
    });
}

void Stage::textInput(const std::string& text) {
    Runtime::current().runCallback([&] {
        DisplayObject* target = focus();
        // Typed text has no fallback to the stage, unlike keys, and is dropped when nothing has
        // focus.
        if (!target) return;
        auto held = target->weak_from_this().lock();
        target->dispatchEvent(TextEvent(TextEvent::TEXT_INPUT, text));
    });
}

} // namespace vz::platform
