/*
 * Turns short descriptions of a robot's timeline into segments with pose keys. Each stretch names
 * its frames, labels and kind of motion; it is cut where a label carries a frame of its own, and
 * each piece gets keys from the matching motion preset. The remaining helpers fill in the usual
 * parts of a limb and a palette.
 */
#include "art/RobotPilotArt.hpp"

#include "art/RobotMotion.hpp"

#include <stdexcept>

namespace vz::art {

namespace rm = robotmotion;

namespace {

// A shot frame of 0 means none was given, and the shot then falls on the first frame. Idle bobs
// twice over the range, but no faster than every 8 frames.
std::vector<PoseKey> keysFor(Motion motion, int first, int last, int at) {
    switch (motion) {
    case Motion::Idle:
        return rm::idle(first, last, std::max(8, (last - first + 1) / 2), 8);
    case Motion::Aim:
        return rm::holdAim(first, last, std::max(6, (last - first + 1) / 2));
    case Motion::Fire:
        return rm::fire(first, at ? at : first, last, 18);
    case Motion::Hit:
        return rm::hit(first, last, 12);
    case Motion::Reload:
        return rm::reload(first, last);
    case Motion::Collapse:
        return rm::collapse(first, last);
    case Motion::Victory:
        return rm::victory(first, last);
    case Motion::Settle:
        return rm::settle(first, last);
    case Motion::Boot:
        return rm::boot(first, last);
    case Motion::Hold:
        // No keys at all, so this motion adds no movement.
        return {};
    }
    return {};
}

} // namespace

std::vector<RobotSegment> stretchSegments(const std::vector<Stretch>& stretches) {
    std::vector<RobotSegment> segments;
    for (const auto& s : stretches) {
        RobotSegment head{s.first, s.last, {}, {}};
        std::vector<std::pair<int, std::string>> later;
        for (const auto& label : s.labels) {
            // "name@21" starts a segment of its own on frame 21; a plain label stays with the head
            // of the stretch.
            const auto at = label.find('@');
            if (at == std::string::npos) {
                head.labels.push_back(label);
            } else {
                later.emplace_back(std::stoi(label.substr(at + 1)), label.substr(0, at));
            }
        }
        int end = s.last;
        // Works backwards, so each loop ends just before the one after it. An aiming stretch 1 to
        // 60 with "loop@21" yields 21 to 60, then a head of 1 to 20. Loop labels must be listed in
        // rising frame order, after the first frame, or this throws. The result is therefore not
        // in frame order.
        for (auto it = later.rbegin(); it != later.rend(); ++it) {
            if (it->first <= s.first || it->first > end)
                throw std::invalid_argument("a loop label outside its stretch: " + it->second);
            const bool fires = s.motion == Motion::Fire && s.at >= it->first;
            segments.push_back(
                {it->first,
                 end,
                 {it->second},
                 keysFor(fires ? Motion::Fire : Motion::Idle, it->first, end, fires ? s.at : 0)});
            end = it->first - 1;
        }
        head.last = end;
        // An aiming stretch with a loop of its own raises the gun first.
        head.keys = s.motion == Motion::Aim && !later.empty()
                        ? rm::raiseAim(s.first, end)
                        : keysFor(s.motion, s.first, end, s.at <= end ? s.at : 0);
        segments.push_back(std::move(head));
    }
    return segments;
}

RobotLimb fitting(std::string name, std::string parent, double x, double y, StyledDrawing drawing,
                  bool far) {
    RobotLimb l;
    l.name = std::move(name);
    l.parent = std::move(parent);
    l.x = x;
    l.y = y;
    l.plating = std::move(drawing);
    // Does nothing, but leaves the limb with a trim that can be called.
    l.trim = [](platform::Graphics&, const Palette&, RobotStyle) {};
    l.far = far;
    return l;
}

Palette pilotPalette(std::uint32_t primary, std::uint32_t secondary, std::uint32_t accent,
                     std::uint32_t glow) {
    return {primary, secondary, accent, 0x161A1F, 0xF2F4F6, glow};
}

} // namespace vz::art
