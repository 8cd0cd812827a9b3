#pragma once

#include "platform/color.hpp"
#include "platform/graphics.hpp"

#include <cairo.h>
#include <cstdint>
#include <vector>

namespace vz::platform {

// Replays a recorded drawing into cairo in the current user space. Each fill group (from a fill
// command to the next one or endFill) is filled even-odd, then the strokes drawn inside it are
// stroked on top. Colours pass through the colour transform.
void replayGraphics(cairo_t* cr, const std::vector<GraphicsCommand>& commands,
                    const ColorTransform& transform);

// How far strokes may reach past the drawing's bounds (which hold half of each line's thickness):
// miter joints and square caps stick out further.
double strokeOverhang(const std::vector<GraphicsCommand>& commands);

// A digest of the recorded commands, for telling whether a cached bitmap is still current.
std::uint64_t hashGraphics(const std::vector<GraphicsCommand>& commands);

} // namespace vz::platform
