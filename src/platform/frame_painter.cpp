/*
 * Repaints a display tree into a kept image, touching only the areas that changed. Each paint
 * takes a digest of the frame, compares it with the previous one to get boxes, and draws the tree
 * clipped to those boxes. keepBackdrop watches the lowest pieces in the drawing order; once they
 * have held still long enough it draws them into a second image, which later paints copy in
 * instead of drawing those pieces again. A size change or a failed drawing leads to a new image
 * painted whole.
 */
#include "platform/frame_painter.hpp"

#include <algorithm>
#include <iostream>

namespace vz::platform {

namespace {

bool samePiece(const FrameDigest::Piece& a, const FrameDigest::Piece& b) {
    return a.id == b.id && a.key == b.key && a.box == b.box;
}

// How many pieces two frames share at the bottom of their drawing order.
std::size_t sharedBottom(const std::vector<FrameDigest::Piece>& a,
                         const std::vector<FrameDigest::Piece>& b) {
    // Stops at the first difference or at the end of the shorter list: A, B, C against A, B, D, E
    // gives 2.
    return static_cast<std::size_t>(
        std::mismatch(a.begin(), a.end(), b.begin(), b.end(), samePiece).first - a.begin());
}

// The first failure of a drawing into `cr`, which then ignores all drawing after it.
cairo_status_t drawingStatus(cairo_t* cr) {
    const cairo_status_t status = cairo_status(cr);
    return status != CAIRO_STATUS_SUCCESS ? status : cairo_surface_status(cairo_get_target(cr));
}

} // namespace

const std::vector<PixelRect>& FramePainter::paint(const DisplayObject& root, int width,
                                                  int height) {
    const PixelRect all{0, 0, width, height};
    if (!image_ || cairo_image_surface_get_width(image_.get()) != width ||
        cairo_image_surface_get_height(image_.get()) != height) {
        image_ = makeImage(width, height);
        // The backdrop was drawn for the old image and its size, so it can't be copied into the
        // new one.
        backdrop_.reset();
        whole_ = true;
    }
    const Matrix toTarget = fitDesignArea(width, height);
    FrameDigest now = FrameDigest::of(root, toTarget);
    painted_.clear();
    if (whole_) {
        painted_.push_back(all);
    } else {
        for (PixelRect box : now.changesFrom(last_)) {
            // With a margin of 2, a 5 by 5 box at (0, 10) grows to 9 by 9 at (-2, 8), and is then
            // cut to the image as 7 by 9 at (0, 8).
            box = PixelRect{box.x - MARGIN, box.y - MARGIN, box.w + 2 * MARGIN, box.h + 2 * MARGIN}
                      .intersected(all);
            if (!box.empty()) painted_.push_back(box);
        }
        painted_ = mergeBoxes(std::move(painted_));
    }
    whole_ = false;
    // Must run before last_ is replaced, since it compares this frame with the previous one.
    // Frames with nothing to paint skip it and don't count as still frames.
    if (!painted_.empty()) keepBackdrop(now, toTarget, root);
    last_ = std::move(now);
    if (painted_.empty()) return painted_;

    CairoPtr<cairo_t> cr(cairo_create(image_.get()));
    // All boxes form one clip, so the tree is drawn once however many there are.
    for (const auto& box : painted_)
        cairo_rectangle(cr.get(), box.x, box.y, box.w, box.h);
    cairo_clip(cr.get());
    if (backdrop_) {
        // SOURCE replaces the old pixels in the clip outright; OVER is then restored so that the
        // remaining pieces blend on top.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.get(), backdrop_.get(), 0, 0);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        renderTree(cr.get(), root, toTarget, backdropSelection_);
    } else {
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        renderTree(cr.get(), root, toTarget);
    }
    cairo_surface_flush(image_.get());
    // A drawing that fails leaves the context, and maybe the image, ignoring all drawing after
    // it: the next frame starts on a new image, drawn whole, rather than show this one stale.
    if (const cairo_status_t status = drawingStatus(cr.get()); status != CAIRO_STATUS_SUCCESS) {
        if (!failureReported_) {
            std::cerr << "vocabrazor: a frame could not be drawn ("
                      << cairo_status_to_string(status) << "); it is drawn again whole.\n";
            failureReported_ = true;
        }
        // image() is null from here until the next paint, and the empty list looks the same as
        // that of an unchanged frame.
        image_.reset();
        painted_.clear();
    }
    return painted_;
}

void FramePainter::keepBackdrop(const FrameDigest& now, const Matrix& toTarget,
                                const DisplayObject& root) {
    if (backdrop_) {
        // The backdrop stays valid while all its pieces are still the lowest ones, unchanged and
        // in the same order. Otherwise it is dropped and counting starts afresh with this frame.
        if (sharedBottom(now.pieces, backdropPieces_) == backdropPieces_.size()) return;
        backdrop_.reset();
        stillFrames_ = 0;
    }
    const std::size_t still = sharedBottom(now.pieces, last_.pieces);
    if (still < BACKDROP_MIN_PIECES) {
        stillFrames_ = 0;
        return;
    }
    // Keeps the smallest count of the run, so only pieces that held still throughout are taken:
    // counts of 5, 4 and 6 give 4.
    stillPieces_ = stillFrames_ == 0 ? still : std::min(stillPieces_, still);
    if (++stillFrames_ < BACKDROP_AFTER_FRAMES) return;
    stillFrames_ = 0;

    backdropPieces_.assign(now.pieces.begin(),
                           now.pieces.begin() + static_cast<std::ptrdiff_t>(stillPieces_));
    PieceSelection pieces;
    for (const auto& piece : backdropPieces_)
        pieces.pieces.push_back(piece.id);
    // Only this list of ids is sorted; backdropPieces_ keeps the drawing order that sharedBottom
    // compares.
    std::sort(pieces.pieces.begin(), pieces.pieces.end());
    SurfacePtr image = makeImage(cairo_image_surface_get_width(image_.get()),
                                 cairo_image_surface_get_height(image_.get()));
    CairoPtr<cairo_t> cr(cairo_create(image.get()));
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_paint(cr.get());
    // The same selection serves twice: with only set it draws just these pieces into the backdrop,
    // and with it cleared below, paint uses it for the rest of the tree.
    pieces.only = true;
    renderTree(cr.get(), root, toTarget, pieces);
    cairo_surface_flush(image.get());
    // A backdrop that fails to draw is left out: the frame is drawn piece by piece.
    if (drawingStatus(cr.get()) != CAIRO_STATUS_SUCCESS) return;
    pieces.only = false;
    backdropSelection_ = std::move(pieces);
    backdrop_ = std::move(image);
}

} // namespace vz::platform
