#pragma once

namespace vz {

// Registers the online folder's code classes under their clip names.
void registerOnlineClasses();

} // namespace vz
