/*
 * Implements the display tree: poses, bounds, hit tests, masks and the moving of children between
 * containers. Poses and colours are combined by climbing parent_, while bounds and hits are found
 * by descending through children_, so attach and removeChild must keep those two links in step.
 * Visible changes end in requestRedraw, which climbs to find out whether the object can be seen.
 * Stage events run handlers that may change the tree, so the code around them holds shared
 * pointers and looks things up again.
 */
#include "platform/display_object.hpp"

#include "platform/render_content.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vz::platform {

// Brings the angle into the range above -180 up to and including 180: 270 becomes -90, and -180
// becomes 180. Since update compares the result, going from 10 to 370 degrees asks for no redraw.
void DisplayObject::setRotation(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    update(rotation_, r);
}

void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    // Asked while the object still shows, so that hiding it counts.
    if (!v) requestRedraw();
    visible_ = v;
    if (v) requestRedraw();
}

void DisplayObject::requestRedraw() const {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return;
    Stage& stage = rt->stage();
    // One pending request is enough, which spares the climb when many properties change in a
    // frame.
    if (stage.redrawRequested()) return;
    for (const DisplayObject* node = this; node; node = node->parent()) {
        // Tested before visibility, so a change in a mask, or below one, counts even when the mask
        // is hidden or off the stage. Otherwise a hidden ancestor, or a root that is not the
        // stage, ends the climb without a request.
        if (node == &stage || node->isMask()) {
            stage.requestRedraw();
            return;
        }
        if (!node->visible()) return;
    }
}

DisplayObject::~DisplayObject() {
    // The mask may outlive this object, and a count left too high would keep it undrawn and
    // unhittable.
    if (mask_) --mask_->maskOf_;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    // The old mask's count drops before the pointer is replaced; setting the same mask again
    // leaves its count as it was.
    if (mask_) --mask_->maskOf_;
    mask_ = std::move(mask);
    if (mask_) ++mask_->maskOf_;
    requestRedraw();
}

DisplayObjectContainer* DisplayObject::parent() const {
    return parent_;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentPtr() const {
    if (!parent_) return nullptr;
    // Locking gives none when no shared_ptr owns the parent, whereas parent() still answers the
    // raw pointer.
    return std::static_pointer_cast<DisplayObjectContainer>(parent_->weak_from_this().lock());
}

Stage* DisplayObject::stage() const {
    const DisplayObject* node = this;
    while (auto* up = node->parent())
        node = up;
    // Only the topmost node can count as the stage, so a detached subtree gives null.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(node));
}

EventDispatcher* DisplayObject::eventParent() const {
    return parent();
}

// Each ancestor multiplies from the left, so the child's own pose applies first. A child at x 10
// in a root at x 5 with scale 2 has its origin at 5 + 2 * 10 = 25.
Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (auto* p = parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform t = colorTransform_;
    for (auto* p = parent(); p; p = p->parent())
        t = p->colorTransform().concat(t);
    return t;
}

std::optional<Rectangle> DisplayObject::subtreeBounds(const Matrix& toSpace) const {
    auto content = contentBounds();
    if (!content) return std::nullopt;
    return toSpace.apply(*content);
}

Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toSpace = concatenatedMatrix();
    // Goes from local space up to the root, then down into the other object's local space.
    if (space) toSpace = space->concatenatedMatrix().inverted() * toSpace;
    auto b = subtreeBounds(toSpace);
    if (!b) {
        // An empty subtree still has a place: a rectangle of zero size at its origin.
        Point origin = toSpace.apply(Point{0, 0});
        return {origin.x, origin.y, 0, 0};
    }
    return *b;
}

double DisplayObject::width() const {
    auto b = subtreeBounds(localMatrix());
    return b ? b->width : 0;
}

double DisplayObject::height() const {
    auto b = subtreeBounds(localMatrix());
    return b ? b->height : 0;
}

void DisplayObject::setWidth(double w) {
    // Measured without this object's own pose, so the old scale plays no part: content 50 wide set
    // to 100 gives a scale of 2, or -2 if it was mirrored. Empty or zero-width content has nothing
    // to divide by and keeps its scale.
    auto b = subtreeBounds(Matrix{});
    if (!b || b->width <= 0) return;
    scaleX_ = std::copysign(w / b->width, scaleX_);
}

void DisplayObject::setHeight(double h) {
    auto b = subtreeBounds(Matrix{});
    if (!b || b->height <= 0) return;
    scaleY_ = std::copysign(h / b->height, scaleY_);
}

Point DisplayObject::localToGlobal(Point p) const {
    return concatenatedMatrix().apply(p);
}

