#pragma once

#include "platform/color.hpp"

#include <cairo.h>
#include <cstdint>

namespace vz::platform {

// Display objects whose drawing is not a Graphics recording (text, images) paint themselves.
class PaintedContent {
public:
    virtual ~PaintedContent() = default;
    // Draws the content in the object's local space, through the colour transform concatenated
    // down the tree.
    virtual void paint(cairo_t* cr, const ColorTransform& transform) const = 0;
    // Changes whenever what paint() draws changes; cached bitmaps compare it.
    virtual std::uint64_t paintRevision() const = 0;
};

} // namespace vz::platform
