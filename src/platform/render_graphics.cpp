/*
 * Replays recorded drawing commands onto a cairo context, and measures and hashes the same
 * recordings. While replaying, segments gather in a fill path and in one path per line style;
 * nothing is painted until a fill starts or ends or the recording runs out. A flush then paints
 * the fill first and the lines over it. Strokes pass through a thinning step that depends on the
 * context's current matrix, so the matrix must be set before replay and stay put during it. The
 * hash covers the commands alone, not the matrix or the colour transform.
 */
#include "platform/render_graphics.hpp"

#include "platform/render_cairo.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace vz::platform {

namespace {

// Bezier handle length of a quarter ellipse.
constexpr double KAPPA = 0.5522847498307936;
// Gradient space spans this far each way from the box centre.
constexpr double GRADIENT_HALF = 819.2;
// Shared by stroke and strokeOverhang: the overhang is right only while both use the same limit.
constexpr double MITER_LIMIT = 3;

// Move and Line use v[0] and v[1]; Curve holds two control points and then its end in v[4] and
// v[5]; Close uses none.
struct PathOp {
    enum Kind { Move, Line, Curve, Close } kind;
    double v[6];
};
using Path = std::vector<PathOp>;

void emit(cairo_t* cr, const Path& path) {
    // Drops whatever path the context still holds, which would otherwise be painted along.
    cairo_new_path(cr);
    for (const auto& op : path) {
        switch (op.kind) {
        case PathOp::Move:
            cairo_move_to(cr, op.v[0], op.v[1]);
            break;
        case PathOp::Line:
            cairo_line_to(cr, op.v[0], op.v[1]);
            break;
        case PathOp::Curve:
            cairo_curve_to(cr, op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5]);
            break;
        case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

// A long run of short lines (a beam drawn point by point) strokes slowly, most of all wide: a
// point that lies within this many device pixels of the line that skips it is dropped, which
// moves no edge visibly. Shorter runs are stroked as they are.
constexpr double THIN_TOLERANCE = 0.02;
constexpr std::size_t THIN_RUN = 16;
// At most this many points are skipped in a row, which bounds the work on straight runs.
constexpr std::size_t THIN_SPAN = 64;

struct DevicePoint {
    double x, y;
};

double distanceToSegment(const DevicePoint& p, const DevicePoint& a, const DevicePoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    // Measures to the segment, not to the endless line through it. For (5, 0) against (0, 0)-(3,
    // 0), t is clamped from 5/3 to 1 and the distance is 2, so a line that overshoots and doubles
    // back keeps its tip. When both ends coincide, t is 0 and the distance is to that point.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The path with the long runs of lines thinned, as seen through the current matrix.
Path thinned(cairo_t* cr, const Path& path) {
    Path out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        std::size_t end = i;
        while (end < path.size() && path[end].kind == PathOp::Line)
            ++end;
        // Copied unchanged: short runs, any operation that is not a line (the run is then empty
        // and one operation is taken), and runs with no known start, as a Close carries no
        // coordinates.
        if (end - i < THIN_RUN || out.empty() || out.back().kind == PathOp::Close) {
            out.insert(out.end(), path.begin() + static_cast<std::ptrdiff_t>(i),
                       path.begin() + static_cast<std::ptrdiff_t>(std::max(end, i + 1)));
            i = std::max(end, i + 1);
            continue;
        }
        // The run starts where the operation before it ends.
        const PathOp& before = out.back();
        std::vector<DevicePoint> points{before.kind == PathOp::Curve
                                            ? DevicePoint{before.v[4], before.v[5]}
                                            : DevicePoint{before.v[0], before.v[1]}};
        for (std::size_t k = i; k < end; ++k)
            points.push_back({path[k].v[0], path[k].v[1]});
        // Device coordinates serve only to measure the distance, so the tolerance means pixels at
        // any scale; the operations kept below retain their own coordinates.
        for (auto& p : points)
            cairo_user_to_device(cr, &p.x, &p.y);
        for (std::size_t from = 0; from + 1 < points.size();) {
            std::size_t to = from + 1;
            while (to + 1 < points.size() && to + 1 - from <= THIN_SPAN) {
                bool close = true;
                // Every point skipped so far is tested again, because moving the far end also
                // moves the line past the earlier ones. Testing only the newest would let a slow
                // bend drift off unnoticed.
                for (std::size_t k = from + 1; k <= to && close; ++k)
                    close = distanceToSegment(points[k], points[from], points[to + 1]) <=
                            THIN_TOLERANCE;
                if (!close) break;
                ++to;
            }
            // points[0] is the start of the run and has no operation in it, so points[to] belongs
            // to path[i + to - 1]. The run's last point is always kept, and what follows continues
            // from the same place. Five points in a straight row shrink to the last one.
            out.push_back(path[i + to - 1]);
            from = to;
        }
        i = end;
    }
    return out;
}

// Starts at the rightmost point and goes round in four quarter curves; the pen position set by the
// caller matches that start.
void addEllipse(Path& p, double cx, double cy, double rx, double ry) {
    double kx = rx * KAPPA, ky = ry * KAPPA;
    p.push_back({PathOp::Move, {cx + rx, cy}});
    p.push_back({PathOp::Curve, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}});
    p.push_back({PathOp::Curve, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}});
    p.push_back({PathOp::Curve, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}});
    p.push_back({PathOp::Curve, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}});
    p.push_back({PathOp::Close, {}});
}