Point DisplayObject::globalToLocal(Point p) const {
    return concatenatedMatrix().inverted().apply(p);
}

const PaintedContent* DisplayObject::paintedContent() const {
    // The flag is separate because null is a valid answer too. The first call must not come from a
    // base constructor, where the cast cannot yet see the final type and the wrong answer would be
    // kept.
    if (!paintedKnown_) {
        painted_ = dynamic_cast<const PaintedContent*>(this);
        paintedKnown_ = true;
    }
    return painted_;
}

bool DisplayObject::hitContent(double localX, double localY) const {
    auto b = contentBounds();
    return b && b->contains(localX, localY);
}

bool DisplayObject::shapeHit(Point parentPoint) const {
    Point local = localMatrix().inverted().apply(parentPoint);
    return hitContent(local.x, local.y);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(x, y);
    auto* p = parent();
    // shapeHit undoes this object's own pose itself, so the point is taken only as far as the
    // parent's space. Without a parent, that is the root space already.
    Point inParent = p ? p->globalToLocal({x, y}) : Point{x, y};
    return shapeHit(inParent);
}

bool DisplayObject::flag(const std::string& key) const {
    auto found = flags_.find(key);
    return found != flags_.end() && found->second;
}

void DisplayObject::setFlag(const std::string& key, bool value) {
    flags_[key] = value;
}

const std::string& DisplayObject::property(const std::string& key) const {
    // Static, so that the reference answered for an unset key stays valid.
    static const std::string none;
    auto found = properties_.find(key);
    return found == properties_.end() ? none : found->second;
}

void DisplayObject::setProperty(const std::string& key, std::string value) {
    properties_[key] = std::move(value);
}

// Lists the whole subtree before any handler runs, parents ahead of their children and siblings in
// child order. Objects that a handler adds to the subtree are therefore not visited by this walk.
void broadcastStageEvent(DisplayObject& root, const std::string& type) {
    std::vector<DisplayObject*> pending{&root};
    std::vector<DisplayObject*> order;
    while (!pending.empty()) {
        DisplayObject* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(node)) {
            const auto& kids = c->children();
            // Pushed in reverse, so that the first child is popped first.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                pending.push_back(it->get());
        }
    }
    // Held so that a handler dropping part of the subtree leaves the rest of the walk valid.
    std::vector<std::shared_ptr<EventDispatcher>> held;
    for (auto* node : order)
        held.push_back(node->weak_from_this().lock());
    for (auto* node : order) {
        // Asked again for each node, since an earlier handler may have taken it off the stage.
        if (!node->onStage()) continue;
        Event e(type);
        node->dispatchEvent(e);
    }
}

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive the container and would be left with a dangling parent.
    for (auto& c : children_)
        c->parent_ = nullptr;
}

DisplayObject& DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    if (!child) throw std::invalid_argument("addChild: no child");
    int index = numChildren();
    // The index counts places once the child has been taken out: re-adding one of three children
    // gives 2, the end of the two that remain.
    if (child->parent() == this) --index;
    return addChildAt(std::move(child), index);
}

DisplayObject& DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) throw std::invalid_argument("addChildAt: no child");
    // A cycle would make every climb through parent() endless. Only a container can hold this one,
    // hence the cast first.
    if (child.get() == this ||
        (dynamic_cast<DisplayObjectContainer*>(child.get()) &&
         static_cast<DisplayObjectContainer*>(child.get())->contains(this))) {
        throw std::invalid_argument("addChild: an object cannot contain itself");
    }
    DisplayObject& ref = *child;
    if (child->parent() == this) {
        // A move within this container: no stage events.
        auto at = std::find(children_.begin(), children_.end(), child);
        children_.erase(at);
        index = std::clamp(index, 0, numChildren());
        children_.insert(children_.begin() + index, std::move(child));
        requestRedraw();
        return ref;
    }
    if (auto* old = child->parent()) {
        // Keeps the old container alive through removeChild, whose handlers might drop the last
        // other reference to it.
        auto keep = old->weak_from_this().lock();
        old->removeChild(child.get());
    }
    attach(std::move(child), index);
    return ref;
}

