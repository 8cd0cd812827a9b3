/*
 * Turns PNG bytes into a cairo image surface and paints the surface it holds, with its top-left
 * corner at the origin. Each setter raises revision_ and asks for a redraw, so a changed
 * paintRevision() tells of a new image or smoothing. With no image, the sizes are 0, the bounds
 * are none and paint draws nothing.
 */
#include "platform/bitmap.hpp"

#include "platform/render_filters.hpp"

#include <cstring>

namespace vz::platform {

namespace {

struct PngReader {
    std::string_view bytes;
    size_t pos = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // pos never passes the end, so this unsigned subtraction cannot wrap.
    if (reader->bytes.size() - reader->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->pos, length);
    reader->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

bool isImage(cairo_surface_t* s) {
    return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE;
}

} // namespace

SurfacePtr Bitmap::decodePng(std::string_view bytes) {
    PngReader reader{bytes};
    SurfacePtr image = shareSurface(cairo_image_surface_create_from_png_stream(readPng, &reader));
    // cairo reports a failed decode through an error surface rather than null, so the status has
    // to be checked.
    return isImage(image.get()) ? image : nullptr;
}

void Bitmap::setImage(SurfacePtr image) {
    image_ = isImage(image.get()) ? std::move(image) : nullptr;
    ++revision_;
    requestRedraw();
}

int Bitmap::imageWidth() const {
    return image_ ? cairo_image_surface_get_width(image_.get()) : 0;
}

int Bitmap::imageHeight() const {
    return image_ ? cairo_image_surface_get_height(image_.get()) : 0;
}

void Bitmap::setSmoothing(bool v) {
    smoothing_ = v;
    ++revision_;
    requestRedraw();
}

std::optional<Rectangle> Bitmap::contentBounds() const {
    if (!image_) return std::nullopt;
    return Rectangle{0, 0, double(imageWidth()), double(imageHeight())};
}

void Bitmap::paint(cairo_t* cr, const ColorTransform& transform) const {
    if (!image_) return;
    SurfacePtr shown = image_;
    double alpha = 1;
    // With alpha set aside, an identity rest means that only opacity changes: an alphaMultiplier
    // of 0.5 alone needs no copy and is painted at 0.5. Otherwise applyColorTransform gets the
    // whole transform, alpha included, and alpha stays 1 so that it is not applied twice.
    ColorTransform rest = transform;
    rest.alphaMultiplier = 1;
    if (rest.isIdentity()) {
        alpha = std::clamp(transform.alphaMultiplier, 0.0, 1.0);
    } else {
        // A real colour change needs its own copy of the pixels.
        shown = makeImage(imageWidth(), imageHeight());
        CairoPtr<cairo_t> copy(cairo_create(shown.get()));
        cairo_set_source_surface(copy.get(), image_.get(), 0, 0);
        cairo_paint(copy.get());
        applyColorTransform(shown.get(), transform);
    }
    cairo_set_source_surface(cr, shown.get(), 0, 0);
    // The filter belongs to the source pattern, so it must be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             smoothing_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, imageWidth(), imageHeight());
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
}

} // namespace vz::platform
