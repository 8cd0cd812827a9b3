/*
 * Compiles a clip's design into a read-only Timeline. The design is checked first, and a fault
 * throws std::invalid_argument naming the clip. Labels are then resolved to frame numbers, and the
 * keyframes are worked out into a finished pose for each frame of each animated part, so that no
 * easing is left to do at playback. Segments bound the easing: a key has no effect on frames
 * outside its own segment.
 */
#include "art/Timeline.hpp"

#include "platform/tween.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace vz::art {

namespace {

// The channels of a pose: six eased values and the nested clip's frame, which is rounded.
constexpr int CHANNELS = 7;
// The frame channel comes last so that every lower number can index the two member tables
// directly. All the tables here must list the channels in the same order.
constexpr int FRAME_CHANNEL = 6;
constexpr std::array<const char*, CHANNELS> CHANNEL_NAMES = {
    "dx", "dy", "rotation", "scaleX", "scaleY", "alpha", "frame"};
// The value a channel takes on frames whose segment holds no key for it: no offset or turn, full
// size and opacity, frame 0.
constexpr std::array<double, CHANNELS> REST = {0, 0, 0, 1, 1, 1, 0};
constexpr std::array<std::optional<double> Keyframe::*, FRAME_CHANNEL> KEY_VALUES = {
    &Keyframe::dx,     &Keyframe::dy,     &Keyframe::rotation,
    &Keyframe::scaleX, &Keyframe::scaleY, &Keyframe::alpha};
constexpr std::array<float PartPose::*, FRAME_CHANNEL> POSE_VALUES = {
    &PartPose::dx,     &PartPose::dy,     &PartPose::rotation,
    &PartPose::scaleX, &PartPose::scaleY, &PartPose::alpha};

// An empty result means that the keyframe leaves this channel alone, which differs from setting it
// to 0.
std::optional<double> channelOf(const Keyframe& k, int channel) {
    if (channel < FRAME_CHANNEL) return k.*KEY_VALUES[channel];
    return k.frame ? std::optional<double>(*k.frame) : std::nullopt;
}

void store(PartPose& pose, int channel, double value) {
    if (channel < FRAME_CHANNEL) {
        pose.*POSE_VALUES[channel] = float(value);
    } else {
        // Nested frames are eased as fractions and rounded to the nearest whole one, halves away
        // from zero, so 2.5 becomes 3.
        pose.frame = int(std::lround(value));
    }
}

// The ease shapes the way from this key to the next one; the later key's ease plays no part in
// that stretch.
struct Key {
    int at;
    double value;
    Ease ease;
};

class Checker {
public:
    explicit Checker(const std::string& className) : className_(className) {}
    void require(bool ok, const std::string& fault) const {
        if (!ok) throw std::invalid_argument("clip '" + className_ + "': " + fault);
    }

private:
    // Only a reference is kept, so the name must outlive the checker, as the parameter of compile
    // does.
    const std::string& className_;
};

std::string range(int first, int last) {
    return std::to_string(first) + ".." + std::to_string(last);
}

// The first and last frame of the segment that holds each frame; frames outside every segment
// form segments of their own, one per gap.
std::vector<std::pair<int, int>> regionsOf(int total, const std::vector<SegmentDesign>& segments) {
    // Frames count from 1, so a first frame of 0 can mark one not yet claimed, and entry 0 is just
    // padding. Segments must have passed the range checks before this, because the writes below
    // are not bounded.
    std::vector<std::pair<int, int>> region(size_t(total) + 1, {0, 0});
    for (const auto& s : segments) {
        for (int f = s.first; f <= s.last; ++f)
            region[f] = {s.first, s.last};
    }
    // Each run of unclaimed frames becomes one region. A 30 frame clip with a segment 2..30 gets
    // 1..1 for its first frame, and a 12 frame clip without segments gets 1..12 throughout.
    for (int f = 1; f <= total;) {
        if (region[f].first) {
            ++f;
            continue;
        }
        int end = f;
        while (end + 1 <= total && !region[end + 1].first)
            ++end;
        for (int g = f; g <= end; ++g)
            region[g] = {f, end};
        f = end + 1;
    }
    return region;
}

} // namespace

