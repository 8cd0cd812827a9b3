#pragma once

namespace vz {

// Registers the code classes of the effects under their clip class names: the seven colour
// flashes, the main menu's fade-in, the three notice banners, the achievement notice, the
// particle kinds, the shot clips, the other one-shot clips and the match screens.
// Their art must be registered first.
void registerEffectClasses();

} // namespace vz
