#pragma once

namespace vz {

// Puts every class-wide state of the game back as it starts: the screens, the records read from
// the core data, the help and sound services, the login session. Platform services (storage
// folder, sound engine, transport) are left as they are. Used at exit and between tests.
void resetGameState();

} // namespace vz
