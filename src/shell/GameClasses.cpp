/*
 * Makes the game's clips and code classes known by name: one call registers the art, the others
 * hand over to each group's own function, and nothing should be made by class name before it
 * returns.
 */
#include "shell/GameClasses.hpp"

#include "art/ArtLibrary.hpp"
#include "battle/BattleClasses.hpp"
#include "content/ContentClasses.hpp"
#include "economy/EconomyClasses.hpp"
#include "effects/CloudSaveIndicator.hpp"
#include "effects/EffectClasses.hpp"
#include "frontend/FrontendClasses.hpp"
#include "help/HelpClasses.hpp"
#include "online/OnlineClasses.hpp"
#include "robots/RobotClasses.hpp"
#include "ui/UiClasses.hpp"

namespace vz {

void registerGameClasses() {
    art::registerAll();
    registerUiClasses();
    registerHelpClasses();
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
