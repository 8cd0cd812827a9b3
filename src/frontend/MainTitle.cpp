/*
 * Runs the main menu: it captions and hooks the buttons, follows the session, and turns presses
 * into requests. A game or databank choice passes through takeChoice, which unhooks the choices,
 * sets the game flags in Startup and asks for a transition; the transition's handler then posts
 * the event that the router waits for. The account screens also open behind a transition, but as
 * children of this menu. Choices taken stay unhooked until init runs again, and startingGame stays
 * set until the menu is next added to the stage.
 */
#include "frontend/MainTitle.hpp"

#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "frontend/OptionsMenu.hpp"
#include "online/AccountLogin.hpp"
#include "online/ModifyAccount.hpp"
#include "platform/application.hpp"
#include "platform/http.hpp"
#include "platform/navigate.hpp"
#include "platform/runtime.hpp"
#include "platform/text_field.hpp"
#include "ui/InfoPanel.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TransitionAnimation.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double CORNER_MARGIN = 8;
constexpr double QUIT_MARGIN = 2;
constexpr double QUIT_SIZE = 50;

struct Caption {
    const char* button;
    const char* title;
    const char* subtitle;
    std::uint32_t tint;
    const char* icon;
};

// The buttons whose captions never change; the log-in button follows the session.
const Caption CAPTIONS[] = {
    {"startButton", "PLAY", "GAME", caption::CYAN, "rudodaroda"},
    {"skirmishButton", "QUICK", "MATCH", caption::QUICK_MATCH, "rudodaroda"},
    {"multiplayerButton", "ONLINE", "MULTIPLAYER", caption::PINK, "multiPlayer"},
    {"databankButton", "INFO", "DATABANK", caption::PEACH, "star"},
    {"optionButton", "", "", caption::PEACH, "gearFull"},
    {"facebookButton", "SHARE", "ON FACEBOOK", caption::SOCIAL_SHARE, "facebook"},
    {"twitterButton", "TWEET", "ON TWITTER", caption::MESSAGE_SHARE, "twitter"},
};

bool loggedIn() {
    return UserAuthentication::hasAuthenticated;
}

} // namespace

MainTitle::MainTitle() : art::TimelineClip("mainMenu") {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &MainTitle::eventAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &MainTitle::eventRemovedFromStage);
    // Both screens exist from the start because eventUserAuthenticated unhooks from both without a
    // null test, whichever of them was opened.
    activeLoginScreen = std::make_shared<AccountLogin>();
    activeModifyAccountScreen = std::make_shared<ModifyAccount>();
    // The glow flickers every frame: drawn once, then only blended at its alpha.
    if (auto glow = getChildByName("laserGlow")) glow->setCacheAsBitmap(true);
    init();
}

MainTitle::~MainTitle() {
    // The dispatcher belongs to UserAuthentication and not to this menu, so the listener is taken
    // off before the menu goes.
    UserAuthentication::MP_STATUS_DISPATCHER->removeEventListener(
        UserAuthentication::MP_STATUS_ALERT, this, &MainTitle::eventStatusAlert);
}

SquareButton* MainTitle::button(const std::string& name) const {
    return child<SquareButton>(name).get();
}

// May run on a menu already used: hookChoices(true) brings back the choices that takeChoice
// unhooked, and captions and counter are refreshed from the current session.
void MainTitle::init() {
    captionLogin();
    hookChoices(true);
    // These stay live while a choice is being taken.
    const Hook alwaysLive[] = {{"optionButton", &MainTitle::eventShowOptions},
                               {"facebookButton", &MainTitle::eventShare},
                               {"twitterButton", &MainTitle::eventTweet}};
    for (auto [name, handler] : alwaysLive) {
        if (auto* b = button(name)) b->addEventListener(ButtonClass::BUTTON_CLICK, this, handler);
    }
    if (!UserAuthentication::MP_STATUS_FLAG) {
        if (auto beacon = getChildByName("notifyBeacon")) beacon->setVisible(false);
    }
    // Built once in code and kept across later calls, so its click handler is added a single time.
    if (!quitGame) {
        quitGame = std::make_shared<SquareButton>("buttonSquare");
        quitGame->setName("quitGame");
        quitGame->setup("QUIT", "VOCABRAZOR", caption::GREY, "x");
        quitGame->setWidth(QUIT_SIZE);
        quitGame->setHeight(QUIT_SIZE);
        quitGame->addEventListener(ButtonClass::BUTTON_CLICK, this, &MainTitle::eventQuit);
    }
    addChild(quitGame);
    Startup::positionToEdge(*quitGame, "left", QUIT_MARGIN);
    Startup::positionToEdge(*quitGame, "top", QUIT_MARGIN);
    for (const Caption& c : CAPTIONS) {
        if (auto* b = button(c.button)) b->setup(c.title, c.subtitle, c.tint, c.icon);
    }
    refreshOnlineCounter();
    // eventStatusAlert drops this listener when it finds the player logged out, so each init puts
    // it back. It is hooked before multiplayerActive is called, so that an alert raised by that
    // call is heard.
    UserAuthentication::MP_STATUS_DISPATCHER->addEventListener(UserAuthentication::MP_STATUS_ALERT,
                                                               this, &MainTitle::eventStatusAlert);
    UserAuthentication::multiplayerActive();
    pf::Application::current().setSystemCursorVisible(true);
}

