#pragma once

namespace vz::art {

// What a full-screen backdrop covers: far beyond the 640 x 960 design area on every side, so that
// a landscape or a very tall window, or a shaken root, never shows an edge.
inline constexpr double COVER_X = -800, COVER_Y = -1200, COVER_W = 2240, COVER_H = 3360;

} // namespace vz::art
