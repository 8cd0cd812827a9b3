#pragma once

namespace vz::art {

// The battle's reload panel buttons on one plate: the reload (reloadInterface, one picture) and
// the two bursts, healingBurstInterface and energyBurstInterface: one state per label ("ready",
// "processing", "error", and "unavailable" for the heal, "unavailableFull" and "unavailableTurn"
// for the energy), each played from its label.
void registerBurstArt();

} // namespace vz::art
