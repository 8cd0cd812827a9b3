/*
 * Checks a hand-written compositor for turned images against cairo's own painting, pixel by pixel.
 * The same small image goes through the same matrix twice, onto two equal backdrops: once with
 * cairo_paint as the reference, once with compositeTurned. A third, unpainted backdrop tells how
 * many pixels the drawing changed, and the allowed difference is a share of that number. The
 * second test covers targets that compositeTurned refuses, where it must return false and leave
 * the pixels to cairo.
 */
#include "platform/render_cairo.hpp"
#include "platform/render_turned.hpp"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace vz::test {
namespace {

namespace pf = vz::platform;

// Both sides of the square targets. gapBetween loops up to this number without asking the surfaces
// for their size, so an image given to it must be at least this large.
constexpr int SIZE = 200;

// A backdrop with a half-transparent band, so that compositing over partial alpha shows.
pf::SurfacePtr backdrop() {
    auto image = pf::makeImage(SIZE, SIZE);
    pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
    cairo_set_source_rgb(cr.get(), 0.2, 0.5, 0.3);
    cairo_paint(cr.get());
    // SOURCE replaces colour and alpha together. With the default OVER the band would blend into
    // the opaque green below and stay opaque, leaving no partial alpha to test.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr.get(), 0.8, 0.8, 1, 0.4);
    cairo_rectangle(cr.get(), 60, 0, 50, SIZE);
    cairo_fill(cr.get());
    return image;
}

// Soft and hard edges, a translucent band and a corner pixel, to see each texel land.
pf::SurfacePtr part(cairo_format_t format) {
    // In RGB24 there is no alpha to store: the translucent shapes then blend into the black the
    // surface starts with, and the image comes out opaque.
    pf::SurfacePtr image(cairo_image_surface_create(format, 60, 40), cairo_surface_destroy);
    pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
    cairo_set_source_rgba(cr.get(), 1, 0.6, 0.1, 0.9);
    cairo_arc(cr.get(), 30, 20, 17, 0, 2 * std::numbers::pi);
    cairo_fill(cr.get());
    cairo_set_source_rgba(cr.get(), 0.1, 0.3, 1, 0.5);
    cairo_rectangle(cr.get(), 0, 0, 60, 8);
    cairo_fill(cr.get());
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    // The pixel (59, 39) is the last one of the 60 by 40 image, at the end of both ranges.
    cairo_rectangle(cr.get(), 59, 39, 1, 1);
    cairo_fill(cr.get());
    // Pending drawing must be finished before the pixel memory is read directly.
    cairo_surface_flush(image.get());
    return image;
}

// How many pixels of two images differ at all, and by more than rounding.
struct Gap {
    // `pixels` counts a pixel with any difference, `far` one with a channel off by more than 3 of
    // 255, so `far` is at most `pixels`.
    int pixels = 0, far = 0;
};

// Reads both images as 32-bit pixels, so their format must be ARGB32 or RGB24.
Gap gapBetween(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    Gap gap;
    for (int y = 0; y < SIZE; ++y) {
        // The stride is in bytes and may exceed the width of a row, so it is added before the
        // cast.
        const auto* ra = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < SIZE; ++x) {
            int most = 0;
            // Takes the largest difference among the four channels, alpha included. For 0x80402010
            // and 0x80442010 that is 0x44 - 0x40 = 4, which counts in both totals.
            for (int shift : {0, 8, 16, 24})
                most = std::max(
                    most, std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF)));
            gap.pixels += most != 0;
            gap.far += most > 3;
        }
    }
    return gap;
}

// Adds the boxes to one path and clips once, which gives their union. A clip for each box would
// intersect them, and the two boxes used below, which share no pixel, would leave nothing. An
// empty list must skip the clip, since clipping to an empty path hides everything.
void clipTo(cairo_t* cr, const std::vector<pf::PixelRect>& clip) {
    for (const auto& box : clip)
        cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    if (!clip.empty()) cairo_clip(cr);
}

