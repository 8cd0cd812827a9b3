#pragma once

namespace vz::art {

// The main menu and the first-launch sound notice.
void registerFrontendArt();

} // namespace vz::art
