#pragma once

#include "platform/event_dispatcher.hpp"

namespace vz {

// The champion and challenge set-up screen.
class CharacterSelectMenu : public platform::EventDispatcher {};

} // namespace vz