void addRoundRect(Path& p, const gfx::RoundRect& r) {
    // The ellipse sizes are full diameters, and a corner may take at most half a side: an ellipseW
    // of 300 on a width of 100 gives min(150, 50) = 50, so the straight top edge shrinks to
    // nothing.
    double rx = std::min(std::abs(r.ellipseW) / 2, std::abs(r.w) / 2);
    double ry = std::min(std::abs(r.ellipseH) / 2, std::abs(r.h) / 2);
    double kx = rx * KAPPA, ky = ry * KAPPA;
    double l = r.x, t = r.y, rt = r.x + r.w, b = r.y + r.h;
    p.push_back({PathOp::Move, {l + rx, t}});
    p.push_back({PathOp::Line, {rt - rx, t}});
    p.push_back({PathOp::Curve, {rt - rx + kx, t, rt, t + ry - ky, rt, t + ry}});
    p.push_back({PathOp::Line, {rt, b - ry}});
    p.push_back({PathOp::Curve, {rt, b - ry + ky, rt - rx + kx, b, rt - rx, b}});
    p.push_back({PathOp::Line, {l + rx, b}});
    p.push_back({PathOp::Curve, {l + rx - kx, b, l, b - ry + ky, l, b - ry}});
    p.push_back({PathOp::Line, {l, t + ry}});
    p.push_back({PathOp::Curve, {l, t + ry - ky, l + rx - kx, t, l + rx, t}});
    p.push_back({PathOp::Close, {}});
}

CairoPtr<cairo_pattern_t> gradientPattern(const gfx::GradientFill& g, const ColorTransform& ct) {
    // The box maps gradient space to the drawing, while a cairo pattern matrix maps the other way.
    // The box must therefore be invertible, which the gradient command checks before calling here.
    Matrix inverse = g.box.inverted();
    CairoPtr<cairo_pattern_t> p(
        g.type == GradientType::Linear
            ? cairo_pattern_create_linear(-GRADIENT_HALF, 0, GRADIENT_HALF, 0)
            : cairo_pattern_create_radial(0, 0, 0, 0, 0, GRADIENT_HALF));
    // A colour without an alpha, or the reverse, makes no stop.
    size_t n = std::min(g.colors.size(), g.alphas.size());
    for (size_t i = 0; i < n; ++i) {
        // Missing ratios are spread evenly over 0..255: the middle one of three colours gets 255 *
        // 1 / 2 = 127.5, an offset of 0.5. A lone colour sits at 0, which also avoids dividing by
        // zero.
        double ratio = i < g.ratios.size() ? g.ratios[i] : (n > 1 ? 255.0 * i / (n - 1) : 0);
        Rgba c = transformColor(g.colors[i], g.alphas[i], ct);
        cairo_pattern_add_color_stop_rgba(p.get(), std::clamp(ratio / 255, 0.0, 1.0), c.r, c.g, c.b,
                                          c.a);
    }
    cairo_matrix_t m = toCairo(inverse);
    cairo_pattern_set_matrix(p.get(), &m);
    // Beyond its ends the gradient goes on in its end colours instead of turning transparent.
    cairo_pattern_set_extend(p.get(), CAIRO_EXTEND_PAD);
    return p;
}

