#pragma once

namespace vz {

// Registers the code class of "explosion1": a one-shot that takes itself off its parent at its
// frame 50 (nothing happens there when it has no parent). Its art must be registered first.
void defineExplosionClips();

} // namespace vz
