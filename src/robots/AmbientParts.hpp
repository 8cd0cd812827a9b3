#pragma once

// The ambient part clips of the robots' art: the crowd, the stage light and the dust line.
namespace vz {

void registerAmbientPartClasses();

} // namespace vz
