#include "effects/EffectClasses.hpp"

#include "effects/MatchScreens.hpp"

namespace vz {

void registerEffectClasses() {
    defineMatchScreens();
}

} // namespace vz
