#pragma once

namespace vz {

// Registers the help's code classes under their clip names (the help card and the tutorial's
// off button) and makes tiles ask the help system for their help.
void registerHelpClasses();

} // namespace vz
