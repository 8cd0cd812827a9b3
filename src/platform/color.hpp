/*
 * Holds plain values that describe how drawn pixels are recoloured and how a glow looks. Both
 * types compare field by field. ColorTransform values chain through concat, from the innermost
 * object outwards.
 */
#pragma once

#include <cstdint>

namespace vz::platform {

// Per-channel multipliers and offsets (offsets in 0..255), as applied to every drawn pixel.
struct ColorTransform {
    // A channel becomes value * multiplier + offset, so these defaults change nothing.
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // A full tint: multipliers 0, the colour as offsets.
    static ColorTransform tint(std::uint32_t rgb, double amount = 1.0) {
        // Alpha keeps its identity values, so a tint leaves opacity alone. Tinting with 0xFF8000
        // by 0.5 gives multipliers of 0.5 and offsets of 127.5, 64 and 0.
        ColorTransform t;
        t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 1 - amount;
        t.redOffset = ((rgb >> 16) & 0xFF) * amount;
        t.greenOffset = ((rgb >> 8) & 0xFF) * amount;
        t.blueOffset = (rgb & 0xFF) * amount;
        return t;
    }
    // `inner` applied first, then this.
    ColorTransform concat(const ColorTransform& inner) const {
        // The outer multiplier also scales the inner offset. With an inner redOffset of 100, an
        // outer redMultiplier of 0.5 and an outer redOffset of 10, the combined offset is 10 + 0.5
        // * 100 = 60.
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        r.redOffset = redOffset + redMultiplier * inner.redOffset;
        r.greenOffset = greenOffset + greenMultiplier * inner.greenOffset;
        r.blueOffset = blueOffset + blueMultiplier * inner.blueOffset;
        r.alphaOffset = alphaOffset + alphaMultiplier * inner.alphaOffset;
        return r;
    }
    bool isIdentity() const {
        // The comparison is exact: a multiplier that rounding left just off 1 is not identity.
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
               alphaMultiplier == 1 && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
               alphaOffset == 0;
    }
    bool operator==(const ColorTransform&) const = default;
};

struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;
    bool inner = false;
    bool knockout = false;
    bool operator==(const GlowFilter&) const = default;
};

} // namespace vz::platform
