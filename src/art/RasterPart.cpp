#include "art/RasterPart.hpp"

#include "platform/display_object.hpp"
#include "platform/render_cairo.hpp"
#include "platform/render_content.hpp"
#include "platform/render_filters.hpp"
#include "platform/render_graphics.hpp"
#include "platform/renderer.hpp"
#include "platform/sprite.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Images larger than this on a side are drawn at a lower resolution.
constexpr double MAX_SIDE = 1024;
// The image is split into this many cells a side to find where it holds ink.
constexpr int CELLS = 8;
// Below this many pixels on the target, painting the whole box costs less than clipping it.
constexpr double CLIPPED_PIXELS = 6000;

struct Raster {
    pf::SurfacePtr image;
    double x = 0, y = 0, scale = 1; // the image's top-left in units, and units per pixel
    int width = 0, height = 0;
    // Runs of cells that hold ink, row by row, in image pixels and grown by the pixel that
    // smoothing reads around each one; empty when the ink fills most of the image.
    std::vector<pf::PixelRect> inked;
    // The image mirrored left to right, made on the first mirrored paint (painting is done on
    // one thread only).
    mutable pf::SurfacePtr flipped;
    // Turning or mirroring it about its origin shows nothing.
    bool round = false;
};

bool cellHasInk(const pf::SurfacePtr& image, int x0, int y0, int x1, int y1) {
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        if (std::any_of(row + x0, row + x1, [](std::uint32_t p) { return p != 0; })) return true;
    }
    return false;
}

// Where a turned image must be painted: a turned box is mostly empty corners, and bursts and
// shards leave much of their own box empty too.
std::vector<pf::PixelRect> inkedRuns(const pf::SurfacePtr& image, int width, int height) {
    const int cw = (width + CELLS - 1) / CELLS, ch = (height + CELLS - 1) / CELLS;
    std::vector<pf::PixelRect> runs;
    long area = 0;
    for (int y = 0; y < height; y += ch) {
        const int y1 = std::min(y + ch, height);
        for (int x = 0; x < width;) {
            int end = x;
            while (end < width && cellHasInk(image, end, y, std::min(end + cw, width), y1))
                end = std::min(end + cw, width);
            if (end == x) {
                x = std::min(x + cw, width);
                continue;
            }
            const pf::PixelRect run{x - 1, y - 1, end - x + 2, y1 - y + 2};
            runs.push_back(run.intersected({0, 0, width, height}));
            area += long(runs.back().w) * runs.back().h;
            x = end;
        }
    }
    if (area > long(width) * height * 3 / 4) runs.clear();
    return runs;
}

// Leaves out the turn or mirror of a pose that scales alike on both axes.
void unturn(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double det = m.xx * m.yy - m.xy * m.yx;
    const double scale = std::sqrt(std::abs(det));
    const double tolerance = 1e-9 * (scale + 1);
    const bool turned = std::abs(m.xx - m.yy) <= tolerance && std::abs(m.xy + m.yx) <= tolerance;
    const bool mirrored = std::abs(m.xx + m.yy) <= tolerance && std::abs(m.xy - m.yx) <= tolerance;
    if (!turned && !mirrored) return;
    cairo_matrix_t plain{scale, 0, 0, scale, m.x0, m.y0};
    cairo_set_matrix(cr, &plain);
}

Raster rasterize(const Drawing& drawing, double resolution) {
    pf::Graphics g;
    drawing(g, Palette{});
    Raster raster;
    auto bounds = g.bounds();
    if (!bounds || bounds->width <= 0 || bounds->height <= 0) return raster;
    const double f = std::min(resolution, MAX_SIDE / std::max(bounds->width, bounds->height));
    raster.width = static_cast<int>(std::ceil(bounds->width * f)) + 2;
    raster.height = static_cast<int>(std::ceil(bounds->height * f)) + 2;
    raster.image = pf::makeImage(raster.width, raster.height);
    pf::CairoPtr<cairo_t> cr(cairo_create(raster.image.get()));
    cairo_translate(cr.get(), 1, 1);
    cairo_scale(cr.get(), f, f);
    cairo_translate(cr.get(), -bounds->x, -bounds->y);
    pf::replayGraphics(cr.get(), g.commands(), pf::ColorTransform{});
    cairo_surface_flush(raster.image.get());
    raster.scale = 1 / f;
    raster.x = bounds->x - raster.scale;
    raster.y = bounds->y - raster.scale;
    raster.inked = inkedRuns(raster.image, raster.width, raster.height);
    return raster;
}

// Paints the shared image unclipped, so that a turned or scaled image is one composite and needs
// no coverage mask of its own.
class RasterImage : public pf::DisplayObject, public pf::PaintedContent {
public:
    explicit RasterImage(std::shared_ptr<const Raster> raster) : raster_(std::move(raster)) {}

