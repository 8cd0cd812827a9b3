#include "frontend/MainTitle.hpp"

#include "frontend/OptionsMenu.hpp"
#include "online/UserAuthentication.hpp"
#include "platform/runtime.hpp"
#include "shell/Startup.hpp"
#include "shell/TransitionAnimation.hpp"
#include "ui/SquareButton.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

const char* const CHOICES[] = {"startButton", "skirmishButton", "multiplayerButton",
                               "databankButton"};
constexpr double CORNER_MARGIN = 8;

} // namespace

MainTitle::MainTitle() : art::TimelineClip("mainMenu") {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &MainTitle::eventAddedToStage);
    if (auto options = child<SquareButton>("optionButton")) {
        options->setup("", "", caption::PEACH, "gearFull");
        options->addEventListener(ButtonClass::BUTTON_CLICK, this, &MainTitle::eventShowOptions);
    }
    init();
}

void MainTitle::init() {
    hookChoices(true);
    if (UserAuthentication::hasAuthenticated) UserAuthentication::multiplayerActive();
}

void MainTitle::hookChoices(bool live) {
    for (const char* name : CHOICES) {
        auto button = getChildByName(name);
        if (!button) continue;
        button->removeEventListeners(pf::MouseEvent::CLICK, this);
        if (!live) continue;
        std::string choice = name;
        button->addEventListener(pf::MouseEvent::CLICK, this,
                                 [this, choice](pf::Event&) { eventChoice(choice); });
    }
}

void MainTitle::eventChoice(const std::string& button) {
    bool online = button == "multiplayerButton";
    // Online play needs a session; the log-in screen comes with the online services.
    if (online && !UserAuthentication::hasAuthenticated) return;
    hookChoices(false);
    Startup::IS_MULTIPLAYER_GAME = false;
    Startup::IS_QUICK_GAME = false;
    if (button == "databankButton") {
        TransitionAnimation::addTransition(this, &MainTitle::eventReadyForDatabank);
        return;
    }
    if (online) Startup::IS_MULTIPLAYER_GAME = true;
    if (button == "skirmishButton") Startup::IS_QUICK_GAME = true;
    TransitionAnimation::addTransition(this, &MainTitle::eventReadyForStartGame);
}

void MainTitle::eventReadyForStartGame() {
    if (startingGame) return;
    startingGame = true;
    pf::runtime().post([this] { dispatchEvent(pf::Event(START_NEW_GAME)); }, this);
}

void MainTitle::eventReadyForDatabank() {
    pf::runtime().post([this] { dispatchEvent(pf::Event(SHOW_DATABANK)); }, this);
}

void MainTitle::eventShowOptions() {
    auto options = std::make_shared<OptionsMenu>();
    options->fromMainMenu();
    addChild(options);
}

void MainTitle::eventAddedToStage() {
    startingGame = false;
    if (auto options = getChildByName("optionButton")) {
        Startup::positionToEdge(*options, "left", CORNER_MARGIN);
        Startup::positionToEdge(*options, "bottom", CORNER_MARGIN);
    }
}

} // namespace vz
