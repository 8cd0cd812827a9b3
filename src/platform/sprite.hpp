#pragma once

#include "platform/display_object.hpp"
#include "platform/graphics.hpp"

namespace vz::platform {

// A container with its own drawing, below its children.
class Sprite : public DisplayObjectContainer {
public:
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    const Graphics* drawing() const override { return &graphics_; }

    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }

    std::optional<Rectangle> contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(double x, double y) const override { return graphics_.hitTest(x, y); }

private:
    Graphics graphics_;
    bool buttonMode_ = false;
};

// A drawing only; the pointer's hits on it go to its parent.
class Shape : public DisplayObject {
public:
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    const Graphics* drawing() const override { return &graphics_; }

    std::optional<Rectangle> contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(double x, double y) const override { return graphics_.hitTest(x, y); }

private:
    Graphics graphics_;
};

} // namespace vz::platform
