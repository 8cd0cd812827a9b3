/*
 * Builds the robots' motions as lists of pose keys, a pose being joint turns in degrees plus a
 * shift of the body. Small helpers make poses by layering extra turns on a base, and each preset
 * places such poses on frames worked out from its range. Presets that aim share one aiming pose,
 * so a raise, a hold and a shot can follow one another without a jump. The frames inside a preset
 * are clamped or rounded to fit short ranges, and nothing is kept between calls.
 */
#include "art/RobotMotion.hpp"

#include <algorithm>

namespace vz::art::robotmotion {

namespace {

// Takes the pose by value and moves it into the key, so callers can pass a temporary or a pose
// they go on using.
PoseKey at(int frame, Pose pose, Ease ease = Ease::EaseInOut) {
    return {frame, std::move(pose), ease};
}

Pose rest() {
    return {};
}

// Both knees bent by `depth` degrees, feet flat.
Pose crouch(double depth) {
    // The three turns of a leg cancel out: a depth of 6 gives -6, 12 and -6, a sum of 0, which
    // keeps the foot at its resting angle. Change one factor and the feet tilt.
    Pose p;
    for (const char* side : {"right", "left"}) {
        const std::string s = side;
        p.turn[s + "LegUpper"] = -depth;
        p.turn[s + "LegLower"] = 2 * depth;
        p.turn[s + "Foot"] = -depth;
    }
    return p;
}

// Adds to the turns already in the base instead of replacing them, so layers pile up; a joint the
// base lacks starts from 0. The base is a copy, so the caller's pose stays as it was.
Pose with(Pose base, std::initializer_list<std::pair<const char*, double>> turns, double dx = 0,
          double dy = 0) {
    for (const auto& [joint, turn] : turns)
        base.turn[joint] += turn;
    base.dx += dx;
    base.dy += dy;
    return base;
}

} // namespace

Pose aimPose() {
    return with(crouch(6), {{"rightArmUpper", -60},
                            {"rightArmLower", 20},
                            {"leftArmUpper", -40},
                            {"leftArmLower", -55},
                            {"torso", 5},
                            {"head", -3}});
}

// Alternates a dip and rest every half period, and closes with rest on the last frame. With first
// 1, last 60 and period 30 the half is 15: rest on 1, dip on 16, rest on 31, dip on 46, rest on
// 60.
std::vector<PoseKey> idle(int first, int last, int period, double depth) {
    std::vector<PoseKey> keys{at(first, rest())};
    // At least 1, or the loop below would never advance for a period of 0 or 1. An odd period
    // loses a frame: 15 bobs every 14.
    const int half = std::max(1, period / 2);
    bool down = true;
    // Stops short of the last frame, which gets its own closing key after the loop.
    for (int f = first + half; f < last; f += half, down = !down) {
        keys.push_back(at(f, down ? with(crouch(depth), {{"torso", depth * 0.25},
                                                         {"head", depth * 0.3},
                                                         {"rightArmUpper", -depth * 0.4},
                                                         {"rightArmLower", -depth * 0.6},
                                                         {"leftArmUpper", depth * 0.4}})
                                  : rest()));
    }
    keys.push_back(at(last, rest()));
    return keys;
}

// Ends on the very pose that the aiming hold and the shot begin with, so either can follow on
// directly.
std::vector<PoseKey> raiseAim(int first, int ready) {
    return {at(first, rest(), Ease::EaseOut), at(ready, aimPose())};
}

// The same bob as the idle, but around the aiming pose. The extra leg turns of -3, 6 and -3 also
// sum to 0, so the dip leaves the feet at their angle.
std::vector<PoseKey> holdAim(int first, int last, int period) {
    std::vector<PoseKey> keys{at(first, aimPose())};
    const int half = std::max(1, period / 2);
    bool down = true;
    for (int f = first + half; f < last; f += half, down = !down) {
        keys.push_back(at(f, down ? with(aimPose(), {{"rightArmUpper", 2},
                                                     {"torso", 1.5},
                                                     {"rightLegUpper", -3},
                                                     {"rightLegLower", 6},
                                                     {"rightFoot", -3},
                                                     {"leftLegUpper", -3},
                                                     {"leftLegLower", 6},
                                                     {"leftFoot", -3}})
                                  : aimPose()));
    }
    keys.push_back(at(last, aimPose()));
    return keys;
}

std::vector<PoseKey> fire(int first, int fireFrame, int last, double kick) {
    // Mostly a slide back, so the muzzle stays near the line of the shot that leaves it.
    const Pose recoiled = with(aimPose(),
                               {{"rightArmUpper", kick * 0.25},
                                {"rightArmLower", -kick * 0.4},
                                {"torso", -kick * 0.2},
                                {"head", -kick * 0.3}},
                               -kick * 1.2);
    std::vector<PoseKey> keys;
    // A shot on the first frame takes that frame for the recoil, so the opening aim key is left
    // out.
    if (fireFrame > first) keys.push_back(at(first, aimPose()));
    keys.push_back(at(fireFrame, recoiled, Ease::EaseOut));
    // Six frames to recover, cut short to stay ahead of the last frame. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    const int recovered = std::clamp(fireFrame + 6, fireFrame, std::max(fireFrame, last - 1));
    keys.push_back(at(recovered, aimPose()));
    // The gun stays up until 16 frames before the end, then lowers. In a short range this key
    // would land on the last frame or past it, and it is dropped.
    const int lower = std::max(recovered + 1, last - 16);
    if (lower < last) keys.push_back(at(lower, aimPose()));
    keys.push_back(at(last, rest()));
    return keys;
}

// The jolt peaks two frames after the start, then the body sways from side to side, ever more
// weakly, through the first half of the range and eases to rest over what remains.
std::vector<PoseKey> hit(int first, int last, double strength) {
    const Pose jolt = with(rest(),
                           {{"torso", -strength * 0.9},
                            {"head", -strength * 1.4},
                            {"rightArmUpper", strength * 1.6},
                            {"rightArmLower", -strength * 1.2},
                            {"leftArmUpper", -strength * 2.2},
                            {"leftArmLower", -strength},
                            {"rightLegUpper", strength * 0.4},
                            {"leftLegUpper", -strength * 0.6}},
                           -strength * 2.2);
    std::vector<PoseKey> keys{at(first, rest(), Ease::EaseOut)};
    const int length = std::max(1, last - first);
    keys.push_back(at(std::min(last, first + 2), jolt, Ease::Linear));
    double fade = 0.6;
    bool side = false;
    // Over frames 1 to 30 this gives shakes on 7 and 11. At strength 12 the torso turns -7.2 and
    // then 4.32, as the fade drops from 0.6 to 0.36. A range spanning fewer than 14 frames gets no
    // shake at all.
    for (int f = first + 6; f < first + length / 2; f += 4, side = !side, fade *= 0.6) {
        // Head and torso turn opposite ways by the same amount, so the head wobbles against the
        // body.
        Pose shake = with(crouch(8 * fade),
                          {{"torso", (side ? 1 : -1) * strength * fade},
                           {"head", (side ? -1 : 1) * strength * fade}},
                          (side ? 1 : -1) * strength * fade);
        keys.push_back(at(f, shake, Ease::Linear));
    }
    keys.push_back(at(last, rest()));
    return keys;
}

std::vector<PoseKey> reload(int first, int last) {
    const Pose folded = with(crouch(8), {{"rightArmUpper", -25},
                                         {"rightArmLower", -110},
                                         {"leftArmUpper", -35},
                                         {"leftArmLower", -100},
                                         {"head", 12}});
    // Built on the folded pose, so the pump only opens the forearms: the right goes from -110 to
    // -85, the left from -100 to -80.
    const Pose pumped = with(folded, {{"rightArmLower", 25}, {"leftArmLower", 20}, {"torso", 3}});
    const int span = std::max(1, last - first);
    // Keys fall on the quarters of the range; 1 to 41 gives 1, 11, 21, 31 and 41. Multiplying by 3
    // before dividing keeps the third quarter from being rounded down twice.
    return {at(first, rest()), at(first + span / 4, folded),
            at(first + span / 2, pumped, Ease::EaseOut), at(first + 3 * span / 4, folded),
            at(last, rest())};
}

std::vector<PoseKey> collapse(int first, int last) {
    const int span = std::max(1, last - first);
    const Pose buckle = with(crouch(30), {{"torso", 18},
                                          {"head", 20},
                                          {"rightArmUpper", 15},
                                          {"rightArmLower", 10},
                                          {"leftArmUpper", 20}});
    const Pose down = with(crouch(62), {{"torso", 48},
                                        {"head", 35},
                                        {"rightArmUpper", -10},
                                        {"rightArmLower", 25},
                                        {"leftArmUpper", -5},
                                        {"leftArmLower", 20}});
    // The head first snaps back while the body slides back 12, then the knees give way. The last
    // key adds 6 to the fallen head, 41 in all, and does not return to rest, so a motion joined
    // after it starts from a different pose.
    return {at(first, rest(), Ease::EaseOut),
            at(first + span / 4, with(rest(), {{"head", -20}}, -12)), at(first + span / 2, buckle),
            at(first + 3 * span / 4, down, Ease::EaseOut), at(last, with(down, {{"head", 6}}))};
}

std::vector<PoseKey> victory(int first, int last) {
    const int span = std::max(1, last - first);
    Pose up = with(rest(), {{"rightArmUpper", -155},
                            {"rightArmLower", -15},
                            {"leftArmUpper", -145},
                            {"leftArmLower", -20},
                            {"head", -12},
                            {"torso", -4}});
    // Lifts the body by 46, negative being up. The grounded flag is cleared for this pose alone;
    // the others keep its default.
    Pose hop = with(up, {{"rightLegUpper", -20}, {"rightLegLower", 35}}, 0, -46);
    hop.grounded = false;
    const Pose land = with(crouch(16), {{"rightArmUpper", -150}, {"leftArmUpper", -140}});
    return {at(first, rest()), at(first + span / 4, with(crouch(14), {})),
            at(first + span / 2, hop, Ease::EaseOut), at(first + 3 * span / 4, land),
            at(last, rest())};
}

std::vector<PoseKey> run(int first, int last, int steps) {
    std::vector<PoseKey> keys{at(first, rest(), Ease::Linear)};
    steps = std::max(1, steps);
    // The frames of half a step, kept as a fraction. Each key is rounded from the start of the
    // range, so rounding errors do not add up.
    const double quarter = double(last - first) / (2.0 * steps);
    for (int q = 1; q < 2 * steps; ++q) {
        const int f = first + int(q * quarter + 0.5);
        if (q % 2 == 0) {
            keys.push_back(at(f, with(crouch(6), {{"torso", 6}}), Ease::Linear));
            continue;
        }
        // Odd keys are strides, and the leading leg swaps from one to the next. Two steps over 1
        // to 41 give a stride on 11 with side 1, a passing pose on 21 and a stride on 31 with side
        // -1.
        const double side = (q / 2) % 2 == 0 ? 1 : -1;
        Pose stride = with(rest(), {{"rightLegUpper", -32 * side},
                                    {"rightLegLower", side > 0 ? 18 : 55},
                                    {"rightFoot", side > 0 ? 8 : -10},
                                    {"leftLegUpper", 32 * side},
                                    {"leftLegLower", side > 0 ? 55 : 18},
                                    {"leftFoot", side > 0 ? -10 : 8},
                                    {"rightArmUpper", 28 * side},
                                    {"rightArmLower", -35},
                                    {"leftArmUpper", -28 * side},
                                    {"leftArmLower", -35},
                                    {"torso", 10}});
        keys.push_back(at(f, stride, Ease::Linear));
    }
    keys.push_back(at(last, rest(), Ease::Linear));
    return keys;
}

std::vector<PoseKey> settle(int first, int last) {
    // A third of the way in, but at least one frame after the start and never past the end: 1 to
    // 31 dips on 11.
    const int mid = std::min(last, first + std::max(1, (last - first) / 3));
    return {at(first, rest()), at(mid, with(crouch(12), {{"torso", -3}, {"head", 4}})),
            at(last, rest())};
}

std::vector<PoseKey> boot(int first, int last) {
    const int mid = std::min(last, first + std::max(1, (last - first) / 2));
    return {at(first, rest()), at(mid, with(rest(), {{"head", -10}, {"rightArmLower", -20}})),
            at(last, rest())};
}

// Appends the lists as given, without sorting or merging keys that share a frame, so pass them in
// frame order.
std::vector<PoseKey> join(std::initializer_list<std::vector<PoseKey>> lists) {
    std::vector<PoseKey> all;
    for (const auto& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

} // namespace vz::art::robotmotion
