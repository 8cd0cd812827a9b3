#pragma once

#include "core/DataManager.hpp"
#include "platform/shared_object.hpp"

namespace vz::test {

// Device storage of a game that has been launched before at this data version, so start-up goes
// straight to the main menu without the sound notice and the intro.
inline void storeLaunchedBefore() {
    auto device = platform::SharedObject::getLocal(DataManager::DEVICE_STORE);
    device->set("currentDataVersion", 6);
    device->set("HAS_PLAYED_INTRO", 1);
    device->flush();
}

} // namespace vz::test
