#include "platform/renderer.hpp"

#include "platform/render_cache.hpp"
#include "platform/render_cairo.hpp"
#include "platform/render_content.hpp"
#include "platform/render_cover.hpp"
#include "platform/render_filters.hpp"
#include "platform/render_graphics.hpp"
#include "platform/render_turned.hpp"
#include "platform/sprite.hpp"
#include "platform/stage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vz::platform {

namespace {

// Drawings are kept as images once they show with the same look in two frames running, since
// cairo rasterises curves, gradients and rotated shapes slowly; the image serves again while the
// drawing moves or turns. A drawing larger than the target keeps only the part on it, so a
// backdrop larger than the screen costs one screen.

PixelRect pixelsCovering(const Rectangle& r) {
    // One pixel more each way for antialiased edges.
    int l = static_cast<int>(std::floor(r.x)) - 1, t = static_cast<int>(std::floor(r.y)) - 1;
    int rt = static_cast<int>(std::ceil(r.right())) + 1;
    int b = static_cast<int>(std::ceil(r.bottom())) + 1;
    return {l, t, rt - l, b - t};
}

// A surface being drawn into: device pixels of the frame, shifted by `origin` for layers.
// `clip` is what this drawing must cover; `whole` the same without the part of the frame left
// out because it did not change, which kept images cover so that they read the same every frame.
struct Target {
    cairo_t* cr;
    PixelRect clip;
    PixelRect whole;
    int originX = 0, originY = 0;

    void setMatrix(const Matrix& m) const {
        cairo_matrix_t cm = toCairo(m);
        cm.x0 -= originX;
        cm.y0 -= originY;
        cairo_set_matrix(cr, &cm);
    }
    // Composites an image whose top-left pixel is at (x, y) of the frame.
    void blit(cairo_surface_t* image, int x, int y, double alpha = 1) const {
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, image, x - originX, y - originY);
        if (alpha < 1) {
            cairo_paint_with_alpha(cr, alpha);
        } else {
            cairo_paint(cr);
        }
    }
};

// Where a drawing puts ink, in its own space: its bounds and the strokes' overhang.
std::optional<Rectangle> inkBounds(const Graphics& g) {
    auto b = g.bounds();
    if (!b) return b;
    double r = strokeOverhang(g.commands());
    return Rectangle{b->x - r, b->y - r, b->width + 2 * r, b->height + 2 * r};
}

// The same for any display object's own content (not its children).
std::optional<Rectangle> inkBounds(const DisplayObject& o) {
    if (auto* g = o.drawing()) return inkBounds(*g);
    return o.contentBounds();
}

// An image with no transparent pixel, kept as one without alpha: compositing it is then a
// plain copy, which matters for a backdrop that fills the screen every frame.
SurfacePtr withoutAlphaIfOpaque(SurfacePtr image) {
    const int w = cairo_image_surface_get_width(image.get());
    const int h = cairo_image_surface_get_height(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        if (!std::all_of(row, row + w, [](std::uint32_t p) { return p >> 24 == 0xFF; })) {
            return image;
        }
    }
    SurfacePtr opaque(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy);
    CairoPtr<cairo_t> cr(cairo_create(opaque.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), image.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_surface_flush(opaque.get());
    return opaque;
}

struct Caches {
    RasterCache layers;
    RasterCache shapes;
};

Caches& caches() {
    static Caches c;
    return c;
}

// The whole-pixel part of a translation, and the key of the fraction and linear part.
struct Placement {
    int baseX, baseY;
    explicit Placement(const Matrix& m)
        : baseX(static_cast<int>(std::floor(m.tx))), baseY(static_cast<int>(std::floor(m.ty))) {}
    void mix(RenderKey& k, const Matrix& m) const {
        for (double v : {m.a, m.b, m.c, m.d, m.tx - baseX, m.ty - baseY})
            k.mix(v);
    }
};

const PieceSelection EVERY_PIECE{};

class Renderer {
public:
    Renderer(const DisplayObject& root, const Matrix& designToTarget,
             const PieceSelection& selection = EVERY_PIECE)
        : root_(root), designToTarget_(designToTarget), selection_(&selection) {
        const Stage* stage = root.stage();
        antialias_ =
            stage && stage->quality() == "low" ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT;
        filterScaleX_ = std::hypot(designToTarget.a, designToTarget.b);
        filterScaleY_ = std::hypot(designToTarget.c, designToTarget.d);
        collectMasks(root);
        if (root.mask()) masks_.push_back(root.mask().get());
        std::sort(masks_.begin(), masks_.end());
        if (auto* up = root.parent()) rootParentInverse_ = up->concatenatedMatrix().inverted();
    }

    void run(cairo_t* cr) {
        cairo_save(cr);
        cairo_set_antialias(cr, antialias_);
        double l, t, r, b;
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &l, &t, &r, &b);
        PixelRect clip = pixelsCovering({l, t, r - l, b - t});
        PixelRect whole = clip;
        cairo_surface_t* surface = cairo_get_target(cr);
        if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
            whole = {0, 0, cairo_image_surface_get_width(surface),
                     cairo_image_surface_get_height(surface)};
        }
        cover_ = coverPath(root_, designToTarget_, whole);
        Target target{cr, clip, whole};
        drawNode(target, root_, designToTarget_, ColorTransform{}, false);
        cairo_restore(cr);
    }

    // Each piece the frame draws, in drawing order.
    void digest(std::vector<FrameDigest::Piece>& out) const {
        digestNode(out, root_, designToTarget_, ColorTransform{});
    }

