#include "effects/Explosion.hpp"

#include "art/ExplosionArt.hpp"
#include "effects/OneShotClip.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

namespace vz {

namespace {

// Each explosion leans its sparks and smoke a little its own way (the smoke still rises), so a
// volley does not repeat one image.
class Explosion : public OneShotClip {
public:
    Explosion() : OneShotClip("explosion1", art::EXPLOSION_FRAMES) {
        setRotation((platform::runtime().random() - 0.5) * 50);
    }
};

} // namespace

void defineExplosionClips() {
    platform::Library::define("explosion1", [] { return std::make_shared<Explosion>(); });
}

} // namespace vz