cairo_line_cap_t capOf(CapsStyle c) {
    switch (c) {
    case CapsStyle::None:
        return CAIRO_LINE_CAP_BUTT;
    case CapsStyle::Square:
        return CAIRO_LINE_CAP_SQUARE;
    case CapsStyle::Round:
        break;
    }
    return CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t joinOf(JointStyle j) {
    switch (j) {
    case JointStyle::Miter:
        return CAIRO_LINE_JOIN_MITER;
    case JointStyle::Bevel:
        return CAIRO_LINE_JOIN_BEVEL;
    case JointStyle::Round:
        break;
    }
    return CAIRO_LINE_JOIN_ROUND;
}

class Replayer {
public:
    Replayer(cairo_t* cr, const ColorTransform& ct) : cr_(cr), ct_(ct) {}

    void run(const std::vector<GraphicsCommand>& commands) {
        for (const auto& c : commands)
            std::visit([this](const auto& cmd) { on(cmd); }, c);
        // Paints a last fill or line that no EndFill closed.
        flush();
    }

private:
    // The lines drawn in one style. Keeping the styles apart lets a style change in the middle of
    // a fill without painting anything early.
    struct StrokeRun {
        gfx::LineStyle style;
        Path path;
    };

    // A NaN thickness turns lines off. There is no flush here: the fill outline runs on across
    // style changes, and lines already gathered wait in strokes_ to be painted above the fill.
    void on(const gfx::LineStyle& s) {
        line_.reset();
        if (!std::isnan(s.thickness)) line_ = s;
        if (line_) strokes_.push_back({*line_, {}});
    }
    void on(const gfx::SolidFill& f) {
        // Must come before the fill state changes, or the outline gathered so far would be painted
        // in the new colour.
        flush();
        fill_.reset();
        solid_ = transformColor(f.color, f.alpha, ct_);
        filling_ = true;
    }
    void on(const gfx::GradientFill& g) {
        flush();
        // A gradient without area, or squeezed past what pixman's fixed point holds (an energy
        // bar a sliver wide), paints its first colour: cairo would fail the frame on it.
        cairo_matrix_t device;
        cairo_get_matrix(cr_, &device);
        const Matrix placed =
            Matrix{device.xx, device.yx, device.xy, device.yy, device.x0, device.y0} * g.box;
        // A null fill_ makes flush use solid_, which is why the first colour is worked out in
        // either case.
        fill_ = drawablePlacement(placed) ? gradientPattern(g, ct_) : nullptr;
        solid_ = g.colors.empty() || g.alphas.empty()
                     ? Rgba{0, 0, 0, 0}
                     : transformColor(g.colors.front(), g.alphas.front(), ct_);
        filling_ = true;
    }
    void on(const gfx::EndFill&) {
        flush();
        filling_ = false;
    }
    void on(const gfx::MoveTo& m) {
        pen_ = {m.x, m.y};
        add({PathOp::Move, {m.x, m.y}}, false);
    }
    // The pen moves only after add, which may need the old position to start an empty path.
    void on(const gfx::LineTo& l) {
        add({PathOp::Line, {l.x, l.y}}, true);
        pen_ = {l.x, l.y};
    }
    // Each cubic control point lies two thirds of the way from an end to the quadratic one. From
    // (0, 0) through (3, 3) to (6, 0) they are (2, 2) and (4, 2).
    void on(const gfx::CurveTo& q) {
        // The quadratic curve as a cubic one.
        double c1x = pen_.x + 2.0 / 3 * (q.cx - pen_.x), c1y = pen_.y + 2.0 / 3 * (q.cy - pen_.y);
        double c2x = q.x + 2.0 / 3 * (q.cx - q.x), c2y = q.y + 2.0 / 3 * (q.cy - q.y);
        add({PathOp::Curve, {c1x, c1y, c2x, c2y, q.x, q.y}}, true);
        pen_ = {q.x, q.y};
    }
    void on(const gfx::Rect& r) {
        Path p{{PathOp::Move, {r.x, r.y}},
               {PathOp::Line, {r.x + r.w, r.y}},
               {PathOp::Line, {r.x + r.w, r.y + r.h}},
               {PathOp::Line, {r.x, r.y + r.h}},
               {PathOp::Close, {}}};
        addClosed(p, {r.x, r.y});
    }
    void on(const gfx::RoundRect& r) {
        Path p;
        addRoundRect(p, r);
        addClosed(p, {r.x, r.y});
    }
    void on(const gfx::Ellipse& e) {
        Path p;
        addEllipse(p, e.cx, e.cy, e.rx, e.ry);
        addClosed(p, {e.cx + e.rx, e.cy});
    }

    // A segment continues the current sub-path, which starts at the pen when it has none.
    void add(const PathOp& op, bool continues) {
        auto append = [&](Path& path) {
            // A flush empties the paths but not the pen, so a line that follows it still needs its
            // starting point; cairo would treat a line without one as a mere move. Fill and stroke
            // are checked separately, as either may be empty while the other is not.
            if (continues && path.empty()) path.push_back({PathOp::Move, {pen_.x, pen_.y}});
            path.push_back(op);
        };
        if (filling_) append(fillPath_);
        if (line_) append(strokes_.back().path);
    }
    void addClosed(const Path& p, Point end) {
        if (filling_) fillPath_.insert(fillPath_.end(), p.begin(), p.end());
        if (line_) {
            auto& path = strokes_.back().path;
            path.insert(path.end(), p.begin(), p.end());
        }
        // Later curves work out their control points from here, and a path that is empty by then
        // starts here.
        pen_ = end;
    }

    void flush() {
        if (filling_ && !fillPath_.empty()) {
            emit(cr_, fillPath_);
            if (fill_) {
                cairo_set_source(cr_, fill_.get());
            } else {
                setSource(cr_, solid_);
            }
            // Where outlines overlap an even number of times nothing is painted, so a rectangle
            // inside another cuts a hole.
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr_);
        }
        fillPath_.clear();
        for (const auto& s : strokes_)
            stroke(s);
        strokes_.clear();
        // Keeps the rule that strokes_ has an entry for the current style whenever line_ is set;
        // add and addClosed call back() on it unchecked.
        if (line_) strokes_.push_back({*line_, {}});
    }

    void stroke(const StrokeRun& s) {
        // A style set but never drawn with leaves an empty run.
        if (s.path.empty()) return;
        emit(cr_, thinned(cr_, s.path));
        double width = s.style.thickness;
        if (width <= 0) {
            // A hairline: one device pixel whatever the scale.
            double dx = 1, dy = 0;
            // Turns one device pixel into drawing units: under a uniform scale of 4 the width is
            // 0.25. The x direction stands for both, so under uneven scaling the line is one pixel
            // by the horizontal measure.
            cairo_device_to_user_distance(cr_, &dx, &dy);
            width = std::hypot(dx, dy);
        }
        cairo_set_line_width(cr_, width);
        cairo_set_line_cap(cr_, capOf(s.style.caps));
        cairo_set_line_join(cr_, joinOf(s.style.joints));
        cairo_set_miter_limit(cr_, MITER_LIMIT);
        setSource(cr_, transformColor(s.style.color, s.style.alpha, ct_));
        cairo_stroke(cr_);
    }

    cairo_t* cr_;
    // Held by reference, so the caller's transform must outlive the replay.
    const ColorTransform& ct_;
    Point pen_;
    bool filling_ = false;
    Rgba solid_{0, 0, 0, 0};
    // Null for a flat fill; solid_ is used then.
    CairoPtr<cairo_pattern_t> fill_;
    Path fillPath_;
    std::optional<gfx::LineStyle> line_;
    std::vector<StrokeRun> strokes_;
};

