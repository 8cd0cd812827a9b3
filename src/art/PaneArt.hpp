#pragma once

namespace vz::art {

// The page viewer's background (infoPanelArt) and the notice shown while the game talks to a
// server (communicatingScreen): it animates from frame 1 on and stops on "errorState" when the
// request failed or on "errorCredentials" when the server refused the log-in.
void registerPaneArt();

} // namespace vz::art
