#pragma once

namespace vz {

// Registers the code classes of the effects under their clip names, after the art: the main
// menu's fade-in and the achievement notice.
void registerEffectClasses();

} // namespace vz
