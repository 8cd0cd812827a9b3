#pragma once

namespace vz {

// Registers the code classes of the screen effects under their clip class names: the seven
// colour flashes, the three notice banners and the match screens. Their art must be registered
// first.
void registerEffectClasses();

} // namespace vz