// Links the child both ways before sending the event, so that handlers find it in place. The
// caller must have detached it from any former parent.
void DisplayObjectContainer::attach(DisplayObjectPtr child, int index) {
    index = std::clamp(index, 0, numChildren());
    child->parent_ = this;
    // The child is moved into the list, where a handler may remove it; this reference keeps it for
    // the broadcast.
    DisplayObjectPtr held = child;
    children_.insert(children_.begin() + index, std::move(child));
    requestRedraw();
    if (onStage()) broadcastStageEvent(*held, Event::ADDED_TO_STAGE);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    auto at = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (at == children_.end()) return nullptr;
    DisplayObjectPtr held = *at;
    if (onStage()) {
        // Sent while the child is still attached, because broadcastStageEvent skips nodes that are
        // off the stage. Handlers may change children_ and so invalidate the iterator, which is
        // why it is searched for again.
        broadcastStageEvent(*held, Event::REMOVED_FROM_STAGE);
        // A handler may have moved or removed it already.
        at = std::find(children_.begin(), children_.end(), held);
        if (at == children_.end()) return held;
    }
    requestRedraw();
    children_.erase(at);
    held->parent_ = nullptr;
    return held;
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: bad index");
    return removeChild(children_[index].get());
}

void DisplayObjectContainer::removeChildren() {
    // Each child goes through removeChild and gets its stage events. The list is read afresh on
    // each pass, as handlers may alter it.
    while (!children_.empty())
        removeChild(children_.back().get());
}

const DisplayObjectPtr& DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("getChildAt: bad index");
    return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        // With duplicate names, the lowest child in the order wins.
        if (c->name() == name) return c;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == child) return i;
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (from < 0) throw std::invalid_argument("setChildIndex: not a child");
    DisplayObjectPtr held = children_[from];
    children_.erase(children_.begin() + from);
    // The index refers to the list without the child: moving A to 1 in A, B, C gives B, A, C.
    // Larger values end at the top.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, std::move(held));
    requestRedraw();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw std::invalid_argument("swapChildren: not a child");
    std::swap(children_[ia], children_[ib]);
    requestRedraw();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Climbs from the object, so the cost is its depth and not the size of this subtree; null
    // gives false.
    for (const DisplayObject* node = object; node; node = node->parent()) {
        if (node == this) return true;
    }
    return false;
}

std::optional<Rectangle> DisplayObjectContainer::subtreeBounds(const Matrix& toSpace) const {
    std::optional<Rectangle> result = DisplayObject::subtreeBounds(toSpace);
    for (const auto& c : children_) {
        // Hidden children and masks count towards the bounds too. Those with nothing drawn are
        // skipped, so their origins do not stretch the result.
        auto b = c->subtreeBounds(toSpace * c->localMatrix());
        if (!b) continue;
        result = result ? result->united(*b) : *b;
    }
    return result;
}

bool DisplayObjectContainer::shapeHit(Point parentPoint) const {
    Point local = localMatrix().inverted().apply(parentPoint);
    // The point in this container's space is the parent space that each child expects. Order does
    // not matter here, since the answer is only yes or no.
    for (const auto& c : children_) {
        if (c->visible() && !c->isMask() && c->shapeHit(local)) return true;
    }
    return hitContent(local.x, local.y);
}

DisplayObject* DisplayObjectContainer::interactiveTargetAt(Point global) {
    Point local = concatenatedMatrix().inverted().apply(global);
    return findTarget(local, global);
}

DisplayObject* DisplayObjectContainer::findTarget(Point local, Point global) {
    bool selfTargetable = isInteractive() && mouseEnabled();
    // Later children are drawn on top, so the search starts from the last.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* c = it->get();
        if (!c->visible() || c->isMask()) continue;
        // Tested in root space, because the mask may sit elsewhere in the tree.
        if (c->mask() && !c->mask()->hitTestPoint(global.x, global.y, true)) continue;
        Point childLocal = c->localMatrix().inverted().apply(local);
        if (auto* cc = dynamic_cast<DisplayObjectContainer*>(c)) {
            // With mouseChildren off, the child is one target for its whole shape. shapeHit takes
            // the point in this container's space, unlike findTarget below, which takes it in the
            // child's own.
            if (!cc->mouseChildren()) {
                if (cc->mouseEnabled() && cc->isInteractive() && cc->shapeHit(local)) return cc;
                continue;
            }
            if (auto* found = cc->findTarget(childLocal, global)) return found;
            // A container without a target does not block the siblings beneath it.
            continue;
        }
        if (!c->hitContent(childLocal.x, childLocal.y)) continue;
        if (c->isInteractive() && c->mouseEnabled()) return c;
        // A shape, or a leaf with its mouse disabled, hands its hit to this container. If this one
        // cannot be targeted either, the search goes on to lower siblings.
        if (selfTargetable) return this;
    }
    // The container's own content lies beneath its children, so it is tried last.
    if (selfTargetable && hitContent(local.x, local.y)) return this;
    return nullptr;
}

} // namespace vz::platform
