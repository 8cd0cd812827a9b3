#pragma once

#include "art/ClipClass.hpp"
#include "art/ClipDesign.hpp"
#include "art/Timeline.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vz::test {

// A robot timeline made of labels alone: no drawings, one empty `chargePoint` and the given
// parts.
inline std::shared_ptr<const art::ClipClass>
syntheticRobotArt(const std::string& name, int totalFrames,
                  std::vector<art::SegmentDesign> segments,
                  std::vector<art::PartDesign> parts = {}) {
    art::ClipDesign d;
    d.totalFrames = totalFrames;
    d.segments = std::move(segments);
    art::PartDesign marker;
    marker.name = "chargePoint";
    d.parts.push_back(marker);
    d.parts.insert(d.parts.end(), parts.begin(), parts.end());
    return std::make_shared<art::ClipClass>(name, art::Timeline::compile(name, std::move(d)),
                                            art::Palette{});
}

} // namespace vz::test