void MainTitle::captionLogin() {
    auto* login = button("loginButton");
    if (!login) return;
    if (loggedIn()) {
        login->setup("LOGGED IN", UserAuthentication::username, caption::GREEN, "check");
    } else {
        login->setup("LOG IN", "TO VOCABRAZOR", caption::LIGHT_GREEN, "login");
    }
}

void MainTitle::refreshOnlineCounter() {
    auto counter = child<pf::TextField>("onlineCounter");
    if (!counter) return;
    const auto active = UserAuthentication::MP_TOTAL_ACTIVE;
    const auto registered = UserAuthentication::MP_TOTAL_REGISTERED;
    // With 12 active and 340 registered the text is "12 of 340 challengers online". If either
    // count is zero the field is emptied, so no half-known total is shown.
    counter->setText(active > 0 && registered > 0
                         ? std::to_string(active) + " of " + std::to_string(registered) +
                               " challengers online"
                         : "");
}

// One table serves both directions, so the handlers removed are the same ones that were added.
// Buttons absent from the art are skipped.
void MainTitle::hookChoices(bool live) {
    const Hook choices[] = {{"startButton", &MainTitle::eventStart},
                            {"skirmishButton", &MainTitle::eventSkirmish},
                            {"multiplayerButton", &MainTitle::eventMultiplayer},
                            {"databankButton", &MainTitle::eventDatabank},
                            {"loginButton", &MainTitle::eventLogin}};
    for (auto [name, handler] : choices) {
        auto* b = button(name);
        if (!b) continue;
        if (live) {
            b->addEventListener(ButtonClass::BUTTON_CLICK, this, handler);
        } else {
            b->removeEventListener(ButtonClass::BUTTON_CLICK, this, handler);
        }
    }
}

void MainTitle::eventStart() {
    takeChoice(false, false, false);
}

void MainTitle::eventSkirmish() {
    takeChoice(false, true, false);
}

void MainTitle::eventMultiplayer() {
    // The press is not remembered: after logging in, the player has to press the button again to
    // enter multiplayer.
    if (!loggedIn()) return eventLogin();
    takeChoice(true, false, false);
}

void MainTitle::eventDatabank() {
    takeChoice(false, false, true);
}

void MainTitle::takeChoice(bool multiplayer, bool quick, bool databank) {
    // Unhooked first, so that a second press during the transition cannot start another choice.
    hookChoices(false);
    // Both flags are cleared before the databank branch returns, so a databank visit leaves none
    // set from an earlier game. A quick match passes (false, true, false) and ends with only
    // IS_QUICK_GAME true.
    Startup::IS_MULTIPLAYER_GAME = false;
    Startup::IS_QUICK_GAME = false;
    if (databank)
        return TransitionAnimation::addTransition(this, &MainTitle::eventReadyForDatabank);
    Startup::IS_MULTIPLAYER_GAME = multiplayer;
    Startup::IS_QUICK_GAME = quick;
    TransitionAnimation::addTransition(this, &MainTitle::eventReadyForStartGame);
}

void MainTitle::eventReadyForStartGame() {
    // The transition runs its handlers again for each request that reaches it while covered.
    if (startingGame) return;
    startingGame = true;
    // Posted to the runtime instead of being dispatched from inside the transition's own handler,
    // since the router may change screens in answer.
    pf::runtime().post([this] { dispatchEvent(pf::Event(START_NEW_GAME)); }, this);
}

void MainTitle::eventReadyForDatabank() {
    pf::runtime().post([this] { dispatchEvent(pf::Event(SHOW_DATABANK)); }, this);
}

// Serves the log-in button in both session states; eventReadyForLogin picks the screen. The
// listener goes on the log-in screen even when the account screen will open, and
// eventUserAuthenticated clears it in either case.
void MainTitle::eventLogin() {
    TransitionAnimation::addTransition(this, &MainTitle::eventReadyForLogin);
    activeLoginScreen->addEventListener(AccountLogin::USER_AUTHENTICATED, this,
                                        &MainTitle::eventUserAuthenticated);
}

// Reads the session when the transition runs this handler, not when the button was pressed. The
// log-in screen is reused between visits, while ModifyAccount is built anew each time and so needs
// its listener added here.
void MainTitle::eventReadyForLogin() {
    if (!loggedIn()) {
        addChild(activeLoginScreen);
    } else {
        activeModifyAccountScreen = std::make_shared<ModifyAccount>();
        activeModifyAccountScreen->addEventListener(AccountLogin::USER_AUTHENTICATED, this,
                                                    &MainTitle::eventUserAuthenticated);
        addChild(activeModifyAccountScreen);
    }
    // This path sends no event to the router, so the transition has to be ended here.
    TransitionAnimation::finishTransition();
}

