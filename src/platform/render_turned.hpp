#pragma once

#include "platform/geometry.hpp"
#include "platform/renderer.hpp"

#include <cairo.h>

namespace vz::platform {

// Composites an image (ARGB32 or RGB24), placed by `imageToTarget` from its pixels to the pixels
// of the surface `cr` draws on, over that surface, smoothed (as cairo's bilinear filter) or from
// the nearest pixel, within `box` (in the same pixels) and the clip of `cr`. Each row is
// composited only where the turned image can reach, which costs a fraction of cairo's general
// path for a turned image.
// False, with nothing drawn, where it cannot: the surface is no plain ARGB32 image or the clip is
// not a set of whole-pixel boxes; the caller paints through cairo then.
bool compositeTurned(cairo_t* cr, cairo_surface_t* image, const Matrix& imageToTarget,
                     const PixelRect& box, bool smooth);

} // namespace vz::platform
