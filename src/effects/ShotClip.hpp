#pragma once

#include "effects/OneShotClip.hpp"

#include <string>

namespace vz {

class Particle;

// A shot visual: a clip with a timeline of its own that builds its particles inside itself when
// started, in its own space (x toward the target, y down), and leaves its parent on its last
// frame, taking its particles with it.
class ShotClip : public OneShotClip {
public:
    ShotClip(const std::string& className, int lastFrame);

    // Given the shot's strength (damage / 50) and direction (1 or -1); called once, after the
    // clip has been added to its container and placed at the weapon point.
    virtual void startEffect(double strength, double direction) = 0;

protected:
    // Adds a particle that its creator has configured and started.
    void addParticle(const std::shared_ptr<Particle>& particle);
};

// A particle of that kind, made by name; throws when the kind is unknown.
std::shared_ptr<Particle> makeParticle(const std::string& kind);

// Registers the shot clips under their class names, `laserBlast` and `laserBlast_692`. Their art
// must be registered first.
void defineShotClips();

} // namespace vz
