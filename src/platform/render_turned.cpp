#include "platform/render_turned.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace vz::platform {

namespace {

// Pixels as vectors of channels, which the compiler keeps in SIMD registers.
using Channels = std::uint16_t __attribute__((vector_size(16))); // two pixels
using Channels4 = std::uint16_t __attribute__((vector_size(8))); // one pixel
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));     // two pixels
using Bytes4 = std::uint8_t __attribute__((vector_size(4)));     // one pixel

Channels widen(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t both = a | static_cast<std::uint64_t>(b) << 32;
    Bytes8 bytes;
    std::memcpy(&bytes, &both, sizeof bytes);
    return __builtin_convertvector(bytes, Channels);
}

Channels4 widen(std::uint32_t a) {
    Bytes4 bytes;
    std::memcpy(&bytes, &a, sizeof bytes);
    return __builtin_convertvector(bytes, Channels4);
}

std::uint32_t narrowed(Channels4 c) {
    const Bytes4 bytes = __builtin_convertvector(c, Bytes4);
    std::uint32_t p;
    std::memcpy(&p, &bytes, sizeof p);
    return p;
}

// Premultiplied `s` over `d`, rounded as cairo rounds.
std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    const std::uint16_t rest = 255 - (s >> 24);
    if (rest == 0) return s;
    Channels4 t = widen(d) * rest + 0x80;
    t = (t + (t >> 8)) >> 8;
    return s + narrowed(t);
}

using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Channels16 = std::uint16_t __attribute__((vector_size(32)));

// The same for four pixels at once, over the four at `d`.
void over4(Pixels4 s, std::uint32_t* d) {
    Pixels4 rest = 255 - (s >> 24);
    rest |= rest << 8;
    rest |= rest << 16;
    Bytes16 below, restBytes;
    std::memcpy(&below, d, sizeof below);
    std::memcpy(&restBytes, &rest, sizeof restBytes);
    Channels16 t = __builtin_convertvector(below, Channels16) *
                       __builtin_convertvector(restBytes, Channels16) +
                   0x80;
    t = (t + (t >> 8)) >> 8;
    const Bytes16 kept = __builtin_convertvector(t, Bytes16);
    Pixels4 out;
    std::memcpy(&out, &kept, sizeof out);
    out += s;
    std::memcpy(d, &out, sizeof out);
}

// Added to (u, v) in 16.16 fixed point, pixel centres at whole values, before dropping the
// fraction, to take the nearest pixel; halfway between two, the first, as cairo takes it.
constexpr std::int64_t NEAREST_OFFSET = 0x8000 - 1;

struct Source {
    const std::uint32_t* data;
    int stride, width, height;
    // Set in the alpha byte of an image without alpha.
    std::uint32_t opaque;

    std::uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return data[static_cast<std::ptrdiff_t>(y) * stride + x] | opaque;
    }
    // Whether the pixel nearest (u, v) is in the image (see NEAREST_OFFSET).
    bool holdsNearest(std::int64_t u, std::int64_t v) const {
        const std::int64_t x = (u + NEAREST_OFFSET) >> 16, y = (v + NEAREST_OFFSET) >> 16;
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    // Smoothed at (u, v) in the same units.
    std::uint32_t smoothed(std::int64_t u, std::int64_t v) const {
        const int x = static_cast<int>(u >> 16), y = static_cast<int>(v >> 16);
        std::uint32_t tl, tr, bl, br;
        if (x >= 0 && y >= 0 && x + 1 < width && y + 1 < height) {
            const std::uint32_t* p = data + static_cast<std::ptrdiff_t>(y) * stride + x;
            tl = p[0] | opaque, tr = p[1] | opaque;
            bl = p[stride] | opaque, br = p[stride + 1] | opaque;
        } else {
            tl = at(x, y), tr = at(x + 1, y), bl = at(x, y + 1), br = at(x + 1, y + 1);
        }
        if ((tl | tr | bl | br) == 0) return 0;
        const auto wx = static_cast<std::uint16_t>((u >> 8) & 0xFF);
        const auto wy = static_cast<std::uint16_t>((v >> 8) & 0xFF);
        const auto ux = static_cast<std::uint16_t>(256 - wx);
        const auto uy = static_cast<std::uint16_t>(256 - wy);
        // Down the two columns at once, then across.
        const Channels down = (widen(tl, tr) * uy + widen(bl, br) * wy) >> 8;
        const Channels4 left = __builtin_shufflevector(down, down, 0, 1, 2, 3);
        const Channels4 right = __builtin_shufflevector(down, down, 4, 5, 6, 7);
        return narrowed((left * ux + right * wx) >> 8);
    }
};

// Narrows [from, to) to the pixels x whose centre maps, by p * (x + 0.5) + q, within (lo, hi),
// a pixel more each way.
void narrow(double p, double q, double lo, double hi, double& from, double& to) {
    if (std::abs(p) < 1e-12) {
        if (q <= lo || q >= hi) to = from;
        return;
    }
    double a = (lo - q) / p - 0.5, b = (hi - q) / p - 0.5;
    if (a > b) std::swap(a, b);
    from = std::max(from, std::floor(a));
    to = std::min(to, std::ceil(b) + 1);
}

