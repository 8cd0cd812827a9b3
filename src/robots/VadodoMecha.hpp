#pragma once

#include "robots/FrameScript.hpp"

namespace vz {

// The Vadodo family: one table, the Devil's six frames earlier from the aim hand-over on.
const ScriptTable& vadodoMechaScripts();
// Vadodo's rows without the story-scene hand-over at 812.
const ScriptTable& gideondebugMechaScripts();
const ScriptTable& devilMechaScripts();

// The plain robots with a table of their own.
const ScriptTable& rudodarodaMechaScripts();
// Vivi drives its fist (`backFist`) and forearm booster (`forearm`) from its scripts.
const ScriptTable& viviMechaScripts();

} // namespace vz
