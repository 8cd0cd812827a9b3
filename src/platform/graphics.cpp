/*
 * Records drawing calls as a list of commands and answers geometric questions about them. Each
 * drawing method turns its arguments into one command and hands it to push(), which first detaches
 * a list shared with other copies, appends, asks for a redraw and drops the cached bounds and
 * digest. Bounds and hit tests replay the list through Flattener, which reduces it to fill groups
 * and strokes made of straight segments. hitTest() calls bounds() first, so the cached box rejects
 * distant points before the list is flattened again.
 */
#include "platform/graphics.hpp"

#include "platform/render_graphics.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

#include <cmath>
#include <numbers>

namespace vz::platform {

namespace {

// Gives commands() something to return by reference while a drawing has no list of its own.
const std::vector<GraphicsCommand>& noCommands() {
    static const std::vector<GraphicsCommand> none;
    return none;
}

// A drawing does not know the object it belongs to: any change asks the stage for a frame.
void redrawStage() {
    // Without a current runtime the change is still recorded, just with no frame requested.
    if (Runtime* rt = Runtime::currentOrNull()) rt->stage().requestRedraw();
}

// Segment counts: 12 for each curve, 48 for a full ellipse, 8 for each rounded corner. The points
// lie on the true curve, so the chords cut slightly inside it: at radius 100 a 48-sided circle is
// at most about 0.2 short.
constexpr int CURVE_STEPS = 12;
constexpr int ELLIPSE_STEPS = 48;
constexpr int CORNER_STEPS = 8;

// The first point is not repeated at the end, since users of the polygon close it themselves.
void addEllipse(FlatShape::Polygon& poly, double cx, double cy, double rx, double ry) {
    for (int i = 0; i < ELLIPSE_STEPS; ++i) {
        double t = 2 * std::numbers::pi * i / ELLIPSE_STEPS;
        poly.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
}

void addRoundRect(FlatShape::Polygon& poly, const gfx::RoundRect& r) {
    // The ellipse sizes are full diameters, so they are halved, then held to half the side so that
    // neighbouring corners cannot overlap: w = 10 with ellipseW = 30 gives rx = 5.
    double rx = std::min(std::abs(r.ellipseW) / 2, std::abs(r.w) / 2);
    double ry = std::min(std::abs(r.ellipseH) / 2, std::abs(r.h) / 2);
    struct Corner {
        double cx, cy, start;
    };
    // Arc centres with their start angles in degrees, in the order top right, bottom right, bottom
    // left, top left. With y pointing down, -90 is the top of the arc, and the straight sides
    // appear by joining one arc's end to the next one's start.
    const Corner corners[4] = {{r.x + r.w - rx, r.y + ry, -90},
                               {r.x + r.w - rx, r.y + r.h - ry, 0},
                               {r.x + rx, r.y + r.h - ry, 90},
                               {r.x + rx, r.y + ry, 180}};
    for (const auto& c : corners) {
        for (int i = 0; i <= CORNER_STEPS; ++i) {
            double t = (c.start + 90.0 * i / CORNER_STEPS) * std::numbers::pi / 180;
            poly.push_back({c.cx + rx * std::cos(t), c.cy + ry * std::sin(t)});
        }
    }
}

bool insideEvenOdd(const std::vector<FlatShape::Polygon>& group, double x, double y) {
    bool inside = false;
    for (const auto& poly : group) {
        // Starting j at the last point makes the closing edge part of the walk. For an empty
        // polygon j wraps around, but the loop body never runs.
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const Point& a = poly[i];
            const Point& b = poly[j];
            // Counts edges crossed by a ray going right from the point. The uneven comparison
            // counts a vertex shared by two edges once and skips horizontal edges, which would
            // divide by zero. For a square from 0 to 10 and the point (5, 5) only the edge at x =
            // 10 toggles, giving inside; a second square around the point toggles back, giving a
            // hole.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

double segmentDistance(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // Projects p onto the line and clamps to the segment, so beyond an end the distance is to that
    // end. A segment of zero length uses t = 0, the distance to a.
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Walks the commands the way the renderer does: a fill group runs from a fill command to the
// next fill command or endFill; moveTo/lineTo/curveTo build a path closed at the group's end.
class Flattener {
public:
    // The final finishFill() also flushes a path or fill that the commands left open. The result
    // is moved out, so a Flattener serves one run.
    FlatShape run(const std::vector<GraphicsCommand>& commands) {
        for (const auto& c : commands)
            std::visit([this](const auto& cmd) { on(cmd); }, c);
        finishFill();
        return std::move(out_);
    }

private:
    void on(const gfx::LineStyle& s) {
        finishStroke();
        // Zero means no stroke here, while a requested thickness below 1 is widened to 1: NaN
        // gives 0, 0 gives 1, 3 stays 3. The path so far was ended above while stroke_ still held
        // the old width.
        stroke_ = std::isnan(s.thickness) || s.thickness < 0 ? 0 : std::max(s.thickness, 1.0);
    }
    // Colours do not matter for the outline; both kinds of fill only mark where a group begins.
    void on(const gfx::SolidFill&) { startFill(); }
    void on(const gfx::GradientFill&) { startFill(); }
    void on(const gfx::EndFill&) { finishFill(); }
    void on(const gfx::MoveTo& m) {
        finishPath();
        pen_ = {m.x, m.y};
        path_.push_back(pen_);
    }
    void on(const gfx::LineTo& l) {
        // After a shape or a fill change the path is empty, so it resumes from the pen, which
        // those commands leave where it was.
        if (path_.empty()) path_.push_back(pen_);
        pen_ = {l.x, l.y};
        path_.push_back(pen_);
    }
    void on(const gfx::CurveTo& q) {
        if (path_.empty()) path_.push_back(pen_);
        Point p0 = pen_;
        // Starts at 1 because the curve's first point is already in the path. With x going from 0
        // to 0 and control x 10, step 6 has t = 0.5 and gives x = 5.
        for (int i = 1; i <= CURVE_STEPS; ++i) {
            double t = double(i) / CURVE_STEPS, u = 1 - t;
            path_.push_back({u * u * p0.x + 2 * u * t * q.cx + t * t * q.x,
                             u * u * p0.y + 2 * u * t * q.cy + t * t * q.y});
        }
        pen_ = {q.x, q.y};
    }
    void on(const gfx::Rect& r) {
        closedShape({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
    }
    void on(const gfx::RoundRect& r) {
        FlatShape::Polygon poly;
        addRoundRect(poly, r);
        closedShape(std::move(poly));
    }
    void on(const gfx::Ellipse& e) {
        FlatShape::Polygon poly;
        addEllipse(poly, e.cx, e.cy, e.rx, e.ry);
        closedShape(std::move(poly));
    }

    void closedShape(FlatShape::Polygon poly) {
        finishPath();
        // The group takes a copy first, because the stroke below may move the polygon away.
        if (filling_) group_.push_back(poly);
        if (stroke_ > 0) out_.strokes.push_back({std::move(poly), true, stroke_});
    }
    void finishPath() {
        if (path_.size() >= 2) {
            if (filling_) group_.push_back(path_);
            // Marked open, so the stroke has no edge from last point to first, although the fill
            // test closes the same path. A path of a single point, such as a lone moveTo, is
            // dropped.
            if (stroke_ > 0) out_.strokes.push_back({path_, false, stroke_});
        }
        path_.clear();
    }
    void finishStroke() {
        // A new line style ends the current stroke segment but not the fill's outline.
        if (path_.size() >= 2 && stroke_ > 0) {
            out_.strokes.push_back({path_, false, stroke_});
            Point last = path_.back();
            if (filling_) group_.push_back(path_);
            path_ = {last};
        }
    }
    void startFill() {
        finishFill();
        filling_ = true;
    }
    void finishFill() {
        // Must come while filling_ is still true, so that the path being traced joins this group.
        finishPath();
        if (!group_.empty()) out_.fills.push_back(std::move(group_));
        group_.clear();
        filling_ = false;
    }

    FlatShape out_;
    std::vector<FlatShape::Polygon> group_;
    FlatShape::Polygon path_;
    Point pen_;
    bool filling_ = false;
    double stroke_ = 0;
};

} // namespace

FlatShape flatten(const std::vector<GraphicsCommand>& commands) {
    return Flattener{}.run(commands);
}

const std::vector<GraphicsCommand>& Graphics::commands() const {
    return commands_ ? *commands_ : noCommands();
}

void Graphics::push(GraphicsCommand command) {
    if (!commands_) {
        commands_ = std::make_shared<std::vector<GraphicsCommand>>();
    } else if (commands_.use_count() > 1) {
        // Copy on write: if A and B share a list and A draws, A gets its own copy and B keeps the
        // old one. The count is a reliable test only while no other thread copies or destroys a
        // sharer.
        commands_ = std::make_shared<std::vector<GraphicsCommand>>(*commands_);
    }
    commands_->push_back(std::move(command));
    redrawStage();
    bounds_.reset();
    digest_.reset();
}

void Graphics::clear() {
    // Lets go of this object's handle only; copies sharing the list keep their drawing.
    commands_.reset();
    bounds_.reset();
    digest_.reset();
    redrawStage();
}

std::uint64_t Graphics::digest() const {
    if (!digest_) digest_ = hashGraphics(commands());
    return *digest_;
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha, CapsStyle caps,
                         JointStyle joints) {
    // A negative thickness, the default, is stored as NaN, so calling this without arguments turns
    // the stroke off.
    push(gfx::LineStyle{thickness < 0 ? std::nan("") : thickness, color, alpha, caps, joints});
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    push(gfx::SolidFill{color, alpha});
}

void Graphics::beginGradientFill(GradientType type, std::vector<std::uint32_t> colors,
                                 std::vector<double> alphas, std::vector<double> ratios,
                                 const Matrix& box) {
    push(gfx::GradientFill{type, std::move(colors), std::move(alphas), std::move(ratios), box});
}

void Graphics::endFill() {
    push(gfx::EndFill{});
}
void Graphics::moveTo(double x, double y) {
    push(gfx::MoveTo{x, y});
}
void Graphics::lineTo(double x, double y) {
    push(gfx::LineTo{x, y});
}
void Graphics::curveTo(double cx, double cy, double x, double y) {
    push(gfx::CurveTo{cx, cy, x, y});
}
void Graphics::drawRect(double x, double y, double w, double h) {
    push(gfx::Rect{x, y, w, h});
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW,
                             double ellipseH) {
    push(gfx::RoundRect{x, y, w, h, ellipseW, ellipseH < 0 ? ellipseW : ellipseH});
}
void Graphics::drawCircle(double x, double y, double radius) {
    push(gfx::Ellipse{x, y, radius, radius});
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
    // Here x and y are the corner of the enclosing box, not the centre as in drawCircle: (0, 0,
    // 10, 20) becomes centre (5, 10) with radii 5 and 10.
    push(gfx::Ellipse{x + w / 2, y + h / 2, w / 2, h / 2});
}

std::optional<Rectangle> Graphics::bounds() const {
    // The outer optional says whether bounds were computed, the inner one whether anything was
    // drawn, so an empty drawing is cached too.
    if (bounds_) return *bounds_;
    FlatShape shape = flatten(commands());
    std::optional<Rectangle> result;
    auto include = [&](const FlatShape::Polygon& poly, double pad) {
        for (const auto& p : poly) {
            // Each point grows to a square of half the stroke width on every side. A line from (0,
            // 0) to (10, 0) of thickness 4 gives x = -2, y = -2, width 14, height 4.
            Rectangle r{p.x - pad, p.y - pad, 2 * pad, 2 * pad};
            if (!result) {
                result = r;
            } else {
                double l = std::min(result->x, r.x), t = std::min(result->y, r.y);
                double rt = std::max(result->right(), r.right());
                double b = std::max(result->bottom(), r.bottom());
                *result = {l, t, rt - l, b - t};
            }
        }
    };
    for (const auto& group : shape.fills) {
        for (const auto& poly : group)
            include(poly, 0);
    }
    for (const auto& s : shape.strokes)
        include(s.points, s.thickness / 2);
    bounds_ = result;
    return result;
}

bool Graphics::hitTest(double x, double y) const {
    auto b = bounds();
    if (!b || x < b->x || y < b->y || x > b->right() || y > b->bottom()) return false;
    FlatShape shape = flatten(commands());
    for (const auto& group : shape.fills) {
        if (insideEvenOdd(group, x, y)) return true;
    }
    for (const auto& s : shape.strokes) {
        const auto& pts = s.points;
        for (size_t i = 1; i < pts.size(); ++i) {
            if (segmentDistance({x, y}, pts[i - 1], pts[i]) <= s.thickness / 2) return true;
        }
        // Only closed outlines stroke the edge from last point to first. With two points that edge
        // is the one already tested.
        if (s.closed && pts.size() > 2 &&
            segmentDistance({x, y}, pts.back(), pts.front()) <= s.thickness / 2) {
            return true;
        }
    }
    return false;
}

} // namespace vz::platform