// A turned image composited by hand lands as cairo's paint of it does, smoothed or from the
// nearest pixels, within rounding, inside the box and the clip and nowhere else.
TEST(CompositeTurnedTest, MatchesCairosPaint) {
    constexpr auto ARGB = CAIRO_FORMAT_ARGB32, RGB = CAIRO_FORMAT_RGB24;
    constexpr pf::PixelRect ALL{0, 0, SIZE, SIZE};
    const std::vector<pf::PixelRect> TWO_BOXES{{50, 60, 40, 30}, {100, 90, 60, 50}};
    struct Case {
        const char* what;
        bool smooth;
        double turn, scaleX, scaleY, x, y;
        cairo_format_t format;
        pf::PixelRect box;
        std::vector<pf::PixelRect> clip;
    } cases[] = {
        {"turned", true, 0.3, 1, 1, 80.4, 60.7, ARGB, ALL, {}},
        {"turned and grown", true, -1.2, 1.4, 1.4, 90.2, 120.9, ARGB, ALL, {}},
        {"half turned", true, 3.1, 1, 1, 150.5, 100.25, ARGB, ALL, {}},
        {"mirrored and turned", true, 0.5, -1.1, 0.9, 120, 40.3, ARGB, ALL, {}},
        {"without alpha", true, 0.8, 1, 1, 100.6, 70.1, RGB, ALL, {}},
        {"off the edge", true, 0.4, 1.2, 1.2, 175.3, -10.6, ARGB, ALL, {}},
        {"within a box", true, 0.6, 1, 1, 70.7, 50.2, ARGB, {75, 55, 30, 40}, {}},
        {"within two boxes of change", true, -0.4, 1.3, 1.3, 60.1, 70.8, ARGB, ALL, TWO_BOXES},
        {"nearest, turned", false, 0.3, 1, 1, 80.4, 60.7, ARGB, ALL, {}},
        {"nearest, mirrored and grown", false, 2.2, -1.3, 1.3, 120.6, 90.1, ARGB, ALL, {}},
        {"nearest, without alpha, in two boxes", false, -0.7, 1, 1, 70.2, 80.9, RGB, ALL,
         TWO_BOXES},
    };
    for (const auto& c : cases) {
        const auto image = part(c.format);
        const pf::Matrix place =
            pf::Matrix::translation(c.x, c.y) *
            pf::Matrix{
                std::cos(c.turn), std::sin(c.turn), -std::sin(c.turn), std::cos(c.turn), 0, 0} *
            pf::Matrix{c.scaleX, 0, 0, c.scaleY, 0, 0};

        const auto expected = backdrop();
        {
            pf::CairoPtr<cairo_t> cr(cairo_create(expected.get()));
            clipTo(cr.get(), c.clip);
            // A second clip narrows the first, so drawing is held to the box and the change boxes
            // together. Both are in surface pixels and must be set before the matrix, or they
            // would be turned along with the image.
            cairo_rectangle(cr.get(), c.box.x, c.box.y, c.box.w, c.box.h);
            cairo_clip(cr.get());
            const cairo_matrix_t m = pf::toCairo(place);
            cairo_set_matrix(cr.get(), &m);
            cairo_set_source_surface(cr.get(), image.get(), 0, 0);
            // The filter belongs to the source pattern, so it can be set only once
            // cairo_set_source_surface has made that pattern.
            cairo_pattern_set_filter(cairo_get_source(cr.get()),
                                     c.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            cairo_paint(cr.get());
        }
        const auto got = backdrop();
        {
            pf::CairoPtr<cairo_t> cr(cairo_create(got.get()));
            clipTo(cr.get(), c.clip);
            // Here the context carries the clip alone; placement and box are passed as arguments.
            ASSERT_TRUE(pf::compositeTurned(cr.get(), image.get(), place, c.box, c.smooth))
                << c.what;
        }
        const auto untouched = backdrop();
        const Gap gap = gapBetween(expected.get(), got.get());
        const int drawn = gapBetween(untouched.get(), got.get()).pixels;
        // A comparison means little if hardly anything was drawn. For 400 drawn pixels the two
        // bounds below allow fewer than 100 to differ at all, and at most 4 to differ by more than
        // rounding.
        EXPECT_GT(drawn, 300) << c.what;
        EXPECT_LT(gap.pixels, drawn / 4) << c.what;
        EXPECT_LE(gap.far, drawn / 100) << c.what;
    }
}

// Where it cannot draw, it says so and leaves the surface alone for cairo to paint.
TEST(CompositeTurnedTest, LeavesToCairoWhatItCannotDraw) {
    const auto image = part(CAIRO_FORMAT_ARGB32);
    // A plain turn, as 0.8 squared plus 0.6 squared is 1. The three refusals below differ in their
    // target, not in the placement.
    const pf::Matrix place{0.8, 0.6, -0.6, 0.8, 100, 50};
    const pf::PixelRect all{0, 0, SIZE, SIZE};

    pf::SurfacePtr opaque(cairo_image_surface_create(CAIRO_FORMAT_RGB24, SIZE, SIZE),
                          cairo_surface_destroy);
    pf::CairoPtr<cairo_t> toOpaque(cairo_create(opaque.get()));
    EXPECT_FALSE(pf::compositeTurned(toOpaque.get(), image.get(), place, all, true)) << "no alpha";

    const auto target = backdrop();
    pf::CairoPtr<cairo_t> round(cairo_create(target.get()));
    cairo_arc(round.get(), 100, 100, 50, 0, 2 * std::numbers::pi);
    cairo_clip(round.get());
    EXPECT_FALSE(pf::compositeTurned(round.get(), image.get(), place, all, true)) << "a round clip";

    pf::CairoPtr<cairo_t> grouped(cairo_create(target.get()));
    cairo_rectangle(grouped.get(), 20, 20, 100, 100);
    cairo_clip(grouped.get());
    // Until the group is popped, drawing goes to a temporary surface instead of the target.
    cairo_push_group(grouped.get());
    EXPECT_FALSE(pf::compositeTurned(grouped.get(), image.get(), place, all, true)) << "a group";
    // The popped group is a pattern owned by the caller; destroying it drops the group without
    // painting it.
    cairo_pattern_destroy(cairo_pop_group(grouped.get()));

    EXPECT_EQ(gapBetween(target.get(), backdrop().get()).pixels, 0);
}

} // namespace
} // namespace vz::test
