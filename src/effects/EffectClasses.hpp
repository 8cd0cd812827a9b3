#pragma once

namespace vz {

// Registers the effects' code classes under their clip names.
void registerEffectClasses();

} // namespace vz
