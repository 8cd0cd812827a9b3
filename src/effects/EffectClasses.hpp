#pragma once

namespace vz {

// Registers the code classes of the screen effects under their clip class names: the seven
// colour flashes and the three notice banners. Their art must be registered first.
void registerEffectClasses();

} // namespace vz