// compile calls this only for frames strictly between two keys, so t is above 0 and below 1 there.
double easeProgress(Ease ease, double t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::EaseOut:
        return platform::easeValue(platform::Ease::EaseOutQuad, t);
    case Ease::EaseInOut:
        return platform::easeValue(platform::Ease::EaseInOutQuad, t);
    }
    return t;
}

// Returns -1 for an unknown name, which compile turns into an error for keyframes.
int Timeline::partIndex(const std::string& name) const {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].name == name) return int(i);
    }
    return -1;
}

// Takes the design by value because it sorts the segments and then moves them and the parts out of
// it.
std::shared_ptr<const Timeline> Timeline::compile(const std::string& className, ClipDesign design) {
    Checker check(className);
    auto tl = std::make_shared<Timeline>();
    tl->className_ = className;
    const int total = design.totalFrames;
    check.require(total >= 1, "needs at least one frame");
    tl->totalFrames_ = total;
    tl->palette_ = design.palette;

    // Once sorted by first frame, comparing each segment with the one before is enough to find any
    // overlap, and the labels are stored in timeline order.
    std::sort(design.segments.begin(), design.segments.end(),
              [](const SegmentDesign& a, const SegmentDesign& b) { return a.first < b.first; });
    std::map<std::string, int> labelFrames;
    int previousLast = 0;
    for (const auto& s : design.segments) {
        std::string where = "segment " + range(s.first, s.last);
        check.require(s.first >= 1 && s.first <= s.last && s.last <= total,
                      where + " is outside frames 1.." + std::to_string(total));
        check.require(s.first > previousLast, where + " overlaps the segment before it");
        previousLast = s.last;
        for (const auto& label : s.labels) {
            check.require(!label.empty(), where + " has an empty label");
            check.require(labelFrames.emplace(label, s.first).second,
                          "label '" + label + "' is used twice");
            tl->labels_.emplace_back(label, s.first);
        }
        // Both sides must agree: a looping segment needs a label to return to, and any other must
        // not name one.
        check.require((s.end == SegmentEnd::Loop) == !s.loopLabel.empty(),
                      where + (s.end == SegmentEnd::Loop ? " loops without a loop label"
                                                         : " has a loop label but does not loop"));
    }
    // This needs a second pass because a loop label may belong to a later segment, so all labels
    // must be known first. Segments that run on get no end action, and a stop keeps loop frame 0.
    for (const auto& s : design.segments) {
        if (s.end == SegmentEnd::Next) continue;
        int loopFrame = 0;
        if (s.end == SegmentEnd::Loop) {
            auto found = labelFrames.find(s.loopLabel);
            check.require(found != labelFrames.end(), "segment " + range(s.first, s.last) +
                                                          " loops to the missing label '" +
                                                          s.loopLabel + "'");
            loopFrame = found->second;
        }
        tl->endActions_.push_back({s.last, s.end, loopFrame});
    }

    std::set<std::string> names;
    for (const auto& p : design.parts) {
        check.require(!p.name.empty(), "a part has no name");
        check.require(names.insert(p.name).second, "part '" + p.name + "' is declared twice");
        // Counts the ways in which the part gets its content. None at all is accepted; more than
        // one is not.
        int kinds = bool(p.drawing) + !p.clipClass.empty() + bool(p.make);
        check.require(kinds <= 1,
                      "part '" + p.name + "' is more than one of a drawing, a clip and a factory");
        if (p.hasSpan()) {
            check.require(p.spanFirst <= p.spanLast && p.spanLast <= total,
                          "part '" + p.name + "' has the span " + range(p.spanFirst, p.spanLast) +
                              " outside frames 1.." + std::to_string(total));
        }
    }
    tl->segments_ = std::move(design.segments);
    // The parts must be in place before the keyframes are read, since partIndex searches this
    // list.
    tl->parts_ = std::move(design.parts);

    // Keys per part and channel, checked.
    const size_t partCount = tl->parts_.size();
    std::vector<std::array<std::vector<Key>, CHANNELS>> keys(partCount);
    for (const auto& k : design.keyframes) {
        int part = tl->partIndex(k.part);
        std::string where =
            "keyframe on frame " + std::to_string(k.at) + " of part '" + k.part + "'";
        check.require(part >= 0, where + ": no such part");
        check.require(k.at >= 1 && k.at <= total,
                      where + " is outside frames 1.." + std::to_string(total));
        const PartDesign& target = tl->parts_[part];
        check.require(!target.hasSpan() || (k.at >= target.spanFirst && k.at <= target.spanLast),
                      where + " is outside the part's span");
        check.require(!k.frame || !target.clipClass.empty(),
                      where + " sets a frame on a part that is not a nested clip");
        for (int c = 0; c < CHANNELS; ++c) {
            auto value = channelOf(k, c);
            if (!value) continue;
            auto& list = keys[part][c];
            // Several keyframes may share a part and a frame as long as they set different
            // channels; the same channel twice would leave its value ambiguous.
            check.require(std::none_of(list.begin(), list.end(),
                                       [&](const Key& other) { return other.at == k.at; }),
                          where + " sets " + CHANNEL_NAMES[c] + " twice");
            list.push_back({k.at, *value, k.ease});
        }
    }

    // A part without any keys keeps -1 and takes no space in the pose table. The two lists map in
    // opposite directions, part to column and column to part.
    tl->columnOf_.assign(partCount, -1);
    for (size_t p = 0; p < partCount; ++p) {
        bool animated = std::any_of(keys[p].begin(), keys[p].end(),
                                    [](const std::vector<Key>& list) { return !list.empty(); });
        if (!animated) continue;
        tl->columnOf_[p] = int(tl->columnPart_.size());
        tl->columnPart_.push_back(int(p));
    }

    const size_t columns = tl->columnPart_.size();
    // Poses lie frame by frame, one for each column, so frame f starts at (f - 1) * columns.
    tl->poses_.assign(size_t(total) * columns, PartPose{});
    auto regions = regionsOf(total, tl->segments_);
    for (size_t col = 0; col < columns; ++col) {
        for (int c = 0; c < CHANNELS; ++c) {
            auto list = keys[tl->columnPart_[col]][c];
            std::sort(list.begin(), list.end(),
                      [](const Key& a, const Key& b) { return a.at < b.at; });
            for (int f = 1; f <= total; ++f) {
                auto [first, last] = regions[f];
                // The keys of this frame's segment that stand on either side of it.
                const Key* before = nullptr;
                const Key* after = nullptr;
                for (const auto& k : list) {
                    // Skipping keys from other segments stops motion from easing across a
                    // boundary, for instance from the end of one loop into the start of the next
                    // look.
                    if (k.at < first || k.at > last) continue;
                    // As the list is sorted, the last match is the nearest key at or before the
                    // frame, and the first match below is the nearest at or after it. On a key's
                    // own frame both point to that key.
                    if (k.at <= f) before = &k;
                    if (k.at >= f && !after) after = &k;
                }
                double value = REST[c];
                if (before && after && before != after) {
                    double t = double(f - before->at) / double(after->at - before->at);
                    // With alpha 1 on frame 10 and 0.45 on frame 44, frame 27 has t = 17 / 34 =
                    // 0.5; EaseInOut leaves that at 0.5, which gives 0.725.
                    value = before->value +
                            (after->value - before->value) * easeProgress(before->ease, t);
                } else if (before || after) {
                    // On a key's own frame, or with keys on one side only, the nearest key's value
                    // holds. A segment's first key therefore also applies to the frames before it,
                    // back to the segment's start.
                    value = (before ? before : after)->value;
                }
                store(tl->poses_[size_t(f - 1) * columns + col], c, value);
            }
        }
    }
    return tl;
}

} // namespace vz::art