// How many rows ahead the pixels a turned image lands on are fetched.
constexpr int ROWS_AHEAD = 2;

std::int64_t fixed(double v) {
    return std::llround(v * 65536);
}

// Composites the row's pixels [x0, x1) from the nearest image pixels at (u, v) + k (du, dv).
// Along a row the pixels the image holds are one run, found from both ends; within it no pixel
// is checked, and four are blended at once.
void compositeNearestRow(const Source& source, std::uint32_t* row, int x0, int x1, std::int64_t u,
                         std::int64_t v, std::int64_t du, std::int64_t dv) {
    while (x0 < x1 && !source.holdsNearest(u, v)) {
        ++x0, u += du, v += dv;
    }
    while (x1 > x0 && !source.holdsNearest(u + (x1 - 1 - x0) * du, v + (x1 - 1 - x0) * dv))
        --x1;
    u += NEAREST_OFFSET, v += NEAREST_OFFSET;
    const auto pixel = [&](std::int64_t pu, std::int64_t pv) {
        return source.data[(pv >> 16) * source.stride + (pu >> 16)] | source.opaque;
    };
    int x = x0;
    for (; x + 4 <= x1; x += 4, u += 4 * du, v += 4 * dv) {
        const Pixels4 s{pixel(u, v), pixel(u + du, v + dv), pixel(u + 2 * du, v + 2 * dv),
                        pixel(u + 3 * du, v + 3 * dv)};
        if ((s[0] | s[1] | s[2] | s[3]) != 0) over4(s, row + x);
    }
    for (; x < x1; ++x, u += du, v += dv) {
        const std::uint32_t s = pixel(u, v);
        if (s != 0) row[x] = over(s, row[x]);
    }
}

} // namespace

bool compositeTurned(cairo_t* cr, cairo_surface_t* image, const Matrix& imageToTarget,
                     const PixelRect& box, bool smooth) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    double offsetX, offsetY;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    const cairo_format_t format = cairo_image_surface_get_format(image);
    if (offsetX != 0 || offsetY != 0 ||
        (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
        return false;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    std::unique_ptr<cairo_rectangle_list_t, void (*)(cairo_rectangle_list_t*)> clip(
        cairo_copy_clip_rectangle_list(cr), cairo_rectangle_list_destroy);
    cairo_restore(cr);
    if (clip->status != CAIRO_STATUS_SUCCESS) return false;
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        for (double v : {r.x, r.y, r.width, r.height})
            if (v != std::floor(v)) return false;
    }

    cairo_surface_flush(target);
    cairo_surface_flush(image);
    const Source source{reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image)),
                        cairo_image_surface_get_stride(image) / 4,
                        cairo_image_surface_get_width(image), cairo_image_surface_get_height(image),
                        format == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0u};
    // A turned row reads the image across its rows, one cache line after another: ask for all
    // of it at once, as it is seldom still in the cache from the frame before.
    const auto* bytes = reinterpret_cast<const char*>(source.data);
    const std::ptrdiff_t imageBytes =
        static_cast<std::ptrdiff_t>(source.stride) * 4 * source.height;
    for (std::ptrdiff_t at = 0; at < imageBytes; at += 64)
        __builtin_prefetch(bytes + at);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    const int stride = cairo_image_surface_get_stride(target) / 4;
    const PixelRect surface{0, 0, cairo_image_surface_get_width(target),
                            cairo_image_surface_get_height(target)};
    const PixelRect bounds = box.intersected(surface);
    // Target pixels to image pixels, centres at whole values.
    const Matrix back = imageToTarget.inverted();
    const double w = source.width, h = source.height;
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& c = clip->rectangles[i];
        const PixelRect area =
            PixelRect{int(c.x), int(c.y), int(c.width), int(c.height)}.intersected(bounds);
        for (int y = area.y; y < area.y + area.h; ++y) {
            const double cy = y + 0.5;
            double from = area.x, to = area.x + area.w;
            narrow(back.a, back.c * cy + back.tx - 0.5, -1, w, from, to);
            narrow(back.b, back.d * cy + back.ty - 0.5, -1, h, from, to);
            if (from >= to) continue;
            const int x0 = static_cast<int>(from), x1 = static_cast<int>(to);
            std::int64_t u = fixed(back.a * (x0 + 0.5) + back.c * cy + back.tx - 0.5);
            std::int64_t v = fixed(back.b * (x0 + 0.5) + back.d * cy + back.ty - 0.5);
            const std::int64_t du = fixed(back.a), dv = fixed(back.b);
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            // The rows below take about the same pixels: ask for them ahead.
            if (y + ROWS_AHEAD < area.y + area.h) {
                for (int x = x0; x < x1; x += 16)
                    __builtin_prefetch(row + ROWS_AHEAD * stride + x, 1);
            }
            if (smooth) {
                for (int x = x0; x < x1; ++x, u += du, v += dv) {
                    const std::uint32_t s = source.smoothed(u, v);
                    if (s != 0) row[x] = over(s, row[x]);
                }
            } else {
                compositeNearestRow(source, row, x0, x1, u, v, du, dv);
            }
        }
    }
    cairo_surface_mark_dirty_rectangle(target, bounds.x, bounds.y, bounds.w, bounds.h);
    return true;
}

} // namespace vz::platform
