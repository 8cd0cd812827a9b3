#pragma once

#include "platform/geometry.hpp"
#include "platform/renderer.hpp"

#include <vector>

namespace vz::platform {

class DisplayObject;

// The topmost object of a tree whose own drawing fills the whole target with an opaque flat
// colour (a full-screen backdrop at full opacity), with the objects above it: root first, the
// cover last. Nothing drawn before the cover can show, so a frame may start at it. Empty when no
// drawing covers the target. Objects inside masked, filtered or cached subtrees never count, as
// their image is composited apart.
std::vector<const DisplayObject*> coverPath(const DisplayObject& root, const Matrix& designToTarget,
                                            const PixelRect& target);

} // namespace vz::platform
