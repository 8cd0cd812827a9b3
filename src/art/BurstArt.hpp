#pragma once

namespace vz::art {

// The battle's two burst buttons, healingBurstInterface and energyBurstInterface: one state per
// label ("ready", "processing", "error", and "unavailable" for the heal, "unavailableFull" and
// "unavailableTurn" for the energy), each played from its label.
void registerBurstArt();

} // namespace vz::art
