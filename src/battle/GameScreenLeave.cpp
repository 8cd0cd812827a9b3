/*
 * Opens the pause menu over a battle, except in help mode, and tears the battle down once, however
 * often dispose() is called.
 */
#include "battle/BattleScreen.hpp"
#include "frontend/PauseMenu.hpp"
#include "platform/event.hpp"

namespace vz {

namespace pf = vz::platform;

void BattleScreen::eventPauseClicked() {
    auto menu = std::dynamic_pointer_cast<PauseMenu>(currentPauseMenu);
    if (HELP_ENABLED || !menu) return;
    menu->toggleForfeitControl();
    addChild(menu);
}

void BattleScreen::dispose() {
    if (disposed_) return;
    // Set before the release, so a dispose() reached from within it returns at once.
    disposed_ = true;
    releaseAllTheThings();
    stop();
}

bool BattleScreen::disposed() const {
    return disposed_;
}

} // namespace vz
