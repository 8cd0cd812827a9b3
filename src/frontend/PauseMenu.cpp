/*
 * Builds the pause overlay and links its buttons to the running battle through the two hooks. The
 * options and the forfeit confirmation open as children of this menu, while saving and quitting is
 * only announced by an event. The right to forfeit is asked for when the button is set up and
 * again when it is pressed, because the menu outlasts single turns.
 */
#include "frontend/PauseMenu.hpp"

#include "frontend/ForfeitMenu.hpp"
#include "frontend/OptionsCaption.hpp"
#include "frontend/OptionsMenu.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr MenuCaption SAVE_AND_QUIT{"SAVE AND QUIT", "RETURN TO MAIN MENU", 0xFFCC99, "logout"};
constexpr MenuCaption OPTIONS{"GAME OPTIONS", "AUDIO AND TUTORIAL SETTINGS", 0xFFCC99, "gear"};
constexpr MenuCaption FORFEIT_ON{"FORFEIT GAME", "ACTIVATE SELF-DESTRUCT", 0xFF0000, "bomb"};
constexpr MenuCaption FORFEIT_OFF{"FORFEIT GAME", "CURRENTLY DISABLED", 0x999999, "bomb"};
constexpr MenuCaption RESUME{"RESUME", "CONTINUE PLAYING THE GAME", 0x99FF99, "check"};

} // namespace

PauseMenu::PauseMenu(BattleHooks hooks) : MenuClass("pauseMenuObject"), hooks_(std::move(hooks)) {
    applyCaption(button("backToMainMenuButton"), SAVE_AND_QUIT);
    applyCaption(button("optionsButton"), OPTIONS);
    applyCaption(button("forefitButton"), FORFEIT_ON);
    applyCaption(button("resumeButton"), RESUME);
    const std::pair<const char*, void (PauseMenu::*)()> handlers[] = {
        {"backToMainMenuButton", &PauseMenu::eventSaveAndQuit},
        {"optionsButton", &PauseMenu::eventOptions},
        {"resumeButton", &PauseMenu::eventResume}};
    for (const auto& [name, handler] : handlers)
        if (auto* pressed = button(name))
            pressed->addEventListener(ButtonClass::BUTTON_CLICK, this, handler);
    // The forfeit button is missing from the table above because its handler comes and goes here.
    // Without hooks, this call replaces the FORFEIT_ON caption with FORFEIT_OFF.
    toggleForfeitControl();
}

void PauseMenu::setBattleHooks(BattleHooks hooks) {
    hooks_ = std::move(hooks);
    // New hooks may give a different answer, so the button is brought into line at once.
    toggleForfeitControl();
}

SquareButton* PauseMenu::button(const std::string& name) const {
    return child<SquareButton>(name).get();
}

void PauseMenu::toggleForfeitControl() {
    auto* forfeit = button("forefitButton");
    if (!forfeit) return;
    // A missing hook counts as no, and testing it first avoids calling an empty function.
    forfeitEnabled_ = hooks_.mayForfeit && hooks_.mayForfeit();
    applyCaption(forfeit, forfeitEnabled_ ? FORFEIT_ON : FORFEIT_OFF);
    if (forfeitEnabled_) {
        forfeit->addEventListener(ButtonClass::BUTTON_CLICK, this, &PauseMenu::eventForfeit);
    } else {
        // Greying is only a caption, so the handler must come off as well.
        forfeit->removeEventListener(ButtonClass::BUTTON_CLICK, this, &PauseMenu::eventForfeit);
    }
}

void PauseMenu::eventSaveAndQuit() {
    dispatchEvent(pf::Event(RETURN_TO_MAIN_MENU, false));
}

void PauseMenu::eventOptions() {
    addChild(std::make_shared<OptionsMenu>());
}

void PauseMenu::eventForfeit() {
    // The battle may have moved on since the menu was shown.
    if (!hooks_.mayForfeit || !hooks_.mayForfeit()) {
        toggleForfeitControl();
        return;
    }
    // The confirmation holds its own copy of the callback, so a later setBattleHooks does not
    // alter one already open.
    addChild(std::make_shared<ForefitMenu>(hooks_.forfeit));
}

void PauseMenu::eventResume() {
    closeMenu();
}

} // namespace vz
