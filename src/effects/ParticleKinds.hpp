#pragma once

namespace vz {

// Registers every particle kind under its clip name: the kinds that configure and start
// themselves on their first frame, the kinds whose art only picks a frame or runs a short
// sequence, and the kinds that are art alone, configured by their creators. Their art must be
// registered first.
void defineParticleKinds();

} // namespace vz
