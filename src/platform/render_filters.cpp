/*
 * Computes glows and colour transforms directly on the pixels of a cairo image. A glow starts from
 * the image's alpha, kept once as it was and once blurred; the blurred copy gives the glow's
 * strength at a pixel and the untouched one decides how glow and shape are layered. Blurring is
 * separable, rows and then columns, with a running sum that makes the cost independent of the
 * radius. glowReach uses the same radii and pass count as the blur, so the margin it gives follows
 * any change to either.
 */
#include "platform/render_filters.hpp"

#include "platform/render_cairo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vz::platform {

namespace {

constexpr int BLUR_PASSES = 2;

// Half the blur size in pixels, rounded: a blur of 6 at scale 1.5 gives 4.5, so radius 5 and a
// window of 11 pixels. The scale's sign is dropped, as a mirrored object blurs alike.
int radiusOf(double blur, double scale) {
    return std::max(0, static_cast<int>(std::lround(blur * std::abs(scale) / 2)));
}

// Box blurs, each pass a running sum; values beyond the edges read as `outside`.
class BoxBlur {
public:
    BoxBlur(int w, int h, float outside) : w_(w), h_(h), outside_(outside) {}

    void horizontal(std::vector<float>& v, int radius) {
        if (radius <= 0) return;
        // Holds the row with `radius` outside values before it and `radius` + 1 after it. The
        // extra one is read by the last step of the sliding sum, at index w + 2 * radius. Only the
        // middle is overwritten for each row, so the padding is set once.
        line_.assign(static_cast<size_t>(w_ + 2 * radius + 1), outside_);
        float scale = 1.0f / (2 * radius + 1);
        for (int y = 0; y < h_; ++y) {
            float* row = v.data() + static_cast<size_t>(y) * w_;
            std::copy(row, row + w_, line_.begin() + radius);
            float sum = 0;
            for (int i = 0; i < 2 * radius + 1; ++i)
                sum += line_[i];
            for (int x = 0; x < w_; ++x) {
                row[x] = sum * scale;
                // Slides the window one pixel right. Reading from line_ rather than the row
                // matters, since the row is already being overwritten.
                sum += line_[x + 2 * radius + 1] - line_[x];
            }
        }
    }

    void vertical(std::vector<float>& v, int radius) {
        if (radius <= 0) return;
        // Rows leaving the window are subtracted after their place in `v` has been overwritten, so
        // the sums need an untouched copy.
        std::vector<float> in = v;
        // One running sum per column, which lets the image be walked row by row in memory order.
        sum_.assign(static_cast<size_t>(w_), 0);
        float scale = 1.0f / (2 * radius + 1);
        auto addRow = [&](int y, float sign) {
            if (y < 0 || y >= h_) {
                for (auto& s : sum_)
                    s += sign * outside_;
                return;
            }
            const float* row = in.data() + static_cast<size_t>(y) * w_;
            for (int x = 0; x < w_; ++x)
                sum_[x] += sign * row[x];
        };
        for (int y = -radius; y <= radius; ++y)
            addRow(y, 1);
        for (int y = 0; y < h_; ++y) {
            float* out = v.data() + static_cast<size_t>(y) * w_;
            for (int x = 0; x < w_; ++x)
                out[x] = sum_[x] * scale;
            // Moves the window from rows y - radius..y + radius to the one centred on y + 1.
            addRow(y + radius + 1, 1);
            addRow(y - radius, -1);
        }
    }

private:
    int w_, h_;
    float outside_;
    std::vector<float> line_;
    std::vector<float> sum_;
};

void boxBlur(std::vector<float>& values, int w, int h, int rx, int ry, float outside) {
    BoxBlur blur(w, h, outside);
    for (int pass = 0; pass < BLUR_PASSES; ++pass) {
        blur.horizontal(values, rx);
        blur.vertical(values, ry);
    }
}

struct Pixels {
    explicit Pixels(cairo_surface_t* image)
        : data(cairo_image_surface_get_data(image)), width(cairo_image_surface_get_width(image)),
          height(cairo_image_surface_get_height(image)),
          stride(cairo_image_surface_get_stride(image)) {}
    std::uint32_t& at(int x, int y) {
        // The stride is in bytes and may exceed width * 4, so rows are stepped by it and not by
        // the width.
        return *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4);
    }
    unsigned char* data;
    int width, height, stride;
};

