#pragma once

#include "art/ClipDesign.hpp"

#include <string>

namespace vz::art {

// A part whose drawing is rasterized once per class, at `resolution` pixels per unit, and painted
// as a smoothed image where the drawing would stand. For small art that moves, turns, scales and
// fades on every frame (particles): painting one image costs far less than filling its vector
// gradients anew each frame, and at the scales such art is shown it looks the same.
PartDesign rastered(std::string name, Drawing drawing, double resolution = 2);

// The same for a drawing that looks alike turned or mirrored about its origin (a soft round
// puff): it is painted unturned, as a scaled image only, which costs a fraction of a turned one.
PartDesign roundRastered(std::string name, Drawing drawing, double resolution = 2);

} // namespace vz::art
