#pragma once

namespace vz {

// The game's version, as shown by --version.
const char* versionText();

} // namespace vz
