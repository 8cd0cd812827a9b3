#pragma once

namespace vz {

// Registers the interface's code classes under the clip names whose art they take: the title bar,
// the pointer, the square buttons, the small button symbols, the dialog window and the help card.
void registerUiClasses();

} // namespace vz
