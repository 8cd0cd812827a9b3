#pragma once

namespace vz::art {

// Frames the part clips of the Zezazur, R.E.Z., Zoz Uv and Zavizoda robots act on.
inline constexpr int PULSE_BICEP_CHECK = 51;   // backBicep_236: back to frame 1 when fast
inline constexpr int PULSE_FLASHER_CHECK = 15; // backFlasher_1009
inline constexpr int DEATH_FLASH_FRAME = 1030; // where the death flash leaves every part

// The part clips: `backBicep_236` and `backFlasher_1009` (pulse lights), `backBicep_689` and
// `head_680` (the parts of R.E.Z. that take animation states), `farHand_359` and `nearHand_421`
// with their `fingerprime_360` fingers, the mouth `maw_414`, the portal `darkPortal_426` with its
// `workingCircle`, and the flame `thrusterRocketBlast_1026`. Their code classes (effects) take
// this art by name.
void registerZRobotPartsArt();

} // namespace vz::art
