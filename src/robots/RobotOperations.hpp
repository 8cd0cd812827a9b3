#pragma once

#include "platform/display_object.hpp"

#include <string>

// Operations that only some robots (or their part clips) have. Callers find them with
// dynamic_cast and pass over an object that lacks them; the helpers below do exactly that.
namespace vz {

// Damage images, driven by the robot's damage pump (EMpath).
class DamageImages {
public:
    virtual ~DamageImages() = default;
    virtual void takeDamage(platform::DisplayObject& target, bool total) = 0;
};

// The skiff of the Zezazur and R.E.Z. robots.
class SkiffRobot {
public:
    virtual ~SkiffRobot() = default;
    virtual void showSkiff(bool shown) = 0;
};

// A mission's special pose (Zavizoda).
class SpecialRobot {
public:
    virtual ~SpecialRobot() = default;
    virtual void setSpecial(bool on) = 0;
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
void showSkiff(platform::DisplayObject* robot, bool shown);
void setSpecial(platform::DisplayObject* robot, bool on);
void showBuddies(platform::DisplayObject* robot, bool foo, bool bar);
void setKillBuddies(platform::DisplayObject* robot, bool kill);

} // namespace vz
