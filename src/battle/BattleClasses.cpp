/*
 * Gives each battle clip name a factory in the platform library, so that code asking for a name
 * gets a new object of the matching class; the battle screen goes through its own create(), which
 * also publishes it as the current game.
 */
#include "battle/BattleClasses.hpp"

#include "battle/BattleScreen.hpp"
#include "battle/BuildingContainer.hpp"
#include "battle/DialogWindow.hpp"
#include "battle/WordInfo.hpp"
#include "battle/WordQuery.hpp"
#include "platform/library.hpp"
#include "ui/ButtonClass.hpp"

namespace vz {

void registerBattleClasses() {
    platform::Library::define("gamePlay", [] { return BattleScreen::create(); });
    platform::Library::define("DialogWindow", [] { return std::make_shared<DialogWindow>(); });
    platform::Library::define("buildingContainer",
                              [] { return std::make_shared<BuildingContainer>(); });
    platform::Library::define("wordSummaryButton", [] { return std::make_shared<WordInfo>(); });
    platform::Library::define("wordQueryWindow", [] { return std::make_shared<WordQuery>(); });
    for (const char* button :
         {"wordQueryButton", "wordQueryValidButton", "wordQueryInvalidButton"}) {
        // Copies the name into the closure, so the factory owns it when it is called after the
        // loop has ended.
        platform::Library::define(button, [className = std::string(button)] {
            return std::make_shared<ButtonClass>(className);
        });
    }
}

} // namespace vz
