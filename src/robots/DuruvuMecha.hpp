#pragma once

#include "robots/FrameScript.hpp"
#include "robots/Mecha.hpp"

namespace vz {

// Duruvu's robot: the shared Duruvu table, ending its victory exit by flying off screen.
class DuruvuMecha : public Mecha {
public:
    DuruvuMecha();

    // One display frame of the fly-out: a step in the container's coordinates, each step to the
    // right 1.084 times the one before and each upward step 0.03 larger.
    void eventFlyOut();
    void startFlyOut();
    void endFlyOut();

    double deltaX = 0;
    double deltaY = 0;
};

const ScriptTable& duruvuMechaScripts();
const ScriptTable& sabinemkiiMechaScripts();

// Every child clip stopped on its first frame, then played from its "deathFrame" when it has one.
void playPartDeaths(Mecha& robot);

} // namespace vz
