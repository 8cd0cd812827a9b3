#pragma once

namespace vz {

// Registers every robot class of the roster under its class name. The robots' art
// (art::registerAll) must be registered first.
void registerRobotClasses();

} // namespace vz
