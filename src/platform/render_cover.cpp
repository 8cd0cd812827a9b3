#include "platform/render_cover.hpp"

#include "platform/display_object.hpp"
#include "platform/graphics.hpp"
#include "platform/render_cairo.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace vz::platform {

namespace {

// Whether the drawing's first fill is a single flat rectangle that the pose turns by whole
// quarters only and that, in the target's pixels, reaches past every edge of the target. A fill
// of several outlines may leave holes (fills are even-odd), so only a lone rectangle counts.
bool coversTarget(const Graphics& g, const Matrix& m, const ColorTransform& ct,
                  const PixelRect& target) {
    const auto& commands = g.commands();
    if (commands.size() < 2) return false;
    const auto* fill = std::get_if<gfx::SolidFill>(&commands[0]);
    const auto* rect = std::get_if<gfx::Rect>(&commands[1]);
    if (!fill || !rect) return false;
    for (auto it = commands.begin() + 2; it != commands.end(); ++it) {
        if (std::holds_alternative<gfx::EndFill>(*it) ||
            std::holds_alternative<gfx::SolidFill>(*it) ||
            std::holds_alternative<gfx::GradientFill>(*it)) {
            break;
        }
        if (!std::holds_alternative<gfx::LineStyle>(*it)) return false;
    }
    if (transformColor(fill->color, fill->alpha, ct).a < 1) return false;
    // A quarter turn leaves rounding dust in the terms that should be nought.
    const double dust = 1e-9 * (std::abs(m.a) + std::abs(m.b) + std::abs(m.c) + std::abs(m.d));
    const auto nought = [dust](double v) { return std::abs(v) <= dust; };
    const bool straight = nought(m.b) && nought(m.c), quarter = nought(m.a) && nought(m.d);
    if (!straight && !quarter) return false;
    const Rectangle box = m.apply(Rectangle{rect->x, rect->y, rect->w, rect->h});
    return box.x <= target.x && box.y <= target.y && box.right() >= target.x + target.w &&
           box.bottom() >= target.y + target.h;
}

class CoverSearch {
public:
    explicit CoverSearch(const PixelRect& target) : target_(target) {}

    void visit(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt) {
        if (!o.visible() || o.isMask() || o.alpha() <= 0) return;
        if (o.mask() || !o.filters().empty() || o.cacheAsBitmap()) return;
        const Matrix m = parent * o.localMatrix();
        if (!drawablePlacement(m)) return;
        ColorTransform own = o.colorTransform();
        own.alphaMultiplier *= std::min(o.alpha(), 1.0);
        const ColorTransform ct = parentCt.concat(own);
        path_.push_back(&o);
        if (auto* g = o.drawing(); g && coversTarget(*g, m, ct, target_)) found_ = path_;
        if (auto* c = o.container()) {
            for (const auto& child : c->children())
                visit(*child, m, ct);
        }
        path_.pop_back();
    }
    std::vector<const DisplayObject*> found() && { return std::move(found_); }

private:
    PixelRect target_;
    std::vector<const DisplayObject*> path_;
    std::vector<const DisplayObject*> found_;
};

} // namespace

std::vector<const DisplayObject*> coverPath(const DisplayObject& root, const Matrix& designToTarget,
                                            const PixelRect& target) {
    CoverSearch search(target);
    search.visit(root, designToTarget, ColorTransform{});
    return std::move(search).found();
}

} // namespace vz::platform
