#pragma once

namespace vz {

// Registers every clip of the art and then, folder by folder, the code classes made by class
// name, which take the art of the same name.
void registerGameClasses();

} // namespace vz
