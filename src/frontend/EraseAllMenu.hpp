#pragma once

#include "ui/MenuClass.hpp"
#include "ui/SquareButton.hpp"

#include <string>

namespace vz {

// The erase-all confirmation, opened over the main menu's options: RESET ALL DATA empties both
// copies of storage, sets the skirmish challenge level back to 1, withdraws every achievement,
// logs out, shows the main menu afresh and tells the player so; DO NOT RESET closes it.
class HardResetMenu : public MenuClass {
public:
    static inline const std::string RESET_MESSAGE =
        "All device data reset.\n\nShall we play a game?";

    HardResetMenu();

    SquareButton* button(const std::string& name) const;

private:
    void eventReset();
    void eventKeep();
};

} // namespace vz
