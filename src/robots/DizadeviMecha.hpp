#pragma once

#include "robots/FrameScript.hpp"

namespace vz {

class Mecha;

// The Dizadevi robots: one body and timeline layout, three tables.
const ScriptTable& dizadeviMechaScripts();
// Dizadevi's table up to frame 1171, with fewer events and a second shot on 972.
const ScriptTable& theobardepMechaScripts();
// The twin: its own frames, no effects, and an idle choice that never varies.
const ScriptTable& theodoubleMechaScripts();

// Six steam bursts on the robot itself, alternating left (50, 450) and right (200, 450), so they
// scale and mirror with it. Nothing when the library has no "steamBurst".
void addSteam(Mecha& robot);

} // namespace vz
