/*
 * Defines the event object that is carried through a dispatch, with subclasses that add a payload
 * for pointer, text, keyboard, timer, loading and HTTP status events. A sender builds an event
 * with a type text and hands it to an EventDispatcher, which finds listeners by that text and not
 * by the C++ class. While the event travels, the dispatcher writes the target, current target and
 * phase into its private fields, and listeners read them through the const getters. Listeners
 * answer through the two stop flags, which the dispatcher checks between listeners and between
 * nodes.
 */
#pragma once

#include <string>

namespace vz::platform {

class EventDispatcher;

// A full dispatch goes through the phases in this numeric order: down from the outermost parent,
// at the target, then back up.
enum class EventPhase { Capturing = 1, AtTarget = 2, Bubbling = 3 };

// An event passed by reference to every listener along its path. Types are plain texts.
class Event {
public:
    // An event that doesn't bubble still reaches capture listeners on the parents; only the way
    // back up is left out.
    explicit Event(std::string type, bool bubbles = false)
        : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    EventPhase eventPhase() const { return phase_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // The other listeners of the current node still run, because dispatchEvent looks at this flag
    // only after a node is done.
    void stopPropagation() { stopped_ = true; }
    // Sets both flags: stoppedNow_ ends the loop over the current node's listeners, and stopped_
    // keeps dispatchEvent from going on to the next node.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

    // EventDispatcher treats this type specially: having a listener for it is what registers a
    // dispatcher with the runtime's frames.
    static inline const std::string ENTER_FRAME = "enterFrame";
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    static inline const std::string COMPLETE = "complete";
    static inline const std::string CHANGE = "change";
    static inline const std::string ACTIVATE = "activate";
    static inline const std::string DEACTIVATE = "deactivate";
    static inline const std::string RESIZE = "resize";
    static inline const std::string MOUSE_LEAVE = "mouseLeave";
    static inline const std::string SOUND_COMPLETE = "soundComplete";
    static inline const std::string CANCEL = "cancel";
    static inline const std::string SCROLL = "scroll";

private:
    // The dispatcher sets the routing fields and clears both stop flags at the start of each
    // dispatch, so one event object can be sent more than once.
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    EventPhase phase_ = EventPhase::AtTarget;
    // Plain pointers that own nothing, null until the first dispatch. They aren't cleared
    // afterwards, so don't follow them once the dispatch is over.
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

class DisplayObject;

class MouseEvent : public Event {
public:
    MouseEvent(std::string type, bool bubbles, double stageX, double stageY)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY) {}

    double stageX;
    double stageY;
    // The object the pointer came from (rollOver, mouseOver) or went to (rollOut, mouseOut).
    DisplayObject* relatedObject = nullptr;
    bool buttonDown = false;
    // mouseWheel: lines to scroll, positive away from the user (up).
    int delta = 0;

    static inline const std::string MOUSE_DOWN = "mouseDown";
    static inline const std::string MOUSE_UP = "mouseUp";
    static inline const std::string CLICK = "click";
    static inline const std::string MOUSE_MOVE = "mouseMove";
    static inline const std::string ROLL_OVER = "rollOver";
    static inline const std::string ROLL_OUT = "rollOut";
    static inline const std::string MOUSE_OVER = "mouseOver";
    static inline const std::string MOUSE_OUT = "mouseOut";
    static inline const std::string MOUSE_WHEEL = "mouseWheel";
};

class TextEvent : public Event {
public:
    // Bubbles unless told otherwise, unlike the base class.
    TextEvent(std::string type, std::string text, bool bubbles = true)
        : Event(std::move(type), bubbles), text(std::move(text)) {}

    std::string text;

    static inline const std::string LINK = "link";
    static inline const std::string TEXT_INPUT = "textInput";
};

class KeyboardEvent : public Event {
public:
    // Key events bubble in every case, so a parent can handle keys sent to a child.
    KeyboardEvent(std::string type, unsigned keyCode, unsigned charCode = 0)
        : Event(std::move(type), true), keyCode(keyCode), charCode(charCode) {}

    unsigned keyCode;
    unsigned charCode;
    bool shiftKey = false;
    bool ctrlKey = false;

    static inline const std::string KEY_DOWN = "keyDown";
    static inline const std::string KEY_UP = "keyUp";

    // An unscoped enum over unsigned, so its values compare directly with keyCode without a cast.
    enum Key : unsigned {
        BACKSPACE = 8,
        TAB = 9,
        ENTER = 13,
        ESCAPE = 27,
        SPACE = 32,
        LEFT = 37,
        UP = 38,
        RIGHT = 39,
        DOWN = 40,
        DELETE = 46,
        HOME = 36,
        END = 35
    };
};

class TimerEvent : public Event {
public:
    explicit TimerEvent(std::string type) : Event(std::move(type)) {}

    static inline const std::string TIMER = "timer";
    static inline const std::string TIMER_COMPLETE = "timerComplete";
};

class IOErrorEvent : public Event {
public:
    // The type is fixed here, so the caller gives only the message. The event doesn't bubble:
    // listen on the object that sends it.
    IOErrorEvent(std::string text) : Event(IO_ERROR), text(std::move(text)) {}

    std::string text;

    static inline const std::string IO_ERROR = "ioError";
};

class HTTPStatusEvent : public Event {
public:
    explicit HTTPStatusEvent(int status) : Event(HTTP_STATUS), status(status) {}

    int status;

    static inline const std::string HTTP_STATUS = "httpStatus";
};

class ProgressEvent : public Event {
public:
    // Byte counts are doubles, which hold whole numbers exactly up to 2^53.
    ProgressEvent(double bytesLoaded, double bytesTotal)
        : Event(PROGRESS), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    double bytesLoaded;
    double bytesTotal;

    static inline const std::string PROGRESS = "progress";
};

} // namespace vz::platform
