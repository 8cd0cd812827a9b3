/*
 * Ends a clip at its last frame and detaches objects without destroying them in the middle of
 * their own callback.
 */
#include "effects/OneShotClip.hpp"

#include "platform/runtime.hpp"

namespace vz {

namespace pf = vz::platform;

OneShotClip::OneShotClip(const std::string& className, int lastFrame) : TimelineClip(className) {
    addFrameScript(lastFrame, [this] {
        stop();
        leaveParent(*this);
    });
}

void leaveParent(pf::DisplayObject& object) {
    auto parent = object.parentPtr();
    if (!parent) return;
    // Taken before removeChild, which may drop the last owning reference.
    auto held = object.shared_from_this();
    parent->removeChild(&object);
    pf::runtime().defer([held] {});
}

} // namespace vz
