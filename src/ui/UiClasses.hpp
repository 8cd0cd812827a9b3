#pragma once

namespace vz {

// Registers the interface's code classes under the clip names whose art they take: the title bar,
// the pointer, the square buttons, and the small button symbols.
void registerUiClasses();

} // namespace vz
