#pragma once

namespace vz {

// Registers the credits counter (creditsDisplay) and the loot tile (lootIconObject) under their
// clip names.
void registerEconomyClasses();

} // namespace vz
