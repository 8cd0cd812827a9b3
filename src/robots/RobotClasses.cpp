#include "robots/RobotClasses.hpp"

#include "platform/library.hpp"
#include "robots/RobotParts.hpp"
#include "robots/RobotRoster.hpp"

namespace vz {

void registerRobotClasses() {
    registerRobotPartClasses();
    for (const auto& role : robotRoster())
        platform::Library::define(role.className, role.make);
}

} // namespace vz
