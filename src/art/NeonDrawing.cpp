/*
 * Paints soft glows and strokes straight into the caller's Graphics, and supplies the colour,
 * noise and point arithmetic behind them. Both glows use a radial gradient whose outermost stop
 * has zero alpha, so the shape's edge never shows. A bolt takes two calls: jaggedLine returns the
 * points, displaced through artNoise, and neonPolyline strokes them. No state is kept here between
 * calls.
 */
#include "art/NeonDrawing.hpp"

#include <cmath>

namespace vz::art {

namespace pf = vz::platform;

void glowDot(pf::Graphics& g, double cx, double cy, double radius, std::uint32_t colour,
             double coreShare) {
    // Gradient ratios run from 0 to 255: a share of 0.25 ends the core at 63.75 and puts the third
    // stop 35% of the way from there to the edge, at about 130.7.
    const double core = 255 * coreShare;
    g.beginGradientFill(
        pf::GradientType::Radial, {0xFFFFFF, towardWhite(colour, 0.3), colour, colour},
        {1, 0.95, 0.55, 0}, {0, core, core + (255 - core) * 0.35, 255},
        pf::Matrix::gradientBox(radius * 2, radius * 2, 0, cx - radius, cy - radius));
    g.drawCircle(cx, cy, radius);
    g.endFill();
}

void glowEllipse(pf::Graphics& g, double cx, double cy, double rx, double ry,
                 std::uint32_t colour) {
    g.beginGradientFill(pf::GradientType::Radial, {0xFFFFFF, colour, colour}, {1, 0.7, 0},
                        {0, 110, 255},
                        pf::Matrix::gradientBox(rx * 2, ry * 2, 0, cx - rx, cy - ry));
    g.drawEllipse(cx - rx, cy - ry, rx * 2, ry * 2);
    g.endFill();
}

void neonPolyline(pf::Graphics& g, const std::vector<pf::Point>& points, double width,
                  std::uint32_t colour) {
    if (points.size() < 2) return;
    const struct {
        double width, alpha, white;
    } passes[] = {{width * 2.4, 0.35, 0}, {width * 1.2, 0.9, 0.3}, {width * 0.45, 1, 0.9}};
    for (const auto& pass : passes) {
        g.lineStyle(pass.width, towardWhite(colour, pass.white), pass.alpha);
        g.moveTo(points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            g.lineTo(points[i].x, points[i].y);
    }
    // Clears the stroke so that shapes drawn next get no outline.
    g.lineStyle();
}

double artNoise(unsigned seed) {
    std::uint32_t h = seed * 2654435761u + 0x9E3779B9u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return (h & 0xFFFFFF) / double(0x1000000);
}

std::vector<pf::Point> jaggedLine(double x0, double y0, double x1, double y1, int steps,
                                  double jitter, unsigned seed) {
    std::vector<pf::Point> points;
    points.reserve(steps + 1);
    // The line's direction turned a quarter, so offsets push points sideways. The endpoints must
    // differ and steps be at least 1, because length and steps are both divisors.
    const double nx = -(y1 - y0), ny = x1 - x0;
    const double length = std::hypot(nx, ny);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // Both ends stay exact so that the bolt meets its targets; interior points move by -jitter
        // up to just under +jitter.
        const double off = (i == 0 || i == steps) ? 0 : (artNoise(seed * 31 + i) * 2 - 1) * jitter;
        points.push_back(
            {x0 + (x1 - x0) * t + nx / length * off, y0 + (y1 - y0) * t + ny / length * off});
    }
    return points;
}

std::uint32_t towardWhite(std::uint32_t colour, double t) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double c = (colour >> shift) & 0xFF;
        // For 0x004080 and t 0.5 the channels 0, 64 and 128 become 127, 159 and 191, giving
        // 0x7F9FBF. A t above 1 would push a channel past 255 and into its neighbour's bits.
        out |= static_cast<std::uint32_t>(std::floor(c * (1 - t) + 255 * t)) << shift;
    }
    return out;
}

} // namespace vz::art
