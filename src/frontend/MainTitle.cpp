#include "frontend/MainTitle.hpp"

#include "online/UserAuthentication.hpp"

namespace vz {

namespace pf = vz::platform;

MainTitle::MainTitle() : art::TimelineClip("mainMenu") {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &MainTitle::eventAddedToStage);
    init();
}

void MainTitle::init() {
    if (UserAuthentication::hasAuthenticated) UserAuthentication::multiplayerActive();
}

void MainTitle::eventAddedToStage() { startingGame = false; }

} // namespace vz
