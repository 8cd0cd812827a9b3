#pragma once

#include <string>

#include "art/TimelineClip.hpp"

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

private:
    void eventAddedToStage();
};

} // namespace vz
