#include "online/UserAuthentication.hpp"

namespace vz {

void UserAuthentication::multiplayerActive() {
    // The status poll comes with the online services; until then nothing polls.
}

} // namespace vz
