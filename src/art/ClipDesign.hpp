#pragma once

#include "art/Palette.hpp"
#include "platform/display_object.hpp"
#include "platform/graphics.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vz::art {

// How a pose keyframe eases into the next keyframe of the same part and segment.
enum class Ease { Linear, EaseInOut, EaseOut };

// What a segment does on its last frame. Next runs on into the following frame.
enum class SegmentEnd { Next, Stop, Loop };

// A run of frames entered by its labels (all on its first frame).
struct SegmentDesign {
    int first = 1;
    int last = 1;
    std::vector<std::string> labels;
    SegmentEnd end = SegmentEnd::Next;
    std::string loopLabel; // for Loop: the label played from the last frame
};

// Records a part's drawing; called once per class (and palette), shared by every instance.
using Drawing = std::function<void(platform::Graphics&, const Palette&)>;

// A part is a drawing, a nested clip created by class name, or an object a factory makes (a text
// field the code captions later); a part with none of these is an empty marker (a weapon point).
struct PartDesign {
    std::string name;
    Drawing drawing;
    std::string clipClass;
    std::function<platform::DisplayObjectPtr()> make;
    // The clip classes that `make` creates, so that preparing this clip compiles them ahead.
    std::vector<std::string> creates;
    // Rest placement; poses are offsets from it (dx, dy, rotation added; scales multiplied).
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // A part with a span exists only while the playhead is inside [spanFirst, spanLast]. Span parts
    // sit above the other parts, in their declared order among themselves.
    int spanFirst = 0, spanLast = 0;
    bool hasSpan() const { return spanFirst > 0; }
};

// A pose keyframe of one part on one frame. Unset channels are left to other keyframes; a channel
// with no keyframe in a segment stays at rest there. `frame` poses a nested clip's own playhead.
struct Keyframe {
    std::string part;
    int at = 1;
    std::optional<double> dx, dy, rotation, scaleX, scaleY, alpha;
    std::optional<int> frame;
    Ease ease = Ease::Linear;
};

// Everything a clip class is made of. Poses are eased only between keyframes of the same segment
// (frames outside every segment form segments of their own), so jumps never blend two segments.
struct ClipDesign {
    int totalFrames = 1;
    Palette palette;
    std::vector<SegmentDesign> segments;
    std::vector<PartDesign> parts;
    std::vector<Keyframe> keyframes;
};

} // namespace vz::art
