#pragma once

namespace vz {

// Registers the front-end screens made by clip name (the main menu, mainMenu).
void registerFrontendClasses();

} // namespace vz
