#pragma once

#include "platform/render_cairo.hpp"
#include "platform/renderer.hpp"

#include <vector>

namespace vz::platform {

class DisplayObject;

// Keeps the last frame of a display tree in an image and, on each paint, draws again only the
// boxes where the tree drew something else than the frame before (black bars and all, the
// design area scaled and centred as renderTree does). The pixels are those of a full repaint.
class FramePainter {
public:
    // Brings the image up to date for a target of the given size; answers the boxes painted
    // again: none for an unchanged frame, the whole image the first time, after a resize and
    // after invalidate().
    const std::vector<PixelRect>& paint(const DisplayObject& root, int width, int height);
    // The next paint draws everything.
    void invalidate() { whole_ = true; }

    cairo_surface_t* image() const { return image_.get(); }
    const std::vector<PixelRect>& painted() const { return painted_; }

    // Pixels added around each box of change, for edges that antialiasing softens.
    static constexpr int MARGIN = 2;

private:
    SurfacePtr image_;
    FrameDigest last_;
    std::vector<PixelRect> painted_;
    bool whole_ = true;
    bool failureReported_ = false;
};

} // namespace vz::platform
