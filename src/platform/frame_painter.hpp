#pragma once

#include "platform/render_cairo.hpp"
#include "platform/renderer.hpp"

#include <vector>

namespace vz::platform {

class DisplayObject;

// Keeps the last frame of a display tree in an image and, on each paint, draws again only the
// boxes where the tree drew something else than the frame before (black bars and all, the
// design area scaled and centred as renderTree does). The pixels are those of a full repaint.
// The pieces at the bottom of the frame that hold still (a backdrop of several layers) are kept
// composited in one image, copied in where a box is painted again.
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

    // Frames the bottom pieces hold still before they are kept composited as one backdrop.
    static constexpr int BACKDROP_AFTER_FRAMES = 10;
    // Fewer still pieces than this are drawn as they are: a backdrop would save nothing.
    static constexpr std::size_t BACKDROP_MIN_PIECES = 2;

private:
    void keepBackdrop(const FrameDigest& now, const Matrix& toTarget, const DisplayObject& root);

    SurfacePtr image_;
    FrameDigest last_;
    // The frame's bottom pieces that held still, drawn together over black, and which they are.
    SurfacePtr backdrop_;
    std::vector<FrameDigest::Piece> backdropPieces_;
    PieceSelection backdropSelection_;
    // How many frames running the bottom pieces held still, and how many of them did.
    int stillFrames_ = 0;
    std::size_t stillPieces_ = 0;
    std::vector<PixelRect> painted_;
    bool whole_ = true;
    bool failureReported_ = false;
};

} // namespace vz::platform
