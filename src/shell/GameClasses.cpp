#include "shell/GameClasses.hpp"

#include "art/ArtLibrary.hpp"
#include "battle/GameScreen.hpp"
#include "content/ContentClasses.hpp"
#include "economy/EconomyClasses.hpp"
#include "effects/EffectClasses.hpp"
#include "frontend/FrontendClasses.hpp"
#include "online/OnlineClasses.hpp"
#include "robots/RobotClasses.hpp"
#include "shell/CloudSaveIndicator.hpp"
#include "ui/UiClasses.hpp"

namespace vz {

void registerGameClasses() {
    art::registerAll();
    registerUiClasses();
    registerContentClasses();
    registerEffectClasses();
    registerEconomyClasses();
    registerFrontendClasses();
    registerOnlineClasses();
    registerRobotClasses();
    CloudSaveIndicator::define();
    registerBattleClasses();
}

} // namespace vz
