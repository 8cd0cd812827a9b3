/*
 * Drives the options overlay. The settings themselves live in SoundManager and Startup; the menu
 * keeps no copy, and each toggle changes the setting first and then captions its button from the
 * value it reads back. The constructor uses the same caption methods, so the menu opens showing
 * the current state. The help button has two roles, and fromMainMenu switches it from the tutorial
 * reset to the erase-all confirmation.
 */
#include "frontend/OptionsMenu.hpp"

#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "frontend/EraseAllMenu.hpp"
#include "frontend/OptionsCaption.hpp"
#include "help/HelpSystem.hpp"

namespace vz {

namespace {

constexpr MenuCaption MUSIC_ON{"MUSIC: ON", "PRESS TO TURN MUSIC OFF", 0xFF9900, "musicFull"};
constexpr MenuCaption MUSIC_OFF{"MUSIC: OFF", "PRESS TO TURN MUSIC ON", 0xFFCC99, "musicOff"};
constexpr MenuCaption SOUNDS_ON{"SOUNDS: ON", "PRESS TO TURN SOUNDS OFF", 0xFF9900, "soundFull"};
constexpr MenuCaption SOUNDS_OFF{"SOUNDS: OFF", "PRESS TO TURN SOUNDS ON", 0xFFCC99, "soundOff"};
constexpr MenuCaption QUALITY_LOW{"QUALITY: LOW", "BETTER PERFORMANCE", 0xCC9966, "downArrow"};
constexpr MenuCaption QUALITY_HIGH{"QUALITY: HIGH", "BETTER GRAPHICS", 0xFFCC99, "upArrow"};
constexpr MenuCaption RESET_HELP{"RESET HELP", "VIEW THE TUTORIAL AGAIN", 0xFFCC99, "info"};
constexpr MenuCaption HELP_RESET{"HELP RESET", "TUTORIAL HAS BEEN RESET", 0x00FF00, "check"};
constexpr MenuCaption HARD_RESET{"HARD RESET", "CLEAR ALL DEVICE DATA", 0xFF0000, "bomb"};
constexpr MenuCaption DONE{"DONE", "CLOSE THE OPTIONS MENU", 0xFFCC99, "check"};

} // namespace

OptionsMenu::OptionsMenu() : MenuClass("optionsMenuObject") {
    const std::pair<const char*, void (OptionsMenu::*)()> handlers[] = {
        {"backToPreviousMenuButton", &OptionsMenu::eventClose},
        {"helpSystemButton", &OptionsMenu::eventResetHelp},
        {"musicButton", &OptionsMenu::eventToggleMusic},
        {"soundEffectsButton", &OptionsMenu::eventToggleSounds},
        {"qualityButton", &OptionsMenu::eventToggleQuality}};
    for (const auto& [name, handler] : handlers)
        if (auto* pressed = button(name))
            pressed->addEventListener(ButtonClass::BUTTON_CLICK, this, handler);
    captionQuality();
    applyCaption(button("helpSystemButton"), RESET_HELP);
    applyCaption(button("backToPreviousMenuButton"), DONE);
    captionSounds();
    captionMusic();
}

SquareButton* OptionsMenu::button(const std::string& name) const {
    return child<SquareButton>(name).get();
}

void OptionsMenu::fromMainMenu() {
    auto* help = button("helpSystemButton");
    if (!help) return;
    // The tutorial handler has to come off first, or one press would both reset the help and open
    // the erase-all confirmation. Nothing here switches the button back.
    help->removeEventListener(ButtonClass::BUTTON_CLICK, this, &OptionsMenu::eventResetHelp);
    help->addEventListener(ButtonClass::BUTTON_CLICK, this, &OptionsMenu::eventHardReset);
    applyCaption(help, HARD_RESET);
}

void OptionsMenu::eventClose() {
    closeMenu();
}

void OptionsMenu::eventToggleMusic() {
    SoundManager::toggleMusic();
    captionMusic();
}

void OptionsMenu::eventToggleSounds() {
    SoundManager::toggleSFX();
    captionSounds();
}

void OptionsMenu::eventToggleQuality() {
    // Any value other than "low" counts as high, here and in captionQuality, so the first press
    // from such a value goes to "low".
    Startup::setQuality(Startup::DEVICE_QUALITY == "low" ? "high" : "low");
    captionQuality();
}

void OptionsMenu::eventResetHelp() {
    HelpSystem::resetAll();
    // The caption stays at HELP RESET for as long as this menu exists; a newly built menu shows
    // RESET HELP again.
    applyCaption(button("helpSystemButton"), HELP_RESET);
}

void OptionsMenu::eventHardReset() {
    // Added as a child of this menu, so the options stay open beneath the confirmation.
    addChild(std::make_shared<HardResetMenu>());
}

void OptionsMenu::captionQuality() {
    applyCaption(button("qualityButton"),
                 Startup::DEVICE_QUALITY == "low" ? QUALITY_LOW : QUALITY_HIGH);
}

void OptionsMenu::captionMusic() {
    // The state is read from the volume, so any level above zero counts as on: 0.3 shows MUSIC:
    // ON, and only zero or less shows MUSIC: OFF.
    applyCaption(button("musicButton"),
                 SoundManager::masterMusicTransform.volume > 0 ? MUSIC_ON : MUSIC_OFF);
}

void OptionsMenu::captionSounds() {
    applyCaption(button("soundEffectsButton"),
                 SoundManager::masterSoundTransform.volume > 0 ? SOUNDS_ON : SOUNDS_OFF);
}

} // namespace vz
