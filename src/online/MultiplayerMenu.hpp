#pragma once

#include "platform/sprite.hpp"

#include <string>

namespace vz {

// The online lobby. Raises CHOOSE_PLAYER when a challenge is to be issued (MULTIPLAYER_DATA "")
// or answered (MULTIPLAYER_DATA holding its record), START_TOURNAMENT when a started match is
// opened, and CANCEL_TOURNAMENT when the player leaves it.
class MultiplayerMenu : public platform::Sprite {
public:
    static inline const std::string CHOOSE_PLAYER = "CHOOSE_PLAYER";
    static inline const std::string START_TOURNAMENT = "START_TOURNAMENT";
    static inline const std::string CANCEL_TOURNAMENT = "CANCEL_TOURNAMENT";

    MultiplayerMenu();

    // Asks the data server for the player's active and finished matches.
    void getActiveGames();
    int activeGameRequests() const { return activeGameRequests_; }

private:
    void eventNewChallenge();

    int activeGameRequests_ = 0;
};

} // namespace vz
