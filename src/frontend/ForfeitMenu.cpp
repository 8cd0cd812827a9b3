/*
 * Asks the player to confirm a forfeit and runs the callback given at construction. PauseMenu
 * passes one from its battle hooks; a menu made by clip name has none, and its forfeit button then
 * only unhooks itself.
 */
#include "frontend/ForfeitMenu.hpp"

#include "frontend/OptionsCaption.hpp"

namespace vz {

namespace {

constexpr MenuCaption FORFEIT{"FORFEIT GAME", "SELF-DESTRUCT AND LOSE", 0xFF0000, "bomb"};
constexpr MenuCaption KEEP_PLAYING{"KEEP PLAYING", "CONTINUE THE MATCH", 0x00FF00, "check"};

} // namespace

ForefitMenu::ForefitMenu(std::function<void()> forfeit)
    : MenuClass("forefitMenuObject"), forfeit_(std::move(forfeit)) {
    applyCaption(button("forefitButton"), FORFEIT);
    applyCaption(button("continueButton"), KEEP_PLAYING);
    if (auto* pressed = button("forefitButton"))
        pressed->addEventListener(ButtonClass::BUTTON_CLICK, this, &ForefitMenu::eventForfeit);
    if (auto* pressed = button("continueButton"))
        pressed->addEventListener(ButtonClass::BUTTON_CLICK, this, &ForefitMenu::eventContinue);
}

SquareButton* ForefitMenu::button(const std::string& name) const {
    return child<SquareButton>(name).get();
}

void ForefitMenu::eventForfeit() {
    // The battle closes the pause menu, and this confirmation with it; held until the handler ends.
    auto held = self<ForefitMenu>();
    // Unhooked before the callback runs, so a second click cannot forfeit again.
    if (auto* pressed = button("forefitButton"))
        pressed->removeEventListener(ButtonClass::BUTTON_CLICK, this, &ForefitMenu::eventForfeit);
    // Calling an empty std::function would throw, hence the test.
    if (forfeit_) forfeit_();
}

void ForefitMenu::eventContinue() {
    closeMenu();
}

} // namespace vz
