#pragma once

#include "art/RobotDesign.hpp"

#include <string>
#include <vector>

// What the pilots' robots share on the toolkit: their timelines written as stretches of one
// motion each, and the fittings that set each machine apart on the plain body.
namespace vz::art {

enum class Motion { Idle, Aim, Fire, Hit, Reload, Collapse, Victory, Settle, Boot, Hold };

// A segment of frames [first, last] entered by its labels, moving one way; `at` is the frame of
// the peak for Fire (the shot) and the loop start for labels that come after the first.
struct Stretch {
    int first = 1, last = 1;
    std::vector<std::string> labels;
    Motion motion = Motion::Idle;
    int at = 0;
};

// Segments from stretches. A second or later label of a stretch that names a frame (label@frame)
// gets a segment of its own from that frame, so a loop label replays only the end of a stretch.
std::vector<RobotSegment> stretchSegments(const std::vector<Stretch>& stretches);

// A fitting drawn on a part in the pilot's colours: a limb that hangs from `parent`.
RobotLimb fitting(std::string name, std::string parent, double x, double y, StyledDrawing drawing,
                  bool far = false);

// The palette of a pilot: plating, second plating, trim, dark, light, lamps.
Palette pilotPalette(std::uint32_t primary, std::uint32_t secondary, std::uint32_t accent,
                     std::uint32_t glow);

void registerVadodoArt();
void registerViviArt();
void registerDuruvuArt();
void registerDizadeviArt();
void registerEmpathArt();
void registerRezuvaArt();
void registerRobotPartClipsArt();

} // namespace vz::art