// Folds numbers into a running hash. Each value is XORed in and then multiplied through, so the
// same values in another order generally give another result.
class Hasher {
public:
    void mix(std::uint64_t v) {
        h_ ^= v;
        h_ *= 0x100000001B3ULL;
    }
    void mix(double v) {
        std::uint64_t bits;
        // Hashes the bits, not the value: a NaN thickness, which means no line, hashes like any
        // other number, while 0.0 and -0.0 differ.
        std::memcpy(&bits, &v, sizeof bits);
        mix(bits);
    }
    // Mixes from left to right. Integers must be cast to std::uint64_t first, since an int or a
    // 32-bit colour would fit both mix overloads equally well and not compile.
    template <class... T> void all(T... values) { (mix(values), ...); }

    void on(const gfx::LineStyle& s) {
        all(s.thickness, std::uint64_t(s.color), s.alpha, std::uint64_t(s.caps),
            std::uint64_t(s.joints));
    }
    void on(const gfx::SolidFill& f) { all(std::uint64_t(f.color), f.alpha); }
    void on(const gfx::GradientFill& g) {
        mix(std::uint64_t(g.type));
        for (auto c : g.colors)
            mix(std::uint64_t(c));
        for (auto a : g.alphas)
            mix(a);
        for (auto r : g.ratios)
            mix(r);
        all(g.box.a, g.box.b, g.box.c, g.box.d, g.box.tx, g.box.ty);
    }
    // Carries no data; its index, mixed in by hashGraphics, is its whole mark.
    void on(const gfx::EndFill&) {}
    void on(const gfx::MoveTo& m) { all(m.x, m.y); }
    void on(const gfx::LineTo& l) { all(l.x, l.y); }
    void on(const gfx::CurveTo& q) { all(q.cx, q.cy, q.x, q.y); }
    void on(const gfx::Rect& r) { all(r.x, r.y, r.w, r.h); }
    void on(const gfx::RoundRect& r) { all(r.x, r.y, r.w, r.h, r.ellipseW, r.ellipseH); }
    void on(const gfx::Ellipse& e) { all(e.cx, e.cy, e.rx, e.ry); }

    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ULL;
};

} // namespace

