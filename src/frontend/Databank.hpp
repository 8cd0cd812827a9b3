#pragma once

#include "platform/sprite.hpp"

#include <string>

namespace vz {

// The databank of characters, arenas, achievements and movies. Raises CANCEL_TOURNAMENT when the
// player leaves it.
class Databank : public platform::Sprite {
public:
    static inline const std::string CANCEL_TOURNAMENT = "CANCEL_TOURNAMENT";

    Databank();
};

} // namespace vz
