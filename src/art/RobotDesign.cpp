/*
 * Turns a robot described as a tree of limbs with keyed poses into flat timeline clips.
 * Registration runs the description, then defines clips for each limb and its layers and one for
 * the whole robot. To build that last one, robotPoseAt finds the eased pose of every frame, Solver
 * turns it into positions in robot space, and robotClipDesign stores the offsets from the resting
 * stance as keyframes. Descriptions are also kept by class name, so a base must be defined before
 * its variants. The inks, polygon, plate and rivet helpers at the end serve the drawings.
 */
#include "art/RobotDesign.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double FAR_SHADE = 0.72;
// Runs parallel to STYLES: entry i is the label and the style of frame i + 1 in each style clip.
constexpr const char* STYLE_LABELS[] = {"basic", "steam"};
constexpr RobotStyle STYLES[] = {RobotStyle::Basic, RobotStyle::Steam};

// The map is created on first use, so it is ready however early a robot gets registered.
std::unordered_map<std::string, DescribeRobot>& designs() {
    static std::unordered_map<std::string, DescribeRobot> all;
    return all;
}

// Each channel is scaled and clamped by itself, so a factor above 1 cannot spill into its
// neighbour, and fractions are cut off. At 0.72, 0x66E0FF becomes 0x49A1B7.
std::uint32_t scaleColour(std::uint32_t rgb, double f) {
    auto channel = [&](int shift) {
        return std::uint32_t(std::clamp(double((rgb >> shift) & 0xFF) * f, 0.0, 255.0)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Where a part stands and how it is turned, in robot space.
struct Placement {
    double x = 0, y = 0, angle = 0;
    pf::Point apply(pf::Point p) const { return pf::Matrix::compose(x, y, 1, 1, angle).apply(p); }
};

// Works out where limbs and markers stand for a pose. It keeps only a reference to the body, which
// must therefore outlive it, and results are indexed in the body's own order.
class Solver {
public:
    explicit Solver(const RobotBody& body) : body_(body) {
        for (size_t i = 0; i < body.limbs.size(); ++i)
            index_[body.limbs[i].name] = int(i);
        // Parents are checked before the first solve, because place looks them up without a
        // message of its own.
        for (const auto& limb : body.limbs) {
            if (!limb.parent.empty() && !index_.contains(limb.parent)) {
                throw std::invalid_argument("robot part '" + limb.name +
                                            "' hangs from the unknown part '" + limb.parent + "'");
            }
        }
        // Solving the resting stance here gives the ground level for later poses and also reports
        // a loop of parents at construction.
        restGround_ = ground(joints(Pose{}));
    }

    // The placements of the limbs, then the markers, for a pose.
    std::vector<Placement> solve(const Pose& pose) const {
        std::vector<Placement> out = joints(pose);
        // Moves the whole robot up or down until its lowest sole is back at the resting level:
        // with 520 at rest and 508 in the pose, everything drops by 12. Without soles there is
        // nothing to measure, so the pose stays as it is.
        if (pose.grounded && !body_.soles.empty()) {
            const double shift = restGround_ - ground(out);
            for (auto& p : out)
                p.y += shift;
        }
        // Markers are placed after the shift so that they move with their limb. A marker's parent
        // must be a limb, and it takes over that limb's angle.
        for (const auto& marker : body_.markers) {
            Placement parent = out[indexOf(marker.parent)];
            pf::Point at = parent.apply({marker.x, marker.y});
            out.push_back({at.x, at.y, parent.angle});
        }
        return out;
    }

    int indexOf(const std::string& name) const {
        auto found = index_.find(name);
        if (found == index_.end()) {
            throw std::invalid_argument("robot has no part '" + name + "'");
        }
        return found->second;
    }

private:
    // Limbs may be listed in any order: each one places its parent first, and the done flags make
    // sure a shared parent is worked out once.
    std::vector<Placement> joints(const Pose& pose) const {
        std::vector<Placement> out(body_.limbs.size());
        std::vector<char> done(body_.limbs.size(), 0);
        for (size_t i = 0; i < body_.limbs.size(); ++i)
            place(int(i), pose, out, done, 0);
        return out;
    }

    void place(int i, const Pose& pose, std::vector<Placement>& out, std::vector<char>& done,
               int depth) const {
        if (done[i]) return;
        // A chain without a loop cannot be deeper than the number of limbs. Since done is set only
        // after the parent is placed, a loop would otherwise recurse without end.
        if (depth > int(body_.limbs.size())) {
            throw std::invalid_argument("robot part '" + body_.limbs[i].name + "' hangs in a loop");
        }
        const RobotLimb& limb = body_.limbs[i];
        auto turn = pose.turn.find(limb.name);
        const double own = limb.angle + (turn == pose.turn.end() ? 0 : turn->second);
        if (limb.parent.empty()) {
            // Only root limbs take the pose's offset; the others receive it through their parent,
            // and adding it again would count it twice.
            out[i] = {limb.x + pose.dx, limb.y + pose.dy, own};
        } else {
            int p = index_.at(limb.parent);
            place(p, pose, out, done, depth + 1);
            pf::Point at = out[p].apply({limb.x, limb.y});
            // Turns add up along the chain: a thigh at 12, a shin at 4 and a foot at -16 stand at
            // 12, 16 and 0 in robot space.
            out[i] = {at.x, at.y, out[p].angle + own};
        }
        done[i] = 1;
    }

    // The lowest sole point (the largest y).
    double ground(const std::vector<Placement>& placed) const {
        double lowest = -1e9;
        for (const auto& [limb, point] : body_.soles)
            lowest = std::max(lowest, placed[indexOf(limb)].apply(point).y);
        return lowest;
    }

    const RobotBody& body_;
    std::unordered_map<std::string, int> index_;
    double restGround_ = 0;
};

// A joint missing from one pose counts as unturned there, so the result holds the joints of both.
// Going from a knee at 20 to a pose without it gives 15 at t 0.25.
Pose blend(const Pose& a, const Pose& b, double t) {
    Pose out;
    for (const auto& [joint, turn] : a.turn)
        out.turn[joint] = turn;
    for (const auto& [joint, turn] : b.turn)
        out.turn.try_emplace(joint, 0.0);
    for (auto& [joint, turn] : out.turn) {
        auto from = a.turn.find(joint);
        auto to = b.turn.find(joint);
        const double x = from == a.turn.end() ? 0 : from->second;
        const double y = to == b.turn.end() ? 0 : to->second;
        turn = x + (y - x) * t;
    }
    out.dx = a.dx + (b.dx - a.dx) * t;
    out.dy = a.dy + (b.dy - a.dy) * t;
    // One airborne key is enough to lift grounding from the spans on both sides of it; otherwise a
    // jump would be pulled back to the floor between its keys.
    out.grounded = a.grounded && b.grounded;
    return out;
}

// Keyframes of one channel over a run of frames, without the keys a straight line between their
// neighbours already gives.
void addChannel(std::vector<Keyframe>& keys, const std::string& part, int first,
                const std::vector<double>& values, std::optional<double> Keyframe::*channel) {
    const int n = int(values.size());
    for (int i = 0; i < n; ++i) {
        // The first and last values are kept even on a straight line, as they pin the run's ends
        // against its neighbours. Of 0, 2, 4, 7 the 2 is dropped, while the 4 stays because the
        // line through its neighbours gives 4.5.
        if (i > 0 && i < n - 1) {
            const double line = (values[i - 1] + values[i + 1]) / 2;
            if (std::abs(values[i] - line) < 0.02) continue;
        }
        Keyframe k = key(part, first + i);
        k.*channel = values[i];
        keys.push_back(std::move(k));
    }
}

// One stopped frame per style, so going to a label picks the look. A missing drawing still gets
// its frame and label, with nothing painted on it.
ClipDesign styleClip(const StyledDrawing& drawing, const Palette& palette) {
    ClipDesign c;
    c.totalFrames = 2;
    c.palette = palette;
    for (int i = 0; i < 2; ++i) {
        c.segments.push_back({i + 1, i + 1, {STYLE_LABELS[i]}, SegmentEnd::Stop, {}});
        RobotStyle style = STYLES[i];
        Drawing draw = [drawing, style](pf::Graphics& g, const Palette& p) {
            if (drawing) drawing(g, p, style);
        };
        c.parts.push_back(spanned(drawn(STYLE_LABELS[i], draw), i + 1, i + 1));
    }
    return c;
}

ClipDesign gunClip(const RobotBody& body, const Palette& palette) {
    ClipDesign c;
    // A clip needs at least one frame, even for a body without gun labels.
    c.totalFrames = std::max<int>(1, int(body.gunLabels.size()));
    c.palette = palette;
    for (size_t i = 0; i < body.gunLabels.size(); ++i) {
        const int frame = int(i) + 1;
        c.segments.push_back({frame, frame, {body.gunLabels[i]}, SegmentEnd::Stop, {}});
        auto draw = body.gunDrawing;
        c.parts.push_back(spanned(drawn("barrel" + std::to_string(frame),
                                        [draw, i](pf::Graphics& g, const Palette& p) {
                                            // The index counts from 0 while frames count from 1,
                                            // so the third label stands on frame 3 and draws look
                                            // 2.
                                            if (draw) draw(g, p, i);
                                        }),
                                  frame, frame));
    }
    return c;
}

// Layers from back to front: mechanism, gun, plating, trim. The nested clips are referred to by
// class name only, and those names must match the ones registerRobot defines.
ClipDesign limbClip(const std::string& robot, const RobotLimb& limb, const Palette& palette) {
    ClipDesign c;
    c.totalFrames = 1;
    c.palette = palette;
    if (limb.under) c.parts.push_back(drawn("under", limb.under));
    if (limb.gun) {
        c.parts.push_back(
            nested("gun", robotPartClass(robot, limb.name, "gun"), limb.gunX, limb.gunY));
    }
    c.parts.push_back(nested("primary", robotPartClass(robot, limb.name, "primary")));
    c.parts.push_back(nested("secondary", robotPartClass(robot, limb.name, "secondary")));
    return c;
}

void registerRobot(const std::string& className, const DescribeRobot& describe,
                   std::optional<Palette> palette) {
    // Shared, because the callbacks below still need the design after this function has returned.
    auto design = std::make_shared<RobotDesign>(describe());
    if (palette) design->palette = *palette;
    for (const auto& limb : design->body.limbs) {
        // A limb that names its own part class uses that clip as it is, so no clips are defined
        // for it and a palette change does not reach it.
        if (!limb.partClass.empty()) continue;
        // Far limbs get a darkened palette for all their layers, gun included, which sets them
        // apart from the near side.
        const Palette look = limb.far ? shaded(design->palette, FAR_SHADE) : design->palette;
        defineClip(robotPartClass(className, limb.name),
                   [className, limb, look] { return limbClip(className, limb, look); });
        defineClip(robotPartClass(className, limb.name, "primary"),
                   [limb, look] { return styleClip(limb.plating, look); });
        defineClip(robotPartClass(className, limb.name, "secondary"),
                   [limb, look] { return styleClip(limb.trim, look); });
        if (limb.gun) {
            defineClip(robotPartClass(className, limb.name, "gun"),
                       [design, look] { return gunClip(design->body, look); });
        }
    }
    // The timeline is built inside the callback, so a pose key outside its segment is reported
    // when that runs and not at registration.
    defineClip(className, [className, design] { return robotClipDesign(className, *design); });
}

} // namespace

// Gives names such as "basicMecha.head" for a limb and "basicMecha.head.primary" for one of its
// layers.
std::string robotPartClass(const std::string& robot, const std::string& limb,
                           const std::string& sub) {
    return robot + "." + limb + (sub.empty() ? "" : "." + sub);
}

// Defining a name again replaces the description that later variants start from; those already
// registered keep the design they were built with.
void defineRobot(const std::string& className, DescribeRobot describe) {
    designs()[className] = describe;
    registerRobot(className, describe, std::nullopt);
}

void defineRobotVariant(const std::string& className, const std::string& baseClassName,
                        const Palette& palette) {
    auto found = designs().find(baseClassName);
    if (found == designs().end()) {
        throw std::invalid_argument("robot '" + className +
                                    "' is a variant of the unknown robot '" + baseClassName + "'");
    }
    // Runs the base's description afresh and swaps the palette. The variant itself is not entered
    // among the designs, so describeRobot does not find it and it cannot be the base of another.
    registerRobot(className, found->second, palette);
}

RobotDesign describeRobot(const std::string& className) {
    auto found = designs().find(className);
    if (found == designs().end()) {
        throw std::invalid_argument("no robot design is registered as '" + className + "'");
    }
    return found->second();
}

// The first segment holding the frame decides, and a frame outside all of them gives the resting
// pose.
Pose robotPoseAt(const RobotDesign& design, int frame) {
    for (const auto& segment : design.segments) {
        if (frame < segment.first || frame > segment.last) continue;
        std::vector<PoseKey> keys = segment.keys;
        std::sort(keys.begin(), keys.end(),
                  [](const PoseKey& a, const PoseKey& b) { return a.at < b.at; });
        // A segment without keys at its ends starts and ends at rest.
        if (keys.empty() || keys.front().at > segment.first) {
            keys.insert(keys.begin(), PoseKey{segment.first, {}, Ease::EaseInOut});
        }
        if (keys.back().at < segment.last) keys.push_back({segment.last, {}, Ease::EaseInOut});
        // Pointers into the keys are taken only now, since the insertions above may move the
        // vector's storage.
        const PoseKey* before = &keys.front();
        const PoseKey* after = &keys.back();
        for (const auto& k : keys) {
            if (k.at <= frame) before = &k;
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            if (it->at >= frame) after = &*it;
        }
        // The frame lies exactly on a key, so its pose is returned as it stands; going on would
        // divide by zero.
        if (before->at == after->at) return before->pose;
        // With keys at 10 and 20, frame 15 gives 0.5, which is then shaped by the ease of the
        // earlier key.
        const double t = double(frame - before->at) / double(after->at - before->at);
        return blend(before->pose, after->pose, easeProgress(before->ease, t));
    }
    return {};
}

ClipDesign robotClipDesign(const std::string& className, const RobotDesign& design) {
    const RobotBody& body = design.body;
    Solver solver(body);
    ClipDesign c;
    c.totalFrames = design.totalFrames;
    c.palette = design.palette;
    c.parts = body.decor;
    // Limbs first, then markers, as the solver answers them.
    const std::vector<Placement> rest = solver.solve(Pose{});
    const size_t limbs = body.limbs.size();
    std::vector<std::string> names;
    for (size_t i = 0; i < limbs; ++i) {
        const RobotLimb& limb = body.limbs[i];
        PartDesign part =
            nested(limb.name,
                   limb.partClass.empty() ? robotPartClass(className, limb.name) : limb.partClass,
                   rest[i].x, rest[i].y);
        part.rotation = rest[i].angle;
        c.parts.push_back(std::move(part));
        names.push_back(limb.name);
    }
    for (size_t m = 0; m < body.markers.size(); ++m) {
        PartDesign marker;
        marker.name = body.markers[m].name;
        marker.clipClass = body.markers[m].clipClass;
        marker.x = rest[limbs + m].x;
        marker.y = rest[limbs + m].y;
        names.push_back(marker.name);
        c.parts.push_back(std::move(marker));
    }
    // Sorted in a copy, because the runs below are found by walking through the segments from the
    // first frame to the last.
    std::vector<RobotSegment> segments = design.segments;
    std::sort(segments.begin(), segments.end(),
              [](const RobotSegment& a, const RobotSegment& b) { return a.first < b.first; });
    for (const auto& s : segments) {
        for (const auto& k : s.keys) {
            if (k.at < s.first || k.at > s.last) {
                throw std::invalid_argument("robot '" + className + "': a pose key on frame " +
                                            std::to_string(k.at) + " lies outside its segment " +
                                            std::to_string(s.first) + ".." +
                                            std::to_string(s.last));
            }
        }
        c.segments.push_back({s.first, s.last, s.labels, SegmentEnd::Next, {}});
    }

    // Solve every frame, then write each part's channels segment by segment (poses are eased
    // only within a segment, and the frames outside every segment form runs of their own).
    std::vector<std::vector<Placement>> frames;
    frames.reserve(size_t(design.totalFrames));
    for (int f = 1; f <= design.totalFrames; ++f)
        frames.push_back(solver.solve(robotPoseAt(design, f)));
    // Segments at 5-10 and 15-20 in a clip of 25 frames give the runs 1-4, 5-10, 11-14, 15-20 and
    // 21-25. Segments must not overlap and must end by totalFrames, as each run is read straight
    // from the solved frames.
    std::vector<std::pair<int, int>> runs;
    int next = 1;
    for (const auto& s : segments) {
        if (s.first > next) runs.emplace_back(next, s.first - 1);
        runs.emplace_back(s.first, s.last);
        next = s.last + 1;
    }
    if (next <= design.totalFrames) runs.emplace_back(next, design.totalFrames);
    for (size_t part = 0; part < names.size(); ++part) {
        const Placement& home = rest[part];
        for (auto [first, last] : runs) {
            std::vector<double> dx, dy, turn;
            for (int f = first; f <= last; ++f) {
                const Placement& p = frames[size_t(f - 1)][part];
                dx.push_back(p.x - home.x);
                dy.push_back(p.y - home.y);
                turn.push_back(p.angle - home.angle);
            }
            addChannel(c.keyframes, names[part], first, dx, &Keyframe::dx);
            addChannel(c.keyframes, names[part], first, dy, &Keyframe::dy);
            // Markers come after the limbs in the list and get positions only, without rotation
            // keys.
            if (part < limbs)
                addChannel(c.keyframes, names[part], first, turn, &Keyframe::rotation);
        }
    }
    return c;
}

// Steam takes nothing but the glow from the palette, so robots in that style share the same brass,
// and the shading of far limbs changes only the glow among these inks.
RobotInks robotInks(const Palette& p, RobotStyle style) {
    if (style == RobotStyle::Steam) {
        // Brass plates with copper trim; the pilot's lamps keep their colour.
        return {0xF0CC78, 0xC08A3C, 0x6E4A22, 0xB8683A, 0x5A3018, 0x2A1A0C, p.glow};
    }
    return {p.light, p.primary, p.secondary, p.accent, p.dark, p.dark, p.glow};
}

Palette shaded(const Palette& p, double factor) {
    return {scaleColour(p.primary, factor), scaleColour(p.secondary, factor),
            scaleColour(p.accent, factor),  scaleColour(p.dark, factor),
            scaleColour(p.light, factor),   scaleColour(p.glow, factor)};
}

// Uses whatever line style is in force, so callers wanting a plain shape must have cleared it. The
// path returns to its first point to close itself.
void fillPolygon(pf::Graphics& g, std::uint32_t colour, const std::vector<pf::Point>& points,
                 double alpha) {
    if (points.empty()) return;
    g.beginFill(colour, alpha);
    g.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        g.lineTo(points[i].x, points[i].y);
    g.lineTo(points[0].x, points[0].y);
    g.endFill();
}

void drawPlate(pf::Graphics& g, const RobotInks& ink, const std::vector<pf::Point>& points) {
    if (points.empty()) return;
    // The gradient box is fitted to the outline's bounds so that light and dark reach the edges of
    // a plate of any size. The chest, from -74 to 90 and -186 to 8, gets a box of 164 by 194.
    double top = points[0].y, bottom = points[0].y, left = points[0].x, right = points[0].x;
    for (const auto& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    g.lineStyle(4, ink.outline, 1, pf::CapsStyle::Round, pf::JointStyle::Round);
    g.beginGradientFill(pf::GradientType::Linear, {ink.plateLight, ink.plate, ink.plateDark},
                        {1, 1, 1}, {0, 120, 255},
                        pf::Matrix::gradientBox(right - left, bottom - top, 60, left, top));
    g.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        g.lineTo(points[i].x, points[i].y);
    g.lineTo(points[0].x, points[0].y);
    g.endFill();
    // Clears the outline so that the stripes and rivets painted over the plate get none.
    g.lineStyle();
}

void drawRivets(pf::Graphics& g, const RobotInks& ink, const std::vector<pf::Point>& at,
                double radius) {
    g.beginFill(ink.trimDark);
    for (const auto& p : at)
        g.drawCircle(p.x, p.y, radius);
    g.endFill();
    // The highlight sits up and to the left, as if lit from there: a rivet of radius 4 gets a spot
    // of radius 1.6, moved by 1.2 both ways.
    g.beginFill(ink.plateLight, 0.8);
    for (const auto& p : at)
        g.drawCircle(p.x - radius * 0.3, p.y - radius * 0.3, radius * 0.4);
    g.endFill();
}

} // namespace vz::art
