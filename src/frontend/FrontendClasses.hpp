#pragma once

namespace vz {

// Registers the front-end screens, cards and menus made by clip name (the main menu, mainMenu;
// the three databank cards; the options, pause, forfeit and erase-all menus). Their art must be
// registered first.
void registerFrontendClasses();

} // namespace vz
