#pragma once

#include "platform/geometry.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vz::platform {

enum class CapsStyle { Round, None, Square };
enum class JointStyle { Round, Miter, Bevel };
enum class GradientType { Linear, Radial };

namespace gfx {
struct LineStyle {
    double thickness; // NaN: no stroke
    std::uint32_t color;
    double alpha;
    CapsStyle caps;
    JointStyle joints;
};
struct SolidFill {
    std::uint32_t color;
    double alpha;
};
struct GradientFill {
    GradientType type;
    std::vector<std::uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios; // 0..255
    Matrix box;
};
struct EndFill {};
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
struct CurveTo {
    double cx, cy, x, y;
};
struct Rect {
    double x, y, w, h;
};
struct RoundRect {
    double x, y, w, h, ellipseW, ellipseH;
};
struct Ellipse {
    double cx, cy, rx, ry;
};
} // namespace gfx

using GraphicsCommand =
    std::variant<gfx::LineStyle, gfx::SolidFill, gfx::GradientFill, gfx::EndFill, gfx::MoveTo,
                 gfx::LineTo, gfx::CurveTo, gfx::Rect, gfx::RoundRect, gfx::Ellipse>;

// A recorded drawing, replayed by the renderer. Fills use the even-odd rule. Recorded art can be
// shared between instances: copies share the commands until one of them draws.
class Graphics {
public:
    void clear();
    void lineStyle(double thickness = -1, std::uint32_t color = 0, double alpha = 1,
                   CapsStyle caps = CapsStyle::Round, JointStyle joints = JointStyle::Round);
    void beginFill(std::uint32_t color, double alpha = 1);
    void beginGradientFill(GradientType type, std::vector<std::uint32_t> colors,
                           std::vector<double> alphas, std::vector<double> ratios,
                           const Matrix& box);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW,
                       double ellipseH = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);

    const std::vector<GraphicsCommand>& commands() const;
    bool empty() const { return commands().empty(); }
    // Bounds of everything drawn, strokes included; none when nothing is drawn.
    std::optional<Rectangle> bounds() const;
    // Whether a fill or a stroke covers the point.
    bool hitTest(double x, double y) const;
    // A digest of the commands, kept until the next one, that tells drawings apart.
    std::uint64_t digest() const;

private:
    void push(GraphicsCommand command);

    std::shared_ptr<std::vector<GraphicsCommand>> commands_;
    mutable std::optional<std::optional<Rectangle>> bounds_;
    mutable std::optional<std::uint64_t> digest_;
};

// The outline of a recorded drawing, for hit testing and bounds. Curves, ellipses and rounded
// corners are flattened into short segments.
struct FlatShape {
    using Polygon = std::vector<Point>;
    struct Stroke {
        Polygon points;
        bool closed;
        double thickness;
    };
    std::vector<std::vector<Polygon>> fills; // each group is filled together (even-odd)
    std::vector<Stroke> strokes;
};
FlatShape flatten(const std::vector<GraphicsCommand>& commands);

} // namespace vz::platform
