#pragma once

#include "art/TimelineClip.hpp"

#include <string>

namespace vz {

// The main menu: the hub from which the campaign, quick matches, the lobby and the databank start.
class MainTitle : public art::TimelineClip {
public:
    static inline const std::string START_NEW_GAME = "START_NEW_GAME";
    static inline const std::string SHOW_DATABANK = "SHOW_DATABANK";

    MainTitle();

    // Prepares the menu for showing; run at creation and each time the router shows it.
    void init();

    bool startingGame = false;

    // The transition handlers of a start request and of a databank request.
    void eventReadyForStartGame();
    void eventReadyForDatabank();

    // The options button opens the options in their main-menu form.
    void eventShowOptions();

private:
    void eventAddedToStage();
    void hookChoices(bool live);
    void eventChoice(const std::string& button);
};

} // namespace vz
