#pragma once

#include "platform/geometry.hpp"

#include <algorithm>
#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vz::platform {

class DisplayObject;
class Stage;

// Whole device pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
    PixelRect intersected(const PixelRect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        return {l, t, std::max(0, r - l), std::max(0, b - t)};
    }
    PixelRect united(const PixelRect& o) const {
        int l = std::min(x, o.x), t = std::min(y, o.y);
        int r = std::max(x + w, o.x + o.w), b = std::max(y + h, o.y + o.h);
        return {l, t, r - l, b - t};
    }
    // Overlapping or sharing an edge.
    bool touches(const PixelRect& o) const {
        return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
    }
};

// At most this many separate boxes of change in a frame.
constexpr std::size_t MAX_DAMAGE_BOXES = 8;

// What a frame draws, piece by piece (each shape, text, image, and each subtree drawn as one
// image: masked, filtered or cached), with its device pixels and a digest of everything that
// decides how it looks, so that the next frame can tell where it differs.
struct FrameDigest {
    struct Piece {
        const void* id;
        PixelRect box;
        std::uint64_t key;
    };
    std::vector<Piece> pieces;

    static FrameDigest of(const DisplayObject& root, const Matrix& designToTarget);
    // Where this frame may differ from `before`: the old and new places of every piece that
    // changed, came or went, merged into a few boxes.
    std::vector<PixelRect> changesFrom(const FrameDigest& before) const;
};

// Joins boxes that touch, and all of them into one past MAX_DAMAGE_BOXES.
std::vector<PixelRect> mergeBoxes(std::vector<PixelRect> boxes);

// Pieces of a frame (ids as in FrameDigest, sorted) that a drawing leaves out, or the only ones
// it draws. By default it draws every piece.
struct PieceSelection {
    std::vector<const void*> pieces;
    bool only = false;
    bool draws(const void* piece) const {
        return std::binary_search(pieces.begin(), pieces.end(), piece) == only;
    }
};

// Draws a display tree with cairo. `designToTarget` maps design units to the target's pixels (the
// window's uniform scale and centring, or identity for a 640 x 960 snapshot).
void renderTree(cairo_t* cr, const DisplayObject& root, const Matrix& designToTarget,
                const PieceSelection& selection = {});

// Renders the stage into an image of the given size, the design area scaled uniformly and centred.
// Writes a PNG; false when the file cannot be written.
bool snapshot(const Stage& stage, const std::string& pngPath, int width = 640, int height = 960);

// The uniform scale and centring of the design area in a target of the given pixel size.
Matrix fitDesignArea(int targetWidth, int targetHeight);

} // namespace vz::platform
