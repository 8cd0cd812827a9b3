#include "battle/GameScreen.hpp"
#include "platform/library.hpp"

namespace vz {

void registerBattleClasses() {
    platform::Library::define("gamePlay", [] { return GameScreen::create(); });
}

} // namespace vz
