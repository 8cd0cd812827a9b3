#pragma once

#include "art/ClipDesign.hpp"
#include "art/Palette.hpp"
#include "platform/geometry.hpp"
#include "platform/graphics.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The robot art toolkit. A robot is a body of named parts hung from joints (each part its own
// clip, with `primary` and `secondary` sub-clips that carry the styles "basic" and "steam", and
// a `gun` sub-clip on the arms that hold one), segments with their entry labels, and pose keys
// in joint angles. Poses are solved into per-part keyframes once per class, so every instance
// shares one frames x parts table. Segments start and end in the rest pose unless their keys say
// otherwise, so the queue's jumps between them never pop.
namespace vz::art {

enum class RobotStyle { Basic, Steam };

// A drawing in one of the two styles.
using StyledDrawing = std::function<void(platform::Graphics&, const Palette&, RobotStyle)>;

// One part of the body. Its drawings have their origin at its joint and hang along +y at rest.
struct RobotLimb {
    std::string name;
    std::string parent;    // "" hangs from the robot's origin
    double x = 0, y = 0;   // the joint, in the parent's space (the robot's for a root part)
    double angle = 0;      // rest turn relative to the parent, degrees clockwise
    Drawing under;         // beneath the plating (joints, frame), drawn in every style
    StyledDrawing plating; // the `primary` sub-clip
    StyledDrawing trim;    // the `secondary` sub-clip
    bool far = false;      // the far side: drawn in a shaded palette
    bool gun = false;      // carries a `gun` sub-clip at (gunX, gunY)
    double gunX = 0, gunY = 0;
    // A part clip of its own class (a pulse light, a hand) in place of the styled drawings.
    std::string partClass;
};

// A point that follows a part: an empty marker, or a part clip of that class riding on the part.
struct RobotMarker {
    std::string name;
    std::string parent;
    double x = 0, y = 0;
    std::string clipClass;
};

struct RobotBody {
    std::vector<PartDesign> decor; // unposed drawings beneath the body (a shadow)
    std::vector<RobotLimb> limbs;  // back to front
    std::vector<RobotMarker> markers;
    // Points of parts that stand on the ground: a grounded pose keeps the lowest on the ground.
    std::vector<std::pair<std::string, platform::Point>> soles;
    // The gun's labels (one stopped frame each) and its drawing for each of them.
    std::vector<std::string> gunLabels;
    std::function<void(platform::Graphics&, const Palette&, std::size_t look)> gunDrawing;
};

// Joint turns (degrees, added to the rest turns) and an offset of the whole body.
struct Pose {
    std::map<std::string, double> turn;
    double dx = 0, dy = 0;
    bool grounded = true;
};

struct PoseKey {
    int at = 1;
    Pose pose;
    Ease ease = Ease::EaseInOut;
};

struct RobotSegment {
    int first = 1, last = 1;
    std::vector<std::string> labels;
    std::vector<PoseKey> keys;
};

struct RobotDesign {
    int totalFrames = 1;
    Palette palette;
    RobotBody body;
    std::vector<RobotSegment> segments;
};

using DescribeRobot = std::function<RobotDesign()>;

// Registers a robot's art under its class name, with its part clips (named after it, see
// robotPartClass). Compiled on first use.
void defineRobot(const std::string& className, DescribeRobot describe);
// The body and timeline of another robot in another palette (a twin, a Mk II).
void defineRobotVariant(const std::string& className, const std::string& baseClassName,
                        const Palette& palette);

// The design of a robot registered with defineRobot; throws std::invalid_argument for another
// name.
RobotDesign describeRobot(const std::string& className);

// The class of a robot's part clip, and of its sub-clips ("primary", "secondary", "gun").
std::string robotPartClass(const std::string& robot, const std::string& limb,
                           const std::string& sub = {});

// The pose of a frame: eased between the keys of its segment, rest outside every segment.
Pose robotPoseAt(const RobotDesign& design, int frame);
// The whole design as a clip design (what defineRobot compiles).
ClipDesign robotClipDesign(const std::string& className, const RobotDesign& design);

// The colours of a style: plating from light to dark, trim, and outline.
struct RobotInks {
    std::uint32_t plateLight, plate, plateDark, trim, trimDark, outline, glow;
};
RobotInks robotInks(const Palette& palette, RobotStyle style);
// A palette darkened by the factor (the far side of a body).
Palette shaded(const Palette& palette, double factor);

// A closed plate with a vertical gradient and an outline.
void drawPlate(platform::Graphics& g, const RobotInks& ink,
               const std::vector<platform::Point>& points);
// A filled polygon in one colour, no outline.
void fillPolygon(platform::Graphics& g, std::uint32_t colour,
                 const std::vector<platform::Point>& points, double alpha = 1);
// Rivets (steam) or panel dots (basic) at the points.
void drawRivets(platform::Graphics& g, const RobotInks& ink, const std::vector<platform::Point>& at,
                double radius);

} // namespace vz::art
