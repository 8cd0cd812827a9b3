/*
 * Fills the platform library in one pass: part, ambient, idle, fist and title clip classes first,
 * then each roster role, defined under its class name with its own maker.
 */
#include "robots/RobotClasses.hpp"

#include "platform/library.hpp"
#include "robots/AmbientParts.hpp"
#include "robots/IdleParts.hpp"
#include "robots/RobotParts.hpp"
#include "robots/RobotRoster.hpp"
#include "robots/TitleClips.hpp"
#include "robots/ViviFist.hpp"

namespace vz {

void registerRobotClasses() {
    registerRobotPartClasses();
    registerAmbientPartClasses();
    registerIdlePartClasses();
    registerViviFistClasses();
    registerTitleClipClasses();
    for (const auto& role : robotRoster())
        platform::Library::define(role.className, role.make);
}

} // namespace vz
