#pragma once

#include "art/ClipDesign.hpp"

#include <string>
#include <vector>

// Keyframes for the common motions, placed on the frames that the scripts fix. Each preset drives
// its own channels only, so presets on different channels of one part combine.
namespace vz::art::motion {

// Rises by `height` and settles once every `period` frames, from first to last (dy).
std::vector<Keyframe> idleBob(const std::string& part, int first, int last, double height,
                              int period);

// Turns to `angle` between first and ready, then holds it to last (rotation).
std::vector<Keyframe> aim(const std::string& part, int first, int ready, int last, double angle);

// Kicks back by `kick` with the peak on the fire frame, at rest the frame before and again
// `recover` frames after (dx). The fire frame must not be its segment's first frame.
std::vector<Keyframe> recoil(const std::string& part, int fireFrame, double kick, int recover);

// Sideways jolts every other frame from first, fading out to rest at last (dx).
std::vector<Keyframe> hitShake(const std::string& part, int first, int last, double amplitude);

// Tips over by `angle` and drops by `drop`, gathering speed then settling, first to last
// (rotation, dy).
std::vector<Keyframe> collapse(const std::string& part, int first, int last, double angle,
                               double drop);

// A hop of `height` in the first two thirds and a squash on landing, first to last (dy, scaleY).
std::vector<Keyframe> victory(const std::string& part, int first, int last, double height);

// The keyframes of several presets as one list.
std::vector<Keyframe> join(std::initializer_list<std::vector<Keyframe>> lists);

} // namespace vz::art::motion
