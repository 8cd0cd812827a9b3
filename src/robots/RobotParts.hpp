#pragma once

namespace vz {

// The code of the robots' part clips: Vivi's forearm booster, EMpath's wings, the jets.
void registerRobotPartClasses();

} // namespace vz
