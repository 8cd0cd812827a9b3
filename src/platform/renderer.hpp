#pragma once

#include "platform/geometry.hpp"

#include <cairo.h>
#include <string>

namespace vz::platform {

class DisplayObject;
class Stage;

// Draws a display tree with cairo. `designToTarget` maps design units to the target's pixels (the
// window's uniform scale and centring, or identity for a 640 x 960 snapshot).
void renderTree(cairo_t* cr, const DisplayObject& root, const Matrix& designToTarget);

// Renders the stage into an image of the given size, the design area scaled uniformly and centred.
// Writes a PNG; false when the file cannot be written.
bool snapshot(const Stage& stage, const std::string& pngPath, int width = 640, int height = 960);

// The uniform scale and centring of the design area in a target of the given pixel size.
Matrix fitDesignArea(int targetWidth, int targetHeight);

} // namespace vz::platform
