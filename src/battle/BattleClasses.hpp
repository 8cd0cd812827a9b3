#pragma once

namespace vz {

// Registers the battle's code classes under their clip names: the battle screen, the dialogue
// window, the arena's buildings and the word entries and query window.
void registerBattleClasses();

} // namespace vz