void replayGraphics(cairo_t* cr, const std::vector<GraphicsCommand>& commands,
                    const ColorTransform& transform) {
    if (commands.empty()) return;
    Replayer(cr, transform).run(commands);
}

// How far strokes reach beyond half their thickness, at worst over the whole recording, in the
// drawing's own units. It is 0 when only round or bevel joints without square caps occur.
double strokeOverhang(const std::vector<GraphicsCommand>& commands) {
    double reach = 0;
    for (const auto& c : commands) {
        const auto* line = std::get_if<gfx::LineStyle>(&c);
        // Written as a negation so that NaN, which compares false, is skipped along with
        // hairlines.
        if (!line || !(line->thickness > 0)) continue;
        double half = line->thickness / 2;
        // A miter tip reaches up to 3 half widths from the line and a square cap's corner about
        // 1.41, so miter is tested first as the larger. At thickness 10 they add 5 * 2 = 10 and
        // about 2.07.
        double factor = line->joints == JointStyle::Miter ? MITER_LIMIT
                        : line->caps == CapsStyle::Square ? std::sqrt(2.0)
                                                          : 1;
        reach = std::max(reach, half * (factor - 1));
    }
    return reach;
}

std::uint64_t hashGraphics(const std::vector<GraphicsCommand>& commands) {
    Hasher h;
    for (const auto& c : commands) {
        // The kind goes in first: a MoveTo and a LineTo with the same coordinates would otherwise
        // hash alike.
        h.mix(std::uint64_t(c.index()));
        std::visit([&h](const auto& cmd) { h.on(cmd); }, c);
    }
    return h.value();
}

} // namespace vz::platform
