#include "art/RasterPart.hpp"

#include "platform/display_object.hpp"
#include "platform/render_cairo.hpp"
#include "platform/render_content.hpp"
#include "platform/render_filters.hpp"
#include "platform/render_graphics.hpp"
#include "platform/sprite.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Images larger than this on a side are drawn at a lower resolution.
constexpr double MAX_SIDE = 1024;

struct Raster {
    pf::SurfacePtr image;
    double x = 0, y = 0, scale = 1; // the image's top-left in units, and units per pixel
    int width = 0, height = 0;
};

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
        pf::SurfacePtr shown = r.image;
        pf::ColorTransform colour = transform;
        colour.alphaMultiplier = 1;
        if (!colour.isIdentity()) {
            // A tint (a robot's silhouette over its smoke) needs its own copy of the pixels.
            shown = pf::makeImage(r.width, r.height);
            pf::CairoPtr<cairo_t> copy(cairo_create(shown.get()));
            cairo_set_source_surface(copy.get(), r.image.get(), 0, 0);
            cairo_paint(copy.get());
            pf::applyColorTransform(shown.get(), transform);
        }
        cairo_translate(cr, r.x, r.y);
        cairo_scale(cr, r.scale, r.scale);
        cairo_set_source_surface(cr, shown.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint_with_alpha(cr, std::clamp(transform.alphaMultiplier, 0.0, 1.0));
    }
    std::uint64_t paintRevision() const override { return 0; }

private:
    std::shared_ptr<const Raster> raster_;
};

} // namespace

PartDesign rastered(std::string name, Drawing drawing, double resolution) {
    PartDesign part;
    part.name = std::move(name);
    // Drawn on first use and shared by every instance of the class.
    auto cache = std::make_shared<std::shared_ptr<const Raster>>();
    part.make = [cache, drawing = std::move(drawing), resolution]() -> pf::DisplayObjectPtr {
        if (!*cache) *cache = std::make_shared<const Raster>(rasterize(drawing, resolution));
        if (!(*cache)->image) return std::make_shared<pf::Sprite>();
        return std::make_shared<RasterImage>(*cache);
    };
    return part;
}

} // namespace vz::art
