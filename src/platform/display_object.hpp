#pragma once

#include "platform/color.hpp"
#include "platform/event_dispatcher.hpp"
#include "platform/geometry.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz::platform {

class DisplayObjectContainer;
class Graphics;
class MovieClip;
class PaintedContent;
class Stage;

// A node of the display tree. Parents own their children through shared_ptr; the link up is
// weak. Coordinates are design units; rotation is in degrees; a negative scale mirrors.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool mouseEnabled() const { return mouseEnabled_; }
    void setX(double v) { update(x_, v); }
    void setY(double v) { update(y_, v); }
    void setPosition(double x, double y) { update(x_, x), update(y_, y); }
    void setScaleX(double v) { update(scaleX_, v); }
    void setScaleY(double v) { update(scaleY_, v); }
    void setScale(double v) { update(scaleX_, v), update(scaleY_, v); }
    void setRotation(double degrees);
    void setAlpha(double v) { update(alpha_, v); }
    void setVisible(bool v);
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    // Bounds in the parent's space; setting them rescales (a text field resizes its box instead).
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& t) {
        colorTransform_ = t;
        requestRedraw();
    }
    const std::vector<GlowFilter>& filters() const { return filters_; }
    void setFilters(std::vector<GlowFilter> filters) {
        filters_ = std::move(filters);
        requestRedraw();
    }
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    // The mask clips this object's drawing and hits; it is neither drawn nor hit itself.
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return maskOf_ > 0; }
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

    DisplayObjectContainer* parent() const;
    // The parent held, or none (also while the parent is still being constructed).
    std::shared_ptr<DisplayObjectContainer> parentPtr() const;
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }
    EventDispatcher* eventParent() const override;

    // This object's own pose, and the pose from here up to the root.
    Matrix localMatrix() const { return Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_); }
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;

    // Bounds of this object and its descendants in the space of `space` (nullptr: the root's).
    Rectangle getBounds(const DisplayObject* space) const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    // Whether the point (root space) is over this object: its bounds, or its drawn shape.
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;

    // Dynamic flags some clips read; unset reads as false or "".
    bool flag(const std::string& key) const;
    void setFlag(const std::string& key, bool value);
    const std::string& property(const std::string& key) const;
    void setProperty(const std::string& key, std::string value);

    // Objects the pointer can target (sprites, clips, text); shapes hand hits to their parent.
    virtual bool isInteractive() const { return false; }
    // Whether a press on it takes the keyboard focus (input text fields).
    virtual bool acceptsFocus() const { return false; }
    // Drawn content in local space, children excluded.
    virtual std::optional<Rectangle> contentBounds() const { return std::nullopt; }
    // What the renderer draws of the object and below it, and which clips the runtime moves on.
    // It asks of every object in every frame, so it asks without a cast each time.
    virtual const Graphics* drawing() const { return nullptr; }
    const PaintedContent* paintedContent() const;
    virtual const DisplayObjectContainer* container() const { return nullptr; }
    virtual MovieClip* clip() { return nullptr; }
    virtual bool hitContent(double localX, double localY) const;

    template <class T> std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

protected:
    friend class DisplayObjectContainer;
    // What this object shows has changed: the window draws a new frame when the object is drawn
    // at all (on the stage and shown, or a mask).
    void requestRedraw() const;
    template <class T> void update(T& field, T value) {
        if (field == value) return;
        field = value;
        requestRedraw();
    }
    // Bounds of this subtree after `toSpace`; none when nothing is drawn.
    virtual std::optional<Rectangle> subtreeBounds(const Matrix& toSpace) const;
    // The topmost hit in this subtree, or none; the point is in the parent's space.
    virtual bool shapeHit(Point parentPoint) const;

private:
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool cacheAsBitmap_ = false;
    // The object as painted content, looked up once: its type does not change.
    mutable bool paintedKnown_ = false;
    mutable const PaintedContent* painted_ = nullptr;
    ColorTransform colorTransform_;
    std::vector<GlowFilter> filters_;
    std::shared_ptr<DisplayObject> mask_;
    int maskOf_ = 0; // how many objects this one masks
    // Not owning: a container clears it when the child leaves or the container goes. A plain
    // pointer, so that a container may add children inside its own constructor.
    DisplayObjectContainer* parent_ = nullptr;
    std::map<std::string, bool> flags_;
    std::map<std::string, std::string> properties_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    const DisplayObjectContainer* container() const override { return this; }

    // Adding a child that has a parent moves it; re-adding moves it to the top.
    DisplayObject& addChild(DisplayObjectPtr child);
    DisplayObject& addChildAt(DisplayObjectPtr child, int index);
    // Answers the removed child, or none when it was not a child.
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();

    int numChildren() const { return static_cast<int>(children_.size()); }
    const DisplayObjectPtr& getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    // The child by name cast to T, or none.
    template <class T> std::shared_ptr<T> child(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    // Whether `object` is this container or one of its descendants.
    bool contains(const DisplayObject* object) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    bool isInteractive() const override { return true; }
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    // The topmost object that the pointer would target at the point (root space), or none.
    DisplayObject* interactiveTargetAt(Point global);

protected:
    std::optional<Rectangle> subtreeBounds(const Matrix& toSpace) const override;
    bool shapeHit(Point parentPoint) const override;

private:
    void attach(DisplayObjectPtr child, int index);
    // Finds the target among this container's subtree; `local` is in this container's space.
    DisplayObject* findTarget(Point local, Point global);

    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

// Sends addedToStage / removedFromStage to an object and each of its descendants still on the
// stage (a handler may take the object off again).
void broadcastStageEvent(DisplayObject& root, const std::string& type);

} // namespace vz::platform
