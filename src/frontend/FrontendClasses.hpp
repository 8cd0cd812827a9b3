#pragma once

namespace vz {

// Registers the front-end screens made by clip name: the main menu (mainMenu) and the three
// databank cards.
void registerFrontendClasses();

} // namespace vz