    std::optional<pf::Rectangle> contentBounds() const override {
        const Raster& r = *raster_;
        return pf::Rectangle{r.x, r.y, r.width * r.scale, r.height * r.scale};
    }
    void paint(cairo_t* cr, const pf::ColorTransform& transform) const override {
        const Raster& r = *raster_;
        if (r.round) unturn(cr);
        cairo_translate(cr, r.x, r.y);
        cairo_scale(cr, r.scale, r.scale);
        clipToInk(cr);
        // Smoothing a scaled image is fast only while x runs forwards: a mirrored image (a
        // particle flipped at random, one half-turned) is painted from a flipped copy.
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        const bool flip = m.xx < 0 && m.xy == 0 && m.yx == 0;
        if (flip) {
            cairo_translate(cr, r.width, 0);
            cairo_scale(cr, -1, 1);
        }
        pf::SurfacePtr shown = flip ? flipped() : r.image;
        pf::ColorTransform colour = transform;
        colour.alphaMultiplier = 1;
        if (!colour.isIdentity()) {
            // A tint (a robot's silhouette over its smoke) needs its own copy of the pixels.
            pf::SurfacePtr tinted = pf::makeImage(r.width, r.height);
            pf::CairoPtr<cairo_t> copy(cairo_create(tinted.get()));
            cairo_set_source_surface(copy.get(), shown.get(), 0, 0);
            cairo_paint(copy.get());
            pf::applyColorTransform(tinted.get(), transform);
            shown = std::move(tinted);
        }
        cairo_set_source_surface(cr, shown.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint_with_alpha(cr, std::clamp(transform.alphaMultiplier, 0.0, 1.0));
    }
    std::uint64_t paintRevision() const override { return 0; }

private:
    const pf::SurfacePtr& flipped() const {
        const Raster& r = *raster_;
        if (!r.flipped) {
            r.flipped = pf::makeImage(r.width, r.height);
            pf::CairoPtr<cairo_t> copy(cairo_create(r.flipped.get()));
            cairo_translate(copy.get(), r.width, 0);
            cairo_scale(copy.get(), -1, 1);
            cairo_set_source_surface(copy.get(), r.image.get(), 0, 0);
            cairo_paint(copy.get());
            cairo_surface_flush(r.flipped.get());
        }
        return r.flipped;
    }

    // Clips a large paint to whole target pixels around the inked runs, which leaves every
    // painted pixel as it was and skips the ones the image cannot reach.
    void clipToInk(cairo_t* cr) const {
        const Raster& r = *raster_;
        if (r.inked.empty()) return;
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        const double drawn = std::abs(m.xx * m.yy - m.xy * m.yx) * r.width * r.height;
        if (drawn < CLIPPED_PIXELS) return;
        // Boxes that do not overlap keep the clip a plain region of pixels.
        std::unique_ptr<cairo_region_t, void (*)(cairo_region_t*)> region(cairo_region_create(),
                                                                          cairo_region_destroy);
        for (const auto& run : r.inked) {
            double l = 1e300, t = 1e300, right = -1e300, bottom = -1e300;
            for (auto [px, py] : {std::pair{run.x, run.y},
                                  {run.x + run.w, run.y},
                                  {run.x, run.y + run.h},
                                  {run.x + run.w, run.y + run.h}}) {
                double dx = px, dy = py;
                cairo_matrix_transform_point(&m, &dx, &dy);
                l = std::min(l, dx), t = std::min(t, dy);
                right = std::max(right, dx), bottom = std::max(bottom, dy);
            }
            const int x0 = static_cast<int>(std::floor(l)), y0 = static_cast<int>(std::floor(t));
            const cairo_rectangle_int_t box{x0, y0, static_cast<int>(std::ceil(right)) - x0,
                                            static_cast<int>(std::ceil(bottom)) - y0};
            cairo_region_union_rectangle(region.get(), &box);
        }
        cairo_identity_matrix(cr);
        for (int i = 0, n = cairo_region_num_rectangles(region.get()); i < n; ++i) {
            cairo_rectangle_int_t box;
            cairo_region_get_rectangle(region.get(), i, &box);
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        }
        cairo_clip(cr);
        cairo_set_matrix(cr, &m);
    }

    std::shared_ptr<const Raster> raster_;
};

PartDesign rasteredPart(std::string name, Drawing drawing, double resolution, bool round) {
    PartDesign part;
    part.name = std::move(name);
    // Drawn on first use and shared by every instance of the class.
    auto cache = std::make_shared<std::shared_ptr<const Raster>>();
    part.make = [cache, drawing = std::move(drawing), resolution, round]() -> pf::DisplayObjectPtr {
        if (!*cache) {
            Raster raster = rasterize(drawing, resolution);
            raster.round = round;
            *cache = std::make_shared<const Raster>(std::move(raster));
        }
        if (!(*cache)->image) return std::make_shared<pf::Sprite>();
        return std::make_shared<RasterImage>(*cache);
    };
    return part;
}

} // namespace

PartDesign rastered(std::string name, Drawing drawing, double resolution) {
    return rasteredPart(std::move(name), std::move(drawing), resolution, false);
}

PartDesign roundRastered(std::string name, Drawing drawing, double resolution) {
    return rasteredPart(std::move(name), std::move(drawing), resolution, true);
}

} // namespace vz::art
