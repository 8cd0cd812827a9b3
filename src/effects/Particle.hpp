#pragma once

namespace vz {

// The transient sprites of the effects. While `shiftingParticles` is set, particles keep their
// registration when a clip holding them is lifted into another container.
class Particle {
public:
    static inline bool shiftingParticles = false;

    // Puts this class's shared state back as it starts.
    static void resetShared() { shiftingParticles = false; }
};

} // namespace vz
