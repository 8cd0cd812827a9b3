#include "battle/ActionTimer.hpp"
#include "battle/GameScreen.hpp"

namespace vz {

void GameScreen::eventStartEnemyTurn() {
    setTimerAction(ActionTimer::STOP_ALL);
}

} // namespace vz
