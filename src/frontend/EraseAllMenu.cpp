/*
 * Captions the two buttons of the erase-all confirmation and hooks one handler to each. Confirming
 * works through storage, the challenge level, achievements and the session before any screen
 * changes; declining only closes the menu.
 */
#include "frontend/EraseAllMenu.hpp"

#include "content/Achievement.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "frontend/OptionsCaption.hpp"
#include "ui/ModalDialog.hpp"

namespace vz {

namespace {

constexpr MenuCaption RESET{"RESET ALL DATA", "DELETE ALL SAVED DATA", 0xFF0000, "bomb"};
constexpr MenuCaption KEEP{"DO NOT RESET", "DO NOT RESET EVERYTHING", 0x00FF00, "x"};

} // namespace

HardResetMenu::HardResetMenu() : MenuClass("hardResetMenuObject") {
    applyCaption(button("hardResetButton"), RESET);
    applyCaption(button("continueButton"), KEEP);
    if (auto* pressed = button("hardResetButton"))
        pressed->addEventListener(ButtonClass::BUTTON_CLICK, this, &HardResetMenu::eventReset);
    if (auto* pressed = button("continueButton"))
        pressed->addEventListener(ButtonClass::BUTTON_CLICK, this, &HardResetMenu::eventKeep);
}

SquareButton* HardResetMenu::button(const std::string& name) const {
    return child<SquareButton>(name).get();
}

void HardResetMenu::eventReset() {
    // closeMenu is called partway through, so this reference keeps the menu alive until the
    // handler returns.
    auto held = self<HardResetMenu>();
    if (Startup::CURRENT_DATA) Startup::CURRENT_DATA->purgeAllData();
    Startup::SKIRMISH_DIFFICULTY = 1;
    Achievement::resetAchievements();
    UserAuthentication::logout();
    closeMenu();
    // Shown after the logout, because the main menu captions its log-in button from the session as
    // it then stands.
    if (Startup::ACTIVE_STAGE) Startup::ACTIVE_STAGE->addMainMenu();
    ModalDialog::displayMessage(RESET_MESSAGE, true);
}

void HardResetMenu::eventKeep() {
    closeMenu();
}

} // namespace vz
