#include "robots/RobotClasses.hpp"

#include "platform/library.hpp"
#include "robots/RobotRoster.hpp"

namespace vz {

void registerRobotClasses() {
    for (const auto& role : robotRoster())
        platform::Library::define(role.className, role.make);
}

} // namespace vz
