#pragma once

#include "art/TimelineClip.hpp"

#include <memory>
#include <string>
#include <utility>

namespace vz {

class AccountLogin;
class ModifyAccount;
class SquareButton;

// The main menu: the hub from which the campaign, quick matches, the lobby and the databank start,
// with the options, the account screens, sharing and quitting. It raises START_NEW_GAME and
// SHOW_DATABANK on itself for the router.
class MainTitle : public art::TimelineClip {
public:
    static inline const std::string START_NEW_GAME = "START_NEW_GAME";
    static inline const std::string SHOW_DATABANK = "SHOW_DATABANK";
    // The social network's share page and the short-message service's composition page; settings.
    static inline std::string SHARE_PAGE = "https://www.facebook.com/sharer/sharer.php";
    static inline std::string TWEET_PAGE = "https://twitter.com/intent/tweet";

    MainTitle();
    ~MainTitle() override;

    // Prepares the menu for showing; run at creation and each time the router shows it.
    void init();

    // Set once a start request has been taken; cleared each time the menu is added to the screen.
    bool startingGame = false;
    std::shared_ptr<AccountLogin> activeLoginScreen;
    std::shared_ptr<ModifyAccount> activeModifyAccountScreen;
    std::shared_ptr<SquareButton> quitGame;

    // The transition handlers of a start request, a databank request and the log-in button.
    void eventReadyForStartGame();
    void eventReadyForDatabank();
    void eventReadyForLogin();

    // What the tweet button sends, for the session as it is.
    static std::string shareText();

private:
    void eventAddedToStage();
    void eventRemovedFromStage();
    void eventFlicker();

    void eventStart();
    void eventSkirmish();
    void eventMultiplayer();
    void eventDatabank();
    void eventLogin();
    void eventShowOptions();
    void eventShare();
    void eventTweet();
    void eventQuit();
    void eventStatusAlert();
    void eventUserAuthenticated();

    using Hook = std::pair<const char*, void (MainTitle::*)()>;
    void hookChoices(bool live);
    void takeChoice(bool multiplayer, bool quick, bool databank);
    void captionLogin();
    void refreshOnlineCounter();
    SquareButton* button(const std::string& name) const;
};

} // namespace vz
