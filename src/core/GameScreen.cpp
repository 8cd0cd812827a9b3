/*
 * Defines the battle's shared statics and the one call that puts them back to their starting
 * values.
 */
#include "core/GameScreen.hpp"

namespace vz {

std::shared_ptr<GameScreen> GameScreen::CURRENT_GAME;
std::shared_ptr<Character> GameScreen::CURRENT_PLAYER;
std::shared_ptr<Character> GameScreen::CURRENT_ENEMY;
bool GameScreen::HELP_ENABLED = false;
bool GameScreen::AI_FORCE_RECALCULATE = false;

GameScreen::GameScreen() = default;

GameScreen::~GameScreen() = default;

void GameScreen::resetShared() {
    // Gives up only this class's share; a screen still held elsewhere lives on.
    CURRENT_GAME.reset();
    CURRENT_PLAYER.reset();
    CURRENT_ENEMY.reset();
    AI_FORCE_RECALCULATE = false;
    HELP_ENABLED = false;
}

} // namespace vz
