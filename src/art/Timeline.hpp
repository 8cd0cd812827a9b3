#pragma once

#include "art/ClipDesign.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vz::art {

// One part's pose on one frame, as offsets from its rest placement. frame 0 leaves a nested
// clip's playhead alone.
struct PartPose {
    float dx = 0, dy = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
    int frame = 0;
};

// What the engine does on a segment's last frame: stop, or play on from the loop frame.
struct EndAction {
    int frame;
    SegmentEnd end;
    int loopFrame;
};

// A clip class's compiled timeline: labels, segment ends, parts and the frames x parts pose
// table, computed once and shared by every instance (and by colour variants of the design).
// Only parts with keyframes get a column; the others keep their rest placement.
class Timeline {
public:
    // Checks the description and precomputes its poses; throws std::invalid_argument naming the
    // class and the fault.
    static std::shared_ptr<const Timeline> compile(const std::string& className, ClipDesign design);

    const std::string& className() const { return className_; }
    int totalFrames() const { return totalFrames_; }
    const std::vector<std::pair<std::string, int>>& labels() const { return labels_; }
    const std::vector<SegmentDesign>& segments() const { return segments_; }
    const std::vector<EndAction>& endActions() const { return endActions_; }
    const std::vector<PartDesign>& parts() const { return parts_; }
    const Palette& palette() const { return palette_; }

    int columns() const { return static_cast<int>(columnPart_.size()); }
    int columnPart(int column) const { return columnPart_[column]; }
    // The column of a part, or -1 for a part that is never posed.
    int columnOf(int part) const { return columnOf_[part]; }
    // The poses of every column on a frame (1..totalFrames).
    const PartPose* row(int frame) const {
        return poses_.data() + size_t(frame - 1) * columnPart_.size();
    }
    const PartPose& pose(int frame, int column) const { return row(frame)[column]; }
    int partIndex(const std::string& name) const;

private:
    std::string className_;
    int totalFrames_ = 1;
    Palette palette_;
    std::vector<std::pair<std::string, int>> labels_;
    std::vector<SegmentDesign> segments_;
    std::vector<EndAction> endActions_;
    std::vector<PartDesign> parts_;
    std::vector<int> columnPart_;
    std::vector<int> columnOf_;
    std::vector<PartPose> poses_;
};

// Where between two keyframes (t in [0, 1]) the eased value stands.
double easeProgress(Ease ease, double t);

} // namespace vz::art
