#pragma once

#include "content/RobotOperations.hpp"
#include "robots/FrameScript.hpp"
#include "robots/Mecha.hpp"

namespace vz {

// Rezuva's robot with its two companions, Foo and Bar: two streams of particles above the robot
// on slow paths timed by the clock. A stream is on while its handler is subscribed to the
// robot's per-frame event; `killBuddies` turns both off for the life of the robot.
class RezuvaMecha : public Mecha, public BuddyRobot {
public:
    RezuvaMecha();

    void showBuddies(bool foo = true, bool bar = true) override;
    void setKillBuddies(bool kill) override { killBuddies = kill; }
    void eventFoo();
    void eventBar();

    // The centres of the companions at clock time t (ms), in robot units.
    static platform::Point fooCentre(double t);
    static platform::Point barCentre(double t);

    bool killBuddies = false;

private:
    void emit(platform::Point centre, const char* cloud, const char* line, const char* eyes);
};

const ScriptTable& rezuvaMechaScripts();

} // namespace vz
