#pragma once

namespace vz::art {

// The clips that the start-up and the screen effects create by name: the loading screen, the
// cloud-save badge, the colour flashes and the notice banners.
void registerStartupClips();

} // namespace vz::art
