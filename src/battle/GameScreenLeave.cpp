#include "battle/GameScreen.hpp"
#include "frontend/PauseMenu.hpp"
#include "platform/event.hpp"

namespace vz {

namespace pf = vz::platform;

void GameScreen::eventPauseClicked() {
    auto menu = std::dynamic_pointer_cast<PauseMenu>(currentPauseMenu);
    if (HELP_ENABLED || !menu) return;
    menu->toggleForfeitControl();
    addChild(menu);
}

void GameScreen::dispose() {
    if (disposed_) return;
    disposed_ = true;
    releaseAllTheThings();
    stop();
}

bool GameScreen::disposed() const {
    return disposed_;
}

} // namespace vz
