#pragma once

#include "ui/MenuClass.hpp"
#include "ui/SquareButton.hpp"

#include <functional>
#include <string>

namespace vz {

// The in-match pause overlay: resume, the options (tutorial-reset form), the forfeit
// confirmation and SAVE AND QUIT, which raises RETURN_TO_MAIN_MENU on the menu for the battle to
// leave the match. The menu lives as long as its battle; the battle adds it when the player
// pauses and reaches it through the hooks it gives.
class PauseMenu : public MenuClass {
public:
    static inline const std::string RETURN_TO_MAIN_MENU = "RETURN_TO_MAIN_MENU";

    // What the menu needs of the running battle.
    struct BattleHooks {
        // Whether the player may forfeit now: the player's turn, and no replay running.
        std::function<bool()> mayForfeit;
        // The confirmed forfeit (forfeitGame(true) of the battle).
        std::function<void()> forfeit;
    };

    explicit PauseMenu(BattleHooks hooks = {});

    void setBattleHooks(BattleHooks hooks);
    // Enables the forfeit button on the player's turn outside replays, greys it out otherwise.
    // The battle calls it each time it shows the menu.
    void toggleForfeitControl();

    SquareButton* button(const std::string& name) const;
    bool forfeitEnabled() const { return forfeitEnabled_; }

private:
    void eventSaveAndQuit();
    void eventOptions();
    void eventForfeit();
    void eventResume();

    BattleHooks hooks_;
    bool forfeitEnabled_ = false;
};

} // namespace vz
