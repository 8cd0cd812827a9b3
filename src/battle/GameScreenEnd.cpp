#include "battle/GameScreen.hpp"

namespace vz {

void GameScreen::endgameState(const std::string& result) {
    if (!outcome_.empty()) return;
    outcome_ = result;
    enableTiles(false);
}

} // namespace vz
