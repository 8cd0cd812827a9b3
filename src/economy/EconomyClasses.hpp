#pragma once

namespace vz {

// Registers the credits counter (creditsDisplay) under its clip name.
void registerEconomyClasses();

} // namespace vz
