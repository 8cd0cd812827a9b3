#include "effects/EffectClasses.hpp"

#include "effects/OneShots.hpp"
#include "effects/ParticleKinds.hpp"
#include "effects/ShotClip.hpp"

namespace vz {

void registerEffectClasses() {
    defineParticleKinds();
    defineShotClips();
    defineOneShots();
}

} // namespace vz
