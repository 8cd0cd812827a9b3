#pragma once

#include "art/RobotDesign.hpp"

#include <initializer_list>
#include <vector>

// Motion presets of the robots, as pose keys in joint turns of the standard parts (torso, head,
// rightArmUpper/Lower (the gun arm), leftArmUpper/Lower, right/left LegUpper, LegLower, Foot).
// Each takes the frames the scripts fix; a part a body lacks is left alone. Unless named, a
// preset starts and ends at rest. The turns suit the standard fighting stance at rest: gun arm a
// little forward with the forearm pointing ahead and down, knees slightly bent.
namespace vz::art::robotmotion {

// The aiming stance: gun arm level at the opponent, guard arm raised, leaning in.
Pose aimPose();

// A knee-bend bob every `period` frames.
std::vector<PoseKey> idle(int first, int last, int period, double depth);
// From rest at `first` to the aim pose at `ready` (ends aiming).
std::vector<PoseKey> raiseAim(int first, int ready);
// The aim pose held with a slight bob (starts and ends aiming).
std::vector<PoseKey> holdAim(int first, int last, int period);
// Starts aiming, kicks back with the peak on the fire frame, recovers, and lowers to rest by
// `last`.
std::vector<PoseKey> fire(int first, int fireFrame, int last, double kick);
// Knocked back on `first`, shaking out to rest by `last`.
std::vector<PoseKey> hit(int first, int last, double strength);
// Folds the arms to the chest and pumps the guns.
std::vector<PoseKey> reload(int first, int last);
// Knees buckle and the body slumps forward; ends collapsed.
std::vector<PoseKey> collapse(int first, int last);
// Both arms up and a hop.
std::vector<PoseKey> victory(int first, int last);
// Strides in place: `steps` steps from `first` to `last`, passing through rest at both ends.
std::vector<PoseKey> run(int first, int last, int steps);
// A short dip and settle.
std::vector<PoseKey> settle(int first, int last);
// A look around: the head turns, the arms flex.
std::vector<PoseKey> boot(int first, int last);

// The keys of several presets as one list.
std::vector<PoseKey> join(std::initializer_list<std::vector<PoseKey>> lists);

} // namespace vz::art::robotmotion
