#pragma once

#include "platform/display_object.hpp"
#include "platform/render_cairo.hpp"
#include "platform/render_content.hpp"

#include <memory>
#include <string_view>

namespace vz::platform {

// A display object showing an image at its natural size (one design unit per pixel), with its
// top-left corner at the origin. The pointer's hits on it go to its parent.
class Bitmap : public DisplayObject, public PaintedContent {
public:
    Bitmap() = default;
    explicit Bitmap(SurfacePtr image) { setImage(std::move(image)); }

    // The image from PNG bytes (a file or an HTTP reply), or none when they are not a PNG.
    static SurfacePtr decodePng(std::string_view bytes);

    const SurfacePtr& image() const { return image_; }
    // An ARGB32 or RGB24 image surface, or none to show nothing.
    void setImage(SurfacePtr image);
    int imageWidth() const;
    int imageHeight() const;

    // Smooth (bilinear) scaling; off draws the nearest pixel.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);

    std::optional<Rectangle> contentBounds() const override;
    void paint(cairo_t* cr, const ColorTransform& transform) const override;
    std::uint64_t paintRevision() const override { return revision_; }

private:
    SurfacePtr image_;
    bool smoothing_ = true;
    std::uint64_t revision_ = 0;
};

} // namespace vz::platform
