#pragma once

namespace vz::art {

// Registers the art of the one-shot clips: the steam burst, the fire-trap explosion, the smoke
// balls, the flung figure and the blinking light.
void registerOneShotArt();

} // namespace vz::art
