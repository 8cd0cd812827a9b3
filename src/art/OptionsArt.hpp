#pragma once

namespace vz::art {

// The overlay menus of the options, the pause, the forfeit confirmation and the erase-all
// confirmation (optionsMenuObject, pauseMenuObject, forefitMenuObject, hardResetMenuObject): a
// shade over the whole visible area, a panel with its heading and a column of wide square
// buttons named as the menus' code expects.
void registerOptionsArt();

} // namespace vz::art
