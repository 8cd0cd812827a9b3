#pragma once

#include "art/Palette.hpp"
#include "art/Timeline.hpp"
#include "platform/graphics.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vz::art {

// The art of one clip class: a timeline (possibly shared with other colour variants of the
// design) and its parts' drawings recorded once in the class's palette. Instances copy the
// drawings, which shares their commands.
class ClipClass {
public:
    ClipClass(std::string className, std::shared_ptr<const Timeline> timeline,
              const Palette& palette);

    const std::string& className() const { return className_; }
    const Timeline& timeline() const { return *timeline_; }
    const std::shared_ptr<const Timeline>& sharedTimeline() const { return timeline_; }
    const Palette& palette() const { return palette_; }
    // The recorded drawing of a part (empty for parts that are not drawings).
    const platform::Graphics& drawing(int part) const { return drawings_[part]; }

private:
    std::string className_;
    std::shared_ptr<const Timeline> timeline_;
    Palette palette_;
    std::vector<platform::Graphics> drawings_;
};

} // namespace vz::art