private:
    void collectMasks(const DisplayObject& o) {
        if (auto* c = o.container()) {
            for (const auto& child : c->children()) {
                if (child->mask()) masks_.push_back(child->mask().get());
                collectMasks(*child);
            }
        }
    }
    bool draws(const DisplayObject& o) const { return selection_->draws(&o); }
    bool isMask(const DisplayObject* o) const {
        return std::binary_search(masks_.begin(), masks_.end(), o);
    }

    // `forMask`: drawing a mask's shape, where only coverage counts.
    void drawNode(const Target& t, const DisplayObject& o, const Matrix& parent,
                  const ColorTransform& parentCt, bool forMask) {
        if (!o.visible() || (!forMask && isMask(&o))) return;
        double alpha = forMask ? 1.0 : std::clamp(o.alpha(), 0.0, 1.0);
        if (alpha <= 0) return;
        // Laying out text may move an auto-sized field, so settle it before reading its pose.
        if (o.paintedContent()) o.contentBounds();
        Matrix m = parent * o.localMatrix();
        if (!drawablePlacement(m)) return;
        ColorTransform ct = parentCt;
        if (!forMask) {
            ColorTransform own = o.colorTransform();
            own.alphaMultiplier *= alpha;
            ct = parentCt.concat(own);
        }
        if (!forMask && (o.mask() || !o.filters().empty() || o.cacheAsBitmap())) {
            if (draws(o)) drawLayered(t, o, m, ct);
            return;
        }
        drawBody(t, o, m, ct, forMask);
    }

    void digestNode(std::vector<FrameDigest::Piece>& out, const DisplayObject& o,
                    const Matrix& parent, const ColorTransform& parentCt) const {
        if (!o.visible() || isMask(&o)) return;
        double alpha = std::clamp(o.alpha(), 0.0, 1.0);
        if (alpha <= 0) return;
        if (o.paintedContent()) o.contentBounds();
        Matrix m = parent * o.localMatrix();
        if (!drawablePlacement(m)) return;
        ColorTransform own = o.colorTransform();
        own.alphaMultiplier *= alpha;
        ColorTransform ct = parentCt.concat(own);
        auto add = [&](const std::optional<Rectangle>& bounds, RenderKey& key) {
            if (!bounds) return;
            for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
                key.mix(v);
            key.mix(ct);
            key.mix(static_cast<std::uint64_t>(antialias_));
            out.push_back({&o, pixelsCovering(*bounds), key.value()});
        };
        if (o.mask() || !o.filters().empty() || o.cacheAsBitmap()) {
            RenderKey key;
            for (const auto& f : o.filters())
                key.mix(f);
            mixContent(key, o);
            if (auto mask = o.mask()) {
                Matrix placed = mask->parent() ? mask->parent()->concatenatedMatrix() : Matrix{};
                Matrix at = placed * mask->localMatrix();
                for (double v : {at.a, at.b, at.c, at.d, at.tx, at.ty})
                    key.mix(v);
                mixContent(key, *mask);
            }
            add(deviceBounds(o, m), key);
            return;
        }
        if (auto* g = o.drawing()) {
            if (!g->empty()) {
                RenderKey key;
                key.mix(g->digest());
                auto local = inkBounds(*g);
                add(local ? std::optional<Rectangle>(m.apply(*local)) : std::nullopt, key);
            }
        } else if (auto* p = o.paintedContent()) {
            RenderKey key;
            key.mix(p->paintRevision());
            auto local = o.contentBounds();
            add(local ? std::optional<Rectangle>(m.apply(*local)) : std::nullopt, key);
        }
        if (auto* c = o.container()) {
            for (const auto& child : c->children())
                digestNode(out, *child, m, ct);
        }
    }

    // The object on the way down to the cover after `o`, when `o` lies above it on that way.
    const DisplayObject* nextTowardsCover(const DisplayObject& o) const {
        auto at = std::find(cover_.begin(), cover_.end(), &o);
        return at == cover_.end() || at + 1 == cover_.end() ? nullptr : *(at + 1);
    }

    void drawBody(const Target& t, const DisplayObject& o, const Matrix& m,
                  const ColorTransform& ct, bool forMask) {
        // Under a cover of the whole target, only the way down to it is drawn.
        const DisplayObject* towardsCover = nextTowardsCover(o);
        const bool ownContent = !towardsCover && (forMask || draws(o));
        if (auto* g = ownContent ? o.drawing() : nullptr) {
            if (!g->empty()) drawGraphics(t, o, *g, m, ct, forMask);
        } else if (auto* p = ownContent ? o.paintedContent() : nullptr) {
            if (visibleOn(t, o.contentBounds(), m)) {
                t.setMatrix(m);
                cairo_save(t.cr);
                p->paint(t.cr, ct);
                cairo_restore(t.cr);
            }
        }
        if (auto* c = o.container()) {
            for (const auto& child : c->children()) {
                if (towardsCover && child.get() != towardsCover) continue;
                towardsCover = nullptr;
                drawNode(t, *child, m, ct, forMask);
            }
        }
    }

    void drawGraphics(const Target& t, const DisplayObject& o, const Graphics& g, const Matrix& m,
                      const ColorTransform& ct, bool forMask) {
        auto local = inkBounds(g);
        if (!local) return;
        PixelRect area = pixelsCovering(m.apply(*local));
        if (area.intersected(t.clip).empty()) return;
        PixelRect kept = area.intersected(t.whole);
        if (forMask || kept.empty()) {
            t.setMatrix(m);
            replayGraphics(t.cr, g.commands(), ct);
            return;
        }
        RenderKey key;
        key.mix(ct);
        key.mix(static_cast<std::uint64_t>(antialias_));
        key.mix(g.digest());
        auto& cache = caches().shapes;
        auto& entry = cache.entryFor(o);
        if (entry.key == 0 && !entry.image) cache.adoptDeparted(entry, key.value(), o.parent());
        entry.parent = o.parent();
        if (entry.key != key.value()) {
            // New or redrawn: drawn directly until it shows again with the same look.
            entry.key = key.value();
            entry.image.reset();
            t.setMatrix(m);
            replayGraphics(t.cr, g.commands(), ct);
            return;
        }
        // A part that moves, turns or holds still is drawn from the image of its last pose; one
        // that grows or shrinks is drawn again at its new size. A drawing larger than the target
        // keeps only the part on it, which serves again only for the same part.
        const Placement now(m), then(entry.drawnAt);
        const int shiftX = now.baseX - then.baseX, shiftY = now.baseY - then.baseY;
        const bool movedByWholePixels = samePoseUpToWholePixels(m, entry.drawnAt);
        const PixelRect keptBefore{
            entry.dx + shiftX, entry.dy + shiftY,
            entry.image ? cairo_image_surface_get_width(entry.image.get()) : 0,
            entry.image ? cairo_image_surface_get_height(entry.image.get()) : 0};
        const bool reusable =
            entry.image && (entry.cut ? movedByWholePixels && kept == keptBefore
                                      : movedByWholePixels || turnsOnly(entry.drawnAt, m));
        if (!reusable) {
            entry.image = makeImage(kept.w, kept.h);
            CairoPtr<cairo_t> cr(cairo_create(entry.image.get()));
            cairo_set_antialias(cr.get(), antialias_);
            Target layer{cr.get(), kept, kept, kept.x, kept.y};
            layer.setMatrix(m);
            replayGraphics(cr.get(), g.commands(), ct);
            cairo_surface_flush(entry.image.get());
            entry.image = withoutAlphaIfOpaque(std::move(entry.image));
            entry.drawnAt = m;
            entry.dx = kept.x;
            entry.dy = kept.y;
            entry.cut = kept != area;
            t.blit(entry.image.get(), kept.x, kept.y);
            return;
        }
        if (movedByWholePixels) {
            t.blit(entry.image.get(), keptBefore.x, keptBefore.y);
            return;
        }
        // Painted within its own box only: a turned image would otherwise be sampled over the
        // whole clip.
        const Matrix place = m * entry.drawnAt.inverted() * Matrix::translation(entry.dx, entry.dy);
        const PixelRect box = pixelsCovering(
            place.apply(Rectangle{0, 0, double(keptBefore.w), double(keptBefore.h)}));
        // Cairo's own smoothing is quickest for an image moved or scaled without a turn, down to
        // the turns its 16.16 fixed point cannot hold (a pose that came round to the one drawn).
        constexpr double FIXED_POINT_STEP = 1.0 / 65536;
        const bool turned =
            std::abs(place.b) >= FIXED_POINT_STEP / 2 || std::abs(place.c) >= FIXED_POINT_STEP / 2;
        if (turned && compositeTurned(t.cr, entry.image.get(),
                                      Matrix::translation(-t.originX, -t.originY) * place,
                                      {box.x - t.originX, box.y - t.originY, box.w, box.h},
                                      antialias_ != CAIRO_ANTIALIAS_NONE)) {
            return;
        }
        cairo_save(t.cr);
        cairo_identity_matrix(t.cr);
        cairo_rectangle(t.cr, box.x - t.originX, box.y - t.originY, box.w, box.h);
        cairo_clip(t.cr);
        t.setMatrix(place);
        cairo_set_source_surface(t.cr, entry.image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(t.cr), antialias_ == CAIRO_ANTIALIAS_NONE
                                                             ? CAIRO_FILTER_NEAREST
                                                             : CAIRO_FILTER_BILINEAR);
        cairo_paint(t.cr);
        cairo_restore(t.cr);
    }

    // The same linear part and the same fraction of a pixel in the translation.
    static bool samePoseUpToWholePixels(const Matrix& a, const Matrix& b) {
        const Placement pa(a), pb(b);
        return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d &&
               a.tx - pa.baseX == b.tx - pb.baseX && a.ty - pa.baseY == b.ty - pb.baseY;
    }

    // Whether `to` is `from` turned, mirrored or moved, at nearly the same size.
    static bool turnsOnly(const Matrix& from, const Matrix& to) {
        constexpr double SIZE_TOLERANCE = 0.03;
        Matrix r = Matrix{to.a, to.b, to.c, to.d, 0, 0} *
                   Matrix{from.a, from.b, from.c, from.d, 0, 0}.inverted();
        return std::abs(r.a * r.a + r.b * r.b - 1) <= SIZE_TOLERANCE &&
               std::abs(r.c * r.c + r.d * r.d - 1) <= SIZE_TOLERANCE &&
               std::abs(r.a * r.c + r.b * r.d) <= SIZE_TOLERANCE;
    }

    static bool visibleOn(const Target& t, const std::optional<Rectangle>& local, const Matrix& m) {
        if (!local) return false;
        return !pixelsCovering(m.apply(*local)).intersected(t.clip).empty();
    }

    // Device bounds of a subtree as drawn, glows included.
    std::optional<Rectangle> deviceBounds(const DisplayObject& o, const Matrix& m) const {
        std::optional<Rectangle> result;
        if (auto local = inkBounds(o)) result = m.apply(*local);
        if (auto* c = o.container()) {
            for (const auto& child : c->children()) {
                if (!child->visible() || isMask(child.get())) continue;
                auto b = deviceBounds(*child, m * child->localMatrix());
                if (b) result = result ? result->united(*b) : *b;
            }
        }
        if (result) {
            for (const auto& f : o.filters()) {
                double reach = glowReach(f, filterScaleX_, filterScaleY_);
                result = Rectangle{result->x - reach, result->y - reach, result->width + 2 * reach,
                                   result->height + 2 * reach};
            }
        }
        return result;
    }

    // A subtree with a mask, filters or a cached bitmap is drawn into an image of its own first.
    // Filtered and cached images are kept while nothing below them changes.
    void drawLayered(const Target& t, const DisplayObject& o, const Matrix& m,
                     const ColorTransform& ct) {
        auto bounds = deviceBounds(o, m);
        if (!bounds) return;
        PixelRect covering = pixelsCovering(*bounds);
        if (covering.intersected(t.clip).empty()) return;
        bool keep = o.cacheAsBitmap() || !o.filters().empty();
        // A glow reads the pixels around each one, so a kept image is made whole.
        PixelRect area = covering.intersected(keep ? t.whole : t.clip);
        if (area.empty()) return;

        // A cached bitmap fades as one image, so that a change of alpha alone reuses it.
        ColorTransform drawn = ct;
        double fade = 1;
        if (o.cacheAsBitmap() && o.filters().empty() && !o.mask() && ct.alphaOffset == 0 &&
            ct.alphaMultiplier <= 1) {
            fade = ct.alphaMultiplier;
            drawn.alphaMultiplier = 1;
        }

        SurfacePtr image;
        Placement place(m);
        RasterCache::Entry* entry = nullptr;
        std::uint64_t key = 0;
        if (keep) {
            key = layerKey(o, m, drawn, area, place);
            entry = &caches().layers.entryFor(o);
            if (entry->key == key && entry->image) image = entry->image;
        }
        if (!image) {
            image = renderIsolated(o, m, drawn, area, covering.intersected(t.whole));
            for (const auto& f : o.filters()) {
                applyGlow(image.get(), f, filterScaleX_, filterScaleY_, drawn);
            }
            if (entry) {
                entry->key = key;
                entry->image = image;
                entry->dx = area.x - place.baseX;
                entry->dy = area.y - place.baseY;
            }
        }
        int x = entry ? place.baseX + entry->dx : area.x;
        int y = entry ? place.baseY + entry->dy : area.y;

        cairo_t* cr = t.cr;
        cairo_save(cr);
        if (auto mask = o.mask()) {
            SurfacePtr coverage = renderMask(*mask, area);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, image.get(), x - t.originX, y - t.originY);
            cairo_mask_surface(cr, coverage.get(), area.x - t.originX, area.y - t.originY);
        } else {
            t.blit(image.get(), x, y, fade);
        }
        cairo_restore(cr);
    }

    SurfacePtr renderIsolated(const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                              const PixelRect& area, const PixelRect& whole) {
        SurfacePtr image = makeImage(area.w, area.h);
        CairoPtr<cairo_t> cr(cairo_create(image.get()));
        cairo_set_antialias(cr.get(), antialias_);
        Target layer{cr.get(), area, whole, area.x, area.y};
        // The subtree is one piece as a whole: all of it is drawn.
        const PieceSelection* outer = std::exchange(selection_, &EVERY_PIECE);
        drawBody(layer, o, m, ct, false);
        selection_ = outer;
        cairo_surface_flush(image.get());
        return image;
    }

    // The mask's drawn coverage over the area; where the mask draws nothing is masked out.
    SurfacePtr renderMask(const DisplayObject& mask, const PixelRect& area) {
        SurfacePtr image = makeImage(area.w, area.h);
        CairoPtr<cairo_t> cr(cairo_create(image.get()));
        cairo_set_antialias(cr.get(), antialias_);
        Target layer{cr.get(), area, area, area.x, area.y};
        Matrix placed =
            mask.parent() ? rootParentInverse_ * mask.parent()->concatenatedMatrix() : Matrix{};
        drawBody(layer, mask, designToTarget_ * placed * mask.localMatrix(), ColorTransform{},
                 true);
        cairo_surface_flush(image.get());
        return image;
    }

    std::uint64_t layerKey(const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                           const PixelRect& area, const Placement& place) const {
        RenderKey k;
        place.mix(k, m);
        k.mix(ct);
        for (int v : {area.x - place.baseX, area.y - place.baseY, area.w, area.h}) {
            k.mix(static_cast<std::uint64_t>(v));
        }
        k.mix(static_cast<std::uint64_t>(antialias_));
        for (const auto& f : o.filters())
            k.mix(f);
        mixContent(k, o);
        return k.value();
    }

    // Everything below a kept image that changes what it shows.
    void mixContent(RenderKey& k, const DisplayObject& o) const {
        k.mix(&o);
        if (auto* g = o.drawing()) {
            k.mix(g->digest());
        } else if (auto* p = o.paintedContent()) {
            k.mix(p->paintRevision());
        }
        auto* c = o.container();
        if (!c) return;
        for (const auto& child : c->children()) {
            const DisplayObject& d = *child;
            k.mix(static_cast<std::uint64_t>(d.visible()));
            if (!d.visible()) continue;
            for (double v : {d.x(), d.y(), d.scaleX(), d.scaleY(), d.rotation(), d.alpha()}) {
                k.mix(v);
            }
            k.mix(d.colorTransform());
            k.mix(d.mask().get());
            k.mix(static_cast<std::uint64_t>(isMask(&d) * 2 + d.cacheAsBitmap()));
            for (const auto& f : d.filters())
                k.mix(f);
            mixContent(k, d);
        }
    }

    const DisplayObject& root_;
    Matrix designToTarget_;
    const PieceSelection* selection_;
    Matrix rootParentInverse_;
    cairo_antialias_t antialias_;
    double filterScaleX_ = 1, filterScaleY_ = 1;
    std::vector<const DisplayObject*> masks_;
    std::vector<const DisplayObject*> cover_;
};

} // namespace

