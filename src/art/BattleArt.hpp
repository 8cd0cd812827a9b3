#pragma once

namespace vz::art {

// The battle screen's own layers and the arena backgrounds the cities and missions name.
void registerBattleArt();

} // namespace vz::art
