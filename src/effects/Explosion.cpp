/*
 * Registers a library factory for the one-shot explosion clip, its last frame taken from the art.
 */
#include "effects/Explosion.hpp"

#include "art/ExplosionArt.hpp"
#include "effects/OneShotClip.hpp"
#include "platform/library.hpp"

namespace vz {

void defineExplosionClips() {
    platform::Library::define("explosion1", [] {
        return std::make_shared<OneShotClip>("explosion1", art::EXPLOSION_FRAMES);
    });
}

} // namespace vz
