#include "battle/BuildingContainer.hpp"
#include "battle/GameScreen.hpp"
#include "platform/library.hpp"

namespace vz {

void registerBattleClasses() {
    platform::Library::define("gamePlay", [] { return GameScreen::create(); });
    platform::Library::define("buildingContainer",
                              [] { return std::make_shared<BuildingContainer>(); });
}

} // namespace vz
