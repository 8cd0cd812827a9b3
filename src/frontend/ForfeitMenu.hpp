#pragma once

#include "ui/MenuClass.hpp"
#include "ui/SquareButton.hpp"

#include <functional>
#include <string>

namespace vz {

// The forfeit confirmation, opened over the pause menu: FORFEIT GAME runs the battle's confirmed
// forfeit, KEEP PLAYING closes the confirmation.
class ForefitMenu : public MenuClass {
public:
    explicit ForefitMenu(std::function<void()> forfeit = {});

    SquareButton* button(const std::string& name) const;

private:
    void eventForfeit();
    void eventContinue();

    std::function<void()> forfeit_;
};

} // namespace vz
