#pragma once

namespace vz::art {

// Registers the art of every particle kind: smoke, steam, sparks and jets, the streaks, notes,
// flames, bolts and spikes of the shots, the shards of the health bars and the ring's flash.
void registerParticleArt();

} // namespace vz::art
