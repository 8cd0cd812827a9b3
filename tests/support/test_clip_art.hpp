#pragma once

#include "art/ClipDesign.hpp"

// A small animated test robot that proves the engine: "artTestClip" (labels "idle", "fire",
// "hit", "die", "victory", "victory_loop"; 60 frames; the shot lands on frame 18), its red colour
// variant "artTestClipRed", and its signal lamp "artTestLamp", a nested clip whose frames "ok" and
// "alert" the robot poses. Only the tests register them; the game's library never holds them.
namespace vz::art {

inline constexpr int TEST_CLIP_FIRE_FRAME = 18;

ClipDesign testClipDesign();
ClipDesign testLampDesign();
void registerTestClipArt();

} // namespace vz::art
