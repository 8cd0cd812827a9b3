/*
 * Turns off mouse input for the pointer clip and its direct parts, from a script on frame 1.
 */
#include "ui/reticleCursor.hpp"

namespace vz {

namespace pf = vz::platform;

reticleCursor::reticleCursor(Key key) : CursorClass(key, "reticleCursor") {
    addFrameScript(1, [this] { makeDeaf(); });
}

void reticleCursor::makeDeaf() {
    setMouseEnabled(false);
    setMouseChildren(false);
    for (const auto& part : children())
        part->setMouseEnabled(false);
}

} // namespace vz
