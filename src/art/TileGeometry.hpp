#pragma once

#include <cstdint>

// The tile's drawing grid, shared by the tile and the modifier overlays drawn over it.
namespace vz::art::tile {

constexpr double SIZE = 76;
constexpr double MID = SIZE / 2;
constexpr double INSET = 2;
constexpr double RADIUS = 14;
constexpr std::uint32_t INK = 0x0E141A;
constexpr std::uint32_t WHITE = 0xFFFFFF;

} // namespace vz::art::tile
