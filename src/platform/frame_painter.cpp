#include "platform/frame_painter.hpp"

#include <iostream>

namespace vz::platform {

const std::vector<PixelRect>& FramePainter::paint(const DisplayObject& root, int width,
                                                  int height) {
    const PixelRect all{0, 0, width, height};
    if (!image_ || cairo_image_surface_get_width(image_.get()) != width ||
        cairo_image_surface_get_height(image_.get()) != height) {
        image_ = makeImage(width, height);
        whole_ = true;
    }
    const Matrix toTarget = fitDesignArea(width, height);
    FrameDigest now = FrameDigest::of(root, toTarget);
    painted_.clear();
    if (whole_) {
        painted_.push_back(all);
    } else {
        for (PixelRect box : now.changesFrom(last_)) {
            box = PixelRect{box.x - MARGIN, box.y - MARGIN, box.w + 2 * MARGIN, box.h + 2 * MARGIN}
                      .intersected(all);
            if (!box.empty()) painted_.push_back(box);
        }
        painted_ = mergeBoxes(std::move(painted_));
    }
    whole_ = false;
    last_ = std::move(now);
    if (painted_.empty()) return painted_;

    CairoPtr<cairo_t> cr(cairo_create(image_.get()));
    for (const auto& box : painted_)
        cairo_rectangle(cr.get(), box.x, box.y, box.w, box.h);
    cairo_clip(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_paint(cr.get());
    renderTree(cr.get(), root, toTarget);
    cairo_surface_flush(image_.get());
    // A drawing that fails leaves the context, and maybe the image, ignoring all drawing after
    // it: the next frame starts on a new image, drawn whole, rather than show this one stale.
    const cairo_status_t status = cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS
                                      ? cairo_status(cr.get())
                                      : cairo_surface_status(image_.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        if (!failureReported_) {
            std::cerr << "vocabrazor: a frame could not be drawn ("
                      << cairo_status_to_string(status) << "); it is drawn again whole.\n";
            failureReported_ = true;
        }
        image_.reset();
        painted_.clear();
    }
    return painted_;
}

} // namespace vz::platform
