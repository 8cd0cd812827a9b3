#pragma once

#include "platform/graphics.hpp"

#include <cstdint>
#include <vector>

// Drawing helpers of the effects' neon look: glowing dots, lit strokes and jagged bolts.
namespace vz::art {

// A white-hot centre inside a halo of the colour that fades to nothing at the radius.
void glowDot(platform::Graphics& g, double cx, double cy, double radius, std::uint32_t colour,
             double coreShare = 0.25);
// An ellipse lit the same way, for streaks and beams.
void glowEllipse(platform::Graphics& g, double cx, double cy, double rx, double ry,
                 std::uint32_t colour);
// A polyline stroked three times: wide in the colour, narrower and paler, then a white core.
void neonPolyline(platform::Graphics& g, const std::vector<platform::Point>& points, double width,
                  std::uint32_t colour);
// A jagged line from (x0, y0) to (x1, y1) in `steps` pieces, reproducible from `seed`.
std::vector<platform::Point> jaggedLine(double x0, double y0, double x1, double y1, int steps,
                                        double jitter, unsigned seed);
// The colour blended toward white by t (0..1), each channel floored.
std::uint32_t towardWhite(std::uint32_t colour, double t);
// A reproducible value in [0, 1) from a seed, for art that varies by frame.
double artNoise(unsigned seed);

} // namespace vz::art
