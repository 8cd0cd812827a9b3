#pragma once

namespace vz {

// Registers the code classes of the screen effects under their clip class names: the seven
// colour flashes, the main menu's fade-in, the three notice banners and the achievement notice.
// Their art must be registered first.
void registerEffectClasses();

} // namespace vz
