#pragma once

#include "art/RobotDesign.hpp"

#include <array>

namespace vz::art {

inline constexpr int BASIC_MECHA_FRAMES = 290;
// The power labels of the plain robot's pilots, which it plays as its idle.
inline constexpr std::array<const char*, 4> BASIC_MECHA_POWER_LABELS = {"Lockdown", "Autocannon",
                                                                        "Auto~cannon", "Impound"};

// The plain robot "basicMecha": a steel biped with a cannon on each forearm. Its segments: a
// start-up run from frame 1 to 8, "startRunning"/"victory_exit" (9) and "continueRunning"
// (10-34), "stopRunning" (35-46), "hero_aim" (47-50) and "aim" (51-60), "shootLevel1"
// (61-115, the shot on 61), "hit1" (116-174), "die" (175-239) and the idle "hero" (240-290),
// which also stands for "reload", "victory" and the power labels.
void registerBasicMechaArt();

// The plain robot's body, which the pilots' robots build on.
RobotBody basicMechaBody();

} // namespace vz::art