FrameDigest FrameDigest::of(const DisplayObject& root, const Matrix& designToTarget) {
    FrameDigest d;
    Renderer(root, designToTarget).digest(d.pieces);
    return d;
}

std::vector<PixelRect> FrameDigest::changesFrom(const FrameDigest& before) const {
    constexpr std::size_t NONE = ~std::size_t{0};
    std::unordered_map<const void*, std::size_t> old;
    old.reserve(before.pieces.size());
    for (std::size_t i = 0; i < before.pieces.size(); ++i)
        old.emplace(before.pieces[i].id, i);
    // Each piece's place in the frame before, and which pieces are kept.
    std::vector<std::size_t> then(pieces.size(), NONE);
    std::vector<bool> kept(before.pieces.size());
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        if (auto it = old.find(pieces[j].id); it != old.end()) {
            then[j] = it->second;
            kept[it->second] = true;
        }
    }
    // A kept piece is drawn over something else when the kept piece drawn just before it is
    // another one. Pieces that came or went show by their own boxes and change nothing of it,
    // so that particles born and dying under a still board leave the board alone.
    std::vector<std::size_t> keptBefore(before.pieces.size(), NONE);
    for (std::size_t i = 0, previous = NONE; i < before.pieces.size(); ++i) {
        if (!kept[i]) continue;
        keptBefore[i] = previous;
        previous = i;
    }
    std::vector<PixelRect> changed;
    for (std::size_t j = 0, previous = NONE; j < pieces.size(); ++j) {
        const Piece& p = pieces[j];
        if (then[j] == NONE) {
            changed.push_back(p.box);
            continue;
        }
        const Piece& was = before.pieces[then[j]];
        if (was.key != p.key || was.box != p.box || keptBefore[then[j]] != previous) {
            changed.push_back(p.box);
            changed.push_back(was.box);
        }
        previous = then[j];
    }
    for (std::size_t i = 0; i < before.pieces.size(); ++i) {
        if (!kept[i]) changed.push_back(before.pieces[i].box);
    }
    return mergeBoxes(std::move(changed));
}