// Handles a session change in either direction, since the account screen raises the same event and
// may leave the player logged out.
void MainTitle::eventUserAuthenticated() {
    captionLogin();
    if (loggedIn()) {
        refreshOnlineCounter();
    } else {
        // The log-in screen is reused, so without this the last name and password would still
        // stand in its fields.
        activeLoginScreen->field("usernameEntry").setText("");
        activeLoginScreen->field("passwordEntry").setText("");
    }
    activeLoginScreen->removeEventListener(AccountLogin::USER_AUTHENTICATED, this,
                                           &MainTitle::eventUserAuthenticated);
    activeModifyAccountScreen->removeEventListener(AccountLogin::USER_AUTHENTICATED, this,
                                                   &MainTitle::eventUserAuthenticated);
}

// The beacon shows only while logged in with a status count above zero. When logged out, the menu
// hides it and stops listening until the next init.
void MainTitle::eventStatusAlert() {
    auto beacon = getChildByName("notifyBeacon");
    if (!loggedIn()) {
        UserAuthentication::MP_STATUS_DISPATCHER->removeEventListener(
            UserAuthentication::MP_STATUS_ALERT, this, &MainTitle::eventStatusAlert);
        if (beacon) beacon->setVisible(false);
        return;
    }
    if (beacon) beacon->setVisible(UserAuthentication::MP_STATUS_COUNT > 0);
    if (UserAuthentication::MP_NEWS_FLAG) {
        auto news = std::make_shared<InfoPanel>();
        addChild(news);
        news->loadInfo("news");
    }
}

void MainTitle::eventShowOptions() {
    auto options = std::make_shared<OptionsMenu>();
    // Called before the menu is added, so it first appears with the erase-all button in place of
    // the tutorial reset.
    options->fromMainMenu();
    addChild(options);
}

std::string MainTitle::shareText() {
    const std::string opening = "I'm playing #Vocabrazor, where words are my weapons! Come "
                                "challenge me";
    const std::string closing = " in a lexical battle of wits, or play solo to unlock the "
                                "mysteries of the Rudodaroda and shape the future of humanity!  ";
    // The commas travel with the name and the closing part starts with a space, so both forms read
    // well: for the name Ada, "challenge me, Ada, in a lexical battle", and logged out, "challenge
    // me in a lexical battle".
    const std::string challenger =
        loggedIn() ? ", " + UserAuthentication::username + "," : std::string();
    return opening + challenger + closing + UserAuthentication::WEB_SERVER;
}

void MainTitle::eventShare() {
    pf::navigateToURL(SHARE_PAGE + "?u=" + pf::percentEncode(UserAuthentication::WEB_SERVER));
}

void MainTitle::eventTweet() {
    // The text holds spaces and a #, which begins a fragment in a URL; left unencoded, it would
    // cut the message off there.
    pf::navigateToURL(TWEET_PAGE + "?text=" + pf::percentEncode(shareText()));
}

void MainTitle::eventQuit() {
    Startup::quitGame();
}

void MainTitle::eventAddedToStage() {
    // The flicker is hooked only while the menu is on the stage; eventRemovedFromStage takes it
    // off again.
    addEventListener(pf::Event::ENTER_FRAME, this, &MainTitle::eventFlicker);
    // Without this, a menu shown again after a game would have its next start request dropped by
    // eventReadyForStartGame.
    startingGame = false;
    auto* login = button("loginButton");
    if (login) {
        Startup::positionToEdge(*login, "right", CORNER_MARGIN);
        Startup::positionToEdge(*login, "bottom", CORNER_MARGIN);
    }
    if (auto* options = button("optionButton")) {
        Startup::positionToEdge(*options, "left", CORNER_MARGIN);
        Startup::positionToEdge(*options, "bottom", CORNER_MARGIN);
    }
    // The share buttons stand in a row to the left of the log-in button.
    double rightMargin = CORNER_MARGIN + (login ? login->width() + CORNER_MARGIN : 0);
    for (const char* name : {"twitterButton", "facebookButton"}) {
        auto* share = button(name);
        if (!share) continue;
        Startup::positionToEdge(*share, "right", rightMargin);
        Startup::positionToEdge(*share, "bottom", CORNER_MARGIN);
        rightMargin += share->width() + CORNER_MARGIN;
    }
}

void MainTitle::eventRemovedFromStage() {
    removeEventListener(pf::Event::ENTER_FRAME, this, &MainTitle::eventFlicker);
}

void MainTitle::eventFlicker() {
    // The alpha stays in the upper quarter, so the glow wavers without going out: a draw of 0.4
    // gives 0.75 + 0.4 * 0.25 = 0.85.
    if (auto glow = getChildByName("laserGlow"))
        glow->setAlpha(0.75 + pf::runtime().random() * 0.25);
}

} // namespace vz
