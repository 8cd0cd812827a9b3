/*
 * Runs the registration of the robots' art group by group in one fixed order; defineRobotVariant
 * throws when its base class is not defined yet, so a group that supplies a base must stay ahead
 * of those recolouring it.
 */
#include "art/RobotArt.hpp"

#include "art/RobotBasicArt.hpp"
#include "art/RobotIdlePartsArt.hpp"
#include "art/RobotPilotArt.hpp"
#include "art/RobotTitlesArt.hpp"
#include "art/RobotZPartsArt.hpp"
#include "art/RobotZanwuArt.hpp"
#include "art/RobotZavizodaArt.hpp"
#include "art/RobotZezazurArt.hpp"

namespace vz::art {

void registerRobotArt() {
    registerBasicMechaArt();
    registerRobotPartClipsArt();
    registerRobotIdlePartsArt();
    registerVadodoArt();
    registerViviArt();
    registerDuruvuArt();
    registerDizadeviArt();
    registerEmpathArt();
    registerRezuvaArt();
    registerTitleClipsArt();
    registerZRobotPartsArt();
    registerZezazurArt();
    registerZanwuArt();
    registerZavizodaArt();
}

} // namespace vz::art