std::vector<PixelRect> mergeBoxes(std::vector<PixelRect> boxes) {
    std::erase_if(boxes, [](const PixelRect& b) { return b.empty(); });
    // Boxes that touch become one; past a handful, one box holds them all.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (!boxes[i].touches(boxes[j])) continue;
                boxes[i] = boxes[i].united(boxes[j]);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
    if (boxes.size() > MAX_DAMAGE_BOXES) {
        PixelRect all = boxes.front();
        for (const auto& b : boxes)
            all = all.united(b);
        boxes.assign(1, all);
    }
    return boxes;
}

void renderTree(cairo_t* cr, const DisplayObject& root, const Matrix& designToTarget,
                const PieceSelection& selection) {
    Renderer(root, designToTarget, selection).run(cr);
    caches().layers.endFrame();
    caches().shapes.endFrame();
}

bool snapshot(const Stage& stage, const std::string& pngPath, int width, int height) {
    SurfacePtr image = makeImage(width, height);
    {
        CairoPtr<cairo_t> cr(cairo_create(image.get()));
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        renderTree(cr.get(), stage, fitDesignArea(width, height));
    }
    return cairo_surface_write_to_png(image.get(), pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

Matrix fitDesignArea(int targetWidth, int targetHeight) {
    double scale = std::min(targetWidth / Stage::DESIGN_WIDTH, targetHeight / Stage::DESIGN_HEIGHT);
    return {scale,
            0,
            0,
            scale,
            (targetWidth - Stage::DESIGN_WIDTH * scale) / 2,
            (targetHeight - Stage::DESIGN_HEIGHT * scale) / 2};
}

} // namespace vz::platform
