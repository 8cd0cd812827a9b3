/*
 * Builds keyframe lists for stock motions by plain arithmetic on frame numbers, keeping no state
 * between calls. Each preset makes its keys in frame order and then sets only the channels it
 * moves, so lists for one part can be added together. Callers append the lists to a clip's
 * keyframes, or combine them first with join.
 */
#include "art/MotionPresets.hpp"

#include "art/PartBuilders.hpp"

#include <algorithm>

namespace vz::art::motion {

std::vector<Keyframe> idleBob(const std::string& part, int first, int last, double height,
                              int period) {
    std::vector<Keyframe> keys;
    if (first > last) return keys;
    // A half of at least 1 keeps the loop advancing when period is 0 or 1. A period of 30 puts
    // keys 15 frames apart.
    int half = std::max(1, period / 2);
    bool up = false;
    for (int at = first; at <= last; at += half, up = !up) {
        keys.push_back(key(part, at, Ease::EaseInOut));
        keys.back().dy = up ? -height : 0.0;
    }
    // The early return for first > last guarantees at least one key here, so back() is valid.
    if (keys.back().at != last) {
        keys.push_back(key(part, last, Ease::EaseInOut));
        keys.back().dy = 0.0;
    }
    return keys;
}

std::vector<Keyframe> aim(const std::string& part, int first, int ready, int last, double angle) {
    std::vector<Keyframe> keys{key(part, first, Ease::EaseOut), key(part, ready, Ease::Linear)};
    keys[0].rotation = 0.0;
    keys[1].rotation = angle;
    // With last equal to ready the hold key is left out, which avoids two keys on one frame.
    if (last > ready) {
        keys.push_back(key(part, last, Ease::Linear));
        keys.back().rotation = angle;
    }
    return keys;
}

std::vector<Keyframe> recoil(const std::string& part, int fireFrame, double kick, int recover) {
    std::vector<Keyframe> keys{key(part, fireFrame - 1, Ease::Linear),
                               key(part, fireFrame, Ease::EaseOut),
                               key(part, fireFrame + std::max(1, recover), Ease::Linear)};
    keys[0].dx = 0.0;
    keys[1].dx = -kick;
    keys[2].dx = 0.0;
    return keys;
}

std::vector<Keyframe> hitShake(const std::string& part, int first, int last, double amplitude) {
    std::vector<Keyframe> keys;
    // At least 1, as the fade divides by it. Frames 164 to 184 with amplitude 10 give 10, -9, 8
    // and so on, down to -1 on 182 and rest on 184.
    const double length = std::max(1, last - first);
    double side = 1;
    for (int at = first; at < last; at += 2, side = -side) {
        keys.push_back(key(part, at, Ease::Linear));
        keys.back().dx = side * amplitude * (1 - (at - first) / length);
    }
    keys.push_back(key(part, last, Ease::Linear));
    keys.back().dx = 0.0;
    return keys;
}

std::vector<Keyframe> collapse(const std::string& part, int first, int last, double angle,
                               double drop) {
    std::vector<Keyframe> keys{key(part, first, Ease::EaseInOut), key(part, last, Ease::Linear)};
    keys[0].rotation = 0.0;
    keys[0].dy = 0.0;
    keys[1].rotation = angle;
    keys[1].dy = drop;
    return keys;
}

std::vector<Keyframe> victory(const std::string& part, int first, int last, double height) {
    // At least 3, so that first, top and land differ. Frames 165 to 210 peak on 180 and land on
    // 195.
    int length = std::max(3, last - first);
    int top = first + length / 3;
    int land = first + 2 * length / 3;
    std::vector<Keyframe> keys{key(part, first, Ease::EaseOut), key(part, top, Ease::EaseInOut),
                               key(part, land, Ease::EaseOut), key(part, last, Ease::Linear)};
    keys[0].dy = 0.0;
    keys[1].dy = -height;
    keys[2].dy = 0.0;
    keys[3].dy = 0.0;
    keys[0].scaleY = 1.0;
    keys[2].scaleY = 0.9;
    keys[3].scaleY = 1.0;
    return keys;
}

std::vector<Keyframe> join(std::initializer_list<std::vector<Keyframe>> lists) {
    std::vector<Keyframe> all;
    for (const auto& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

} // namespace vz::art::motion
