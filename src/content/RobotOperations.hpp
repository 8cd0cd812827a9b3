#pragma once

#include "platform/display_object.hpp"

#include <string>

// Operations that only some robots (or their part clips) have. Callers find them with
// dynamic_cast and pass over an object that lacks them; the helpers below do exactly that.
namespace vz {

// A robot that fires through a sequence of its own: the shot lands on its FIRE_WEAPON. The battle
// fires at once for a robot without one.
class FireSequence {
public:
    static inline const std::string FIRE_WEAPON = "FIRE_WEAPON";
    static inline const std::string DEFAULT_FIRE_LABEL = "shootLevel1";

    virtual ~FireSequence() = default;
    // The label the next fire sequence plays.
    virtual void setAlternateFireSequence(const std::string& label = DEFAULT_FIRE_LABEL) = 0;
    virtual void activateFireSequence() = 0;
};

// Damage images, driven by the robot's damage pump (EMpath).
class DamageImages {
public:
    virtual ~DamageImages() = default;
    virtual void takeDamage(platform::DisplayObject& target, bool total) = 0;
};

// The skiff of the Zezazur and R.E.Z. robots: shown, it wanders about the robot.
class SkiffRobot {
public:
    virtual ~SkiffRobot() = default;
    virtual void showSkiff() = 0;
};

// A mission's letter codes (Zavizoda's trophies).
class SpecialRobot {
public:
    virtual ~SpecialRobot() = default;
    virtual void setSpecial(const std::string& codes) = 0;
};

// The companions of the Rezuva robot.
class BuddyRobot {
public:
    virtual ~BuddyRobot() = default;
    virtual void showBuddies(bool foo, bool bar) = 0;
    virtual void setKillBuddies(bool kill) = 0;
};

// A part clip with operations a frame script calls by name ("openBooster", ...). Answers false
// for a name it does not know.
class PartOperations {
public:
    virtual ~PartOperations() = default;
    virtual bool callOperation(const std::string& name) = 0;
};

// Each does nothing on an object without the operation.
void showSkiff(platform::DisplayObject* robot);
void setSpecial(platform::DisplayObject* robot, const std::string& codes);
void showBuddies(platform::DisplayObject* robot, bool foo, bool bar);
void setKillBuddies(platform::DisplayObject* robot, bool kill);

} // namespace vz
