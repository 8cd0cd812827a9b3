#pragma once

#include "platform/color.hpp"

#include <cairo.h>

namespace vz::platform {

// How far (in pixels) a glow reaches beyond the shape it surrounds, for the given scale of
// design units to pixels.
int glowReach(const GlowFilter& filter, double scaleX, double scaleY);

// Applies a glow to an ARGB32 image in place: the image's alpha, blurred with a box blur run
// twice, scaled by the strength and coloured; outside the shape (outer) or inside it (inner).
// Blur sizes are in design units; the glow's colour passes through the colour transform.
void applyGlow(cairo_surface_t* image, const GlowFilter& filter, double scaleX, double scaleY,
               const ColorTransform& transform);

// Passes every pixel of an ARGB32 image through a colour transform, in place.
void applyColorTransform(cairo_surface_t* image, const ColorTransform& transform);

} // namespace vz::platform
