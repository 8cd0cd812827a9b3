#pragma once

#include "platform/color.hpp"
#include "platform/geometry.hpp"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <memory>

namespace vz::platform {

struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
template <class T> using CairoPtr = std::unique_ptr<T, CairoDeleter>;

// Images are shared between the bitmap cache and the frame being drawn.
using SurfacePtr = std::shared_ptr<cairo_surface_t>;
inline SurfacePtr shareSurface(cairo_surface_t* s) {
    return SurfacePtr(s, cairo_surface_destroy);
}
inline SurfacePtr makeImage(int width, int height) {
    return shareSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// Whether a placement can be drawn at all. One that squashes its subtree to nothing, or nearly
// (below 1/1024 of a pixel per unit in some direction), covers nothing that shows. Cairo fails
// to composite such a placement once pixman's 16.16 fixed point cannot invert it, which happens
// short of 1/32767 with an image's own scale on top, and an image surface that a composite fails
// on stays in error and draws nothing more, ever.
inline bool drawablePlacement(const Matrix& m) {
    constexpr double SQUASH_LIMIT = 1024;
    const double det = m.a * m.d - m.b * m.c;
    const double largest = std::max({std::abs(m.a), std::abs(m.b), std::abs(m.c), std::abs(m.d)});
    return std::isfinite(det) && std::isfinite(m.tx) && std::isfinite(m.ty) &&
           largest < SQUASH_LIMIT * std::abs(det);
}

inline cairo_matrix_t toCairo(const Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// A colour in 0..1 with straight alpha.
struct Rgba {
    double r, g, b, a;
};

// A 24-bit colour and an alpha in 0..1, passed through a colour transform.
inline Rgba transformColor(std::uint32_t rgb, double alpha, const ColorTransform& t) {
    auto channel = [](double v, double multiplier, double offset) {
        return std::clamp(v * multiplier + offset, 0.0, 255.0) / 255.0;
    };
    return {channel((rgb >> 16) & 0xFF, t.redMultiplier, t.redOffset),
            channel((rgb >> 8) & 0xFF, t.greenMultiplier, t.greenOffset),
            channel(rgb & 0xFF, t.blueMultiplier, t.blueOffset),
            channel(std::clamp(alpha, 0.0, 1.0) * 255, t.alphaMultiplier, t.alphaOffset)};
}

inline void setSource(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

} // namespace vz::platform
