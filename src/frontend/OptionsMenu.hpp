#pragma once

#include "ui/MenuClass.hpp"
#include "ui/SquareButton.hpp"

#include <memory>
#include <string>

namespace vz {

// The options overlay: music and sounds on or off, the rendering quality, and a tutorial reset
// (in a match) or, in its main-menu form, the erase-all command. Every press re-captions the
// button it changed; DONE closes the menu.
class OptionsMenu : public MenuClass {
public:
    OptionsMenu();

    // The help button becomes the erase-all button ("HARD RESET") for the life of the menu.
    void fromMainMenu();

    SquareButton* button(const std::string& name) const;

private:
    void eventClose();
    void eventToggleMusic();
    void eventToggleSounds();
    void eventToggleQuality();
    void eventResetHelp();
    void eventHardReset();
    void captionQuality();
    void captionMusic();
    void captionSounds();
};

} // namespace vz
