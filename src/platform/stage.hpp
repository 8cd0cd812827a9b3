#pragma once

#include "platform/sprite.hpp"

#include <utility>

namespace vz::platform {

// The root of the display tree: the 640 x 960 design area. It turns pointer input in design
// units into mouse events on the topmost target (the stage itself when nothing else is hit), and
// hears mouseUp and mouseMove anywhere through bubbling.
class Stage : public DisplayObjectContainer {
public:
    static constexpr double DESIGN_WIDTH = 640;
    static constexpr double DESIGN_HEIGHT = 960;

    double stageWidth() const { return DESIGN_WIDTH; }
    double stageHeight() const { return DESIGN_HEIGHT; }

    // The window's drawable size in pixels and the screen's, set by the window backend.
    int windowPixelWidth() const { return windowWidth_; }
    int windowPixelHeight() const { return windowHeight_; }
    void setWindowPixelSize(int w, int h);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) { screenWidth_ = w, screenHeight_ = h; }

    // "low" or "medium" (antialiasing of the renderer).
    const std::string& quality() const { return quality_; }
    void setQuality(std::string q) {
        quality_ = std::move(q);
        redraw_ = true;
    }

    // Whether what the stage shows may have changed since the window last drew it: raised by any
    // change of the display list, a property, a frame, a drawing or a text of an object drawn.
    bool redrawRequested() const { return redraw_; }
    void requestRedraw() { redraw_ = true; }
    // Answers whether a redraw was requested, and clears the request.
    bool takeRedrawRequest() { return std::exchange(redraw_, false); }

    // The object keyboard input goes to (an input text field), or none.
    DisplayObject* focus() const { return dynamic_cast<DisplayObject*>(focus_.lock().get()); }
    void setFocus(DisplayObject* object);

    double mouseX() const { return mouse_.x; }
    double mouseY() const { return mouse_.y; }

    // Pointer input in design units; each is a top-level callback.
    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    void pointerMove(double x, double y);
    void pointerLeave();
    // The wheel turned `delta` lines (positive up) with the pointer at the point: mouseWheel to
    // the object under it, bubbling.
    void pointerWheel(double x, double y, int delta);

    // Keyboard input goes to the focused object (or the stage) and bubbles; text typed arrives as
    // TextEvent::TEXT_INPUT on the focused object only.
    void keyDown(unsigned keyCode, unsigned charCode = 0, bool shift = false, bool ctrl = false);
    void keyUp(unsigned keyCode);
    void textInput(const std::string& text);

    // The object a press at the point would target.
    DisplayObject* targetAt(double x, double y);

private:
    void updateOver(DisplayObject* target, Point p);
    void send(DisplayObject* target, const std::string& type, bool bubbles, Point p,
              DisplayObject* related = nullptr);

    int windowWidth_ = 640, windowHeight_ = 960;
    int screenWidth_ = 640, screenHeight_ = 960;
    std::string quality_ = "medium";
    std::weak_ptr<EventDispatcher> focus_;
    std::weak_ptr<EventDispatcher> pressed_;
    std::weak_ptr<EventDispatcher> over_;
    Point mouse_;
    bool buttonDown_ = false;
    bool redraw_ = true;
};

} // namespace vz::platform
