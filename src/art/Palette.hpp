#pragma once

#include <cstdint>

namespace vz::art {

// The few colours a design is drawn in. Colour variants of one design differ only here, so they
// share the design's body, timeline and poses.
struct Palette {
    std::uint32_t primary = 0x8C96A0;   // main plating
    std::uint32_t secondary = 0x4A5560; // second plating, limbs
    std::uint32_t accent = 0xFFCC33;    // trim, stripes
    std::uint32_t dark = 0x1C2228;      // joints, outlines, shadow
    std::uint32_t light = 0xE6EEF4;     // highlights
    std::uint32_t glow = 0x33CCFF;      // eyes, lamps, muzzle
};

} // namespace vz::art
