#pragma once

#include "robots/FrameScript.hpp"

namespace vz {

// The plain robot of the support characters, and the stand-in of robot classes whose own scripts
// do not exist: it runs, stands, aims, fires on frame 61 and places no explosions.
const ScriptTable& basicMechaScripts();

} // namespace vz
