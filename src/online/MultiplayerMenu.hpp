#pragma once

#include "platform/http.hpp"
#include "ui/MenuClass.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class ButtonClass;
class ChallengePlayer;
class GameInfo;
class Leaderboard;
class ScrollablePane;
class TitleBar;

// The online lobby: the player's active and finished matches as getGames.php lists them, a direct
// challenge (through the challenge dialog), a random challenge and the leaderboard. It leaves
// every change of screen to the router, which it tells by three events: CHOOSE_PLAYER (a challenge
// is to be prepared, MULTIPLAYER_DATA empty, or answered, MULTIPLAYER_DATA holding its record),
// START_TOURNAMENT (a started or finished match is to be played or watched, its record in
// MULTIPLAYER_DATA) and CANCEL_TOURNAMENT (the player leaves).
//
// One request at a time: while one runs, the communicating overlay covers the lobby. A failed
// request leaves the overlay in an error frame, and a release on it leaves the lobby.
class MultiplayerMenu : public MenuClass {
public:
    static inline const std::string CHOOSE_PLAYER = "CHOOSE_PLAYER";
    static inline const std::string START_TOURNAMENT = "START_TOURNAMENT";
    static inline const std::string CANCEL_TOURNAMENT = "CANCEL_TOURNAMENT";

    // The keys of the three buttons of the first row; a match row's key is its match id.
    static inline const std::string DIRECT_CHALLENGE_KEY = "0";
    static inline const std::string RANDOM_OPPONENT_KEY = "-1";
    static inline const std::string LEADERBOARD_KEY = "-2";

    MultiplayerMenu();

    // Asks the data server for the player's active and finished matches.
    void getActiveGames();
    // Loads one match and hands it to the router as its state calls for.
    void startGame(std::int32_t id);

    const std::vector<std::string>& activeGames() const { return activeGames_; }
    const std::vector<std::string>& finishedGames() const { return finishedGames_; }
    const std::shared_ptr<ScrollablePane>& gameList() const { return gameList_; }
    const std::shared_ptr<TitleBar>& titleBar() const { return titleBar_; }
    const std::shared_ptr<platform::MovieClip>& communicating() const { return communicating_; }
    const std::shared_ptr<ChallengePlayer>& challengeDialog() const { return challengeDialog_; }
    const std::shared_ptr<GameInfo>& gameInfo() const { return gameInfo_; }
    const std::shared_ptr<Leaderboard>& leaderboard() const { return leaderboard_; }

private:
    enum class Request { List, Match };

    void send(Request kind, const platform::URLRequest& request);
    void eventReply();
    void eventFailure();
    void showError(const std::string& frame);
    void showMessage(const std::string& text);
    void removeOverlay();
    void buildLobby(const std::string& reply);
    void addButtonRow(double width);
    void addMatchRows(const std::vector<std::string>& headers, bool finished, double width);
    void routeMatch(const std::string& reply);
    void raise(const std::string& type);
    void eventLeave();

    void eventButtonClick(ButtonClass& button);
    void eventMatchClick(ButtonClass& row, bool finished, const std::string& status);
    void openChallengeDialog();
    void closeChallengeDialog();
    void openGameInfo(const std::string& key);
    void closeGameInfo();

    std::shared_ptr<platform::URLLoader> loader_;
    Request request_ = Request::List;
    std::vector<std::string> activeGames_, finishedGames_;
    std::shared_ptr<ScrollablePane> gameList_;
    std::shared_ptr<TitleBar> titleBar_;
    std::shared_ptr<platform::MovieClip> communicating_;
    std::shared_ptr<ChallengePlayer> challengeDialog_;
    std::shared_ptr<GameInfo> gameInfo_;
    std::shared_ptr<Leaderboard> leaderboard_;
};

} // namespace vz
