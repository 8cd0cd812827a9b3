#include "battle/GameScreen.hpp"
#include "frontend/PauseMenu.hpp"
#include "online/UserAuthentication.hpp"
#include "platform/event.hpp"
#include "platform/runtime.hpp"
#include "shell/TransitionAnimation.hpp"

namespace vz {

namespace pf = vz::platform;

void GameScreen::eventPauseClicked() {
    auto menu = std::dynamic_pointer_cast<PauseMenu>(currentPauseMenu);
    if (HELP_ENABLED || !menu) return;
    menu->toggleForfeitControl();
    addChild(menu);
}

void GameScreen::endMatch(const std::string& result) {
    if (ending_ || leaving_ || disposed_) return;
    ending_ = true;
    outcome_ = result;
    TransitionAnimation::addTransition(this, &GameScreen::eventEndCovered);
}

void GameScreen::eventEndCovered() {
    if (endRaised_ || disposed_) return;
    endRaised_ = true;
    setVisible(false);
    stop();
    pf::runtime().post([this] { dispatchEvent(pf::Event(END_GAME_SCREEN, true)); }, this);
}

void GameScreen::eventReturnToMainMenu() {
    if (ending_ || leaving_ || disposed_) return;
    leaving_ = true;
    TransitionAnimation::addTransition(this, &GameScreen::eventLeaveCovered);
}

void GameScreen::eventLeaveCovered() {
    if (disposed_) return;
    UserAuthentication::multiplayerActive();
    auto held = self<GameScreen>();
    dispose();
    dispatchEvent(pf::Event(RETURN_TO_MENU));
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
