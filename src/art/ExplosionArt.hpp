#pragma once

namespace vz::art {

inline constexpr int EXPLOSION_FRAMES = 50;

// Registers "explosion1": a flash, a fireball that swells and cools, flying sparks and a smoke
// puff that drifts up and fades, centred on the clip's origin, over 50 frames.
void registerExplosionArt();

} // namespace vz::art
