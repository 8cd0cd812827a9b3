#pragma once

namespace vz::art {

// The champion select's own art: the light wash shown until a character is chosen, the markers
// of the player's and the opponent's portraits, and the lock laid over a locked portrait.
void registerChampionSelectArt();

} // namespace vz::art
