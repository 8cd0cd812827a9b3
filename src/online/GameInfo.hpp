#pragma once

#include "art/TimelineClip.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

class GameData;
class SquareButton;

// The result panel of a finished online match (art endGameInfo): the winner's and the loser's
// names and their characters' icons (the loser's damaged), and three buttons: close
// (DISMISS_DISPLAY), review (SHOW_REPLAY) and rematch (OFFER_REMATCH, after putting the
// opponent's user name in MULTIPLAYER_OPPONENT_SEARCH of Startup). It sends nothing itself.
class GameInfo : public art::TimelineClip {
public:
    static inline const std::string DISMISS_DISPLAY = "DISMISS_DISPLAY";
    static inline const std::string SHOW_REPLAY = "SHOW_REPLAY";
    static inline const std::string OFFER_REMATCH = "OFFER_REMATCH";

    GameInfo();

    // Fills names and icons from a finished match, seen from the logged-in player's side.
    void setGameData(const GameData& record);

    // The id of the match shown; the user's to set and read.
    std::int32_t actionID = 0;

    const std::string& opponentUsername() const { return opponentUsername_; }
    const std::shared_ptr<SquareButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<SquareButton>& reviewButton() const { return reviewButton_; }
    const std::shared_ptr<SquareButton>& rematchButton() const { return rematchButton_; }
    const platform::DisplayObjectPtr& winnerIcon() const { return winnerIcon_; }
    const platform::DisplayObjectPtr& loserIcon() const { return loserIcon_; }

private:
    void placeIcon(platform::DisplayObjectPtr& slot, platform::DisplayObjectPtr icon,
                   const std::string& placeholder);
    void placeButtons();

    std::string opponentUsername_;
    std::shared_ptr<SquareButton> closeButton_, reviewButton_, rematchButton_;
    platform::DisplayObjectPtr winnerIcon_, loserIcon_;
};

} // namespace vz