// Premultiplied channels in 0..1 as one ARGB32 pixel.
inline std::uint32_t pack(float r, float g, float b, float a) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    };
    std::uint32_t alpha = byte(a);
    // A premultiplied channel may not exceed its alpha; sums and rounding could otherwise push it
    // above.
    auto capped = [&](float v) { return std::min(byte(v), alpha); };
    return alpha << 24 | capped(r) << 16 | capped(g) << 8 | capped(b);
}

} // namespace

int glowReach(const GlowFilter& filter, double scaleX, double scaleY) {
    // Each pass spreads the shape by one radius: radius 5 gives 2 * 5 + 2 = 12 pixels.
    return BLUR_PASSES * std::max(radiusOf(filter.blurX, scaleX), radiusOf(filter.blurY, scaleY)) +
           2;
}

void applyGlow(cairo_surface_t* image, const GlowFilter& filter, double scaleX, double scaleY,
               const ColorTransform& transform) {
    // Pending cairo drawing must land before the pixels are read directly; mark_dirty at the end
    // tells cairo they have changed.
    cairo_surface_flush(image);
    Pixels px(image);
    int w = px.width, h = px.height;
    if (w == 0 || h == 0) return;
    std::vector<float> shape(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            shape[y * w + x] = (px.at(x, y) >> 24) * (1.0f / 255);
    }
    std::vector<float> glow = shape;
    // An inner glow spreads inwards from what is not covered, so the coverage is inverted. Beyond
    // the image counts as uncovered too, hence 1 as the outside value below.
    if (filter.inner) {
        for (auto& v : glow)
            v = 1 - v;
    }
    boxBlur(glow, w, h, radiusOf(filter.blurX, scaleX), radiusOf(filter.blurY, scaleY),
            filter.inner ? 1.0f : 0.0f);

    Rgba rgba = transformColor(filter.color, filter.alpha, transform);
    const float cr = float(rgba.r), cg = float(rgba.g), cb = float(rgba.b), ca = float(rgba.a);
    const float strength = float(filter.strength);
    constexpr float UNIT = 1.0f / 255;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t& p = px.at(x, y);
            float sa = shape[y * w + x];
            float sr = ((p >> 16) & 0xFF) * UNIT, sg = ((p >> 8) & 0xFF) * UNIT,
                  sb = (p & 0xFF) * UNIT;
            // The strength is capped before the glow's own alpha applies: 0.7 blurred at strength
            // 2 gives 1, and with a glow alpha of 0.5 the result is 0.5.
            float g = std::min(1.0f, glow[y * w + x] * strength) * ca;
            if (!filter.inner) {
                // Behind the shape: glow over what the shape leaves uncovered.
                float ga = g * (1 - sa);
                // The source channels are premultiplied, so they add directly. With shape alpha
                // 0.25 and g 0.5, ga is 0.375 and the result's alpha 0.625; a knockout keeps the
                // 0.375 alone.
                p = filter.knockout ? pack(cr * ga, cg * ga, cb * ga, ga)
                                    : pack(sr + cr * ga, sg + cg * ga, sb + cb * ga, sa + ga);
            } else {
                // On the shape, inside its edges.
                float ga = g * sa;
                // The glow replaces a share g of the shape's colour while the alpha stays sa, so
                // the outline keeps its soft edge.
                p = filter.knockout ? pack(cr * ga, cg * ga, cb * ga, ga)
                                    : pack(cr * ga + sr * (1 - g), cg * ga + sg * (1 - g),
                                           cb * ga + sb * (1 - g), sa);
            }
        }
    }
    cairo_surface_mark_dirty(image);
}

void applyColorTransform(cairo_surface_t* image, const ColorTransform& transform) {
    cairo_surface_flush(image);
    Pixels px(image);
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            std::uint32_t& p = px.at(x, y);
            std::uint32_t a = p >> 24;
            // Without a positive alpha offset a clear pixel stays clear whatever its colour
            // becomes.
            if (a == 0 && transform.alphaOffset <= 0) continue;
            // Undoes the premultiplication, as the transform works on straight colour: 64 at alpha
            // 128 becomes 127. A clear pixel has no colour to recover and would divide by zero, so
            // it counts as black.
            auto straight = [&](int shift) {
                return a == 0 ? 0u : std::min(255u, ((p >> shift) & 0xFF) * 255 / a);
            };
            std::uint32_t rgb = straight(16) << 16 | straight(8) << 8 | straight(0);
            Rgba c = transformColor(rgb, a / 255.0, transform);
            p = pack(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        }
    }
    cairo_surface_mark_dirty(image);
}

} // namespace vz::platform
