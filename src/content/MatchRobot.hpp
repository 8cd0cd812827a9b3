#pragma once

#include "platform/display_object.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

// What a side in a match drives on its robot. A robot clip implements it next to its display
// object; the character finds it with dynamic_cast, so a side without a robot (or with art that
// lacks these operations) simply skips the calls.
class MatchRobot {
public:
    virtual ~MatchRobot() = default;

    // Queues an animation state, played at once when the robot is idle.
    virtual void addToStateQueue(const std::string& label) = 0;
    // Plays the next queued state, or the fallback; flushing empties the queue first.
    virtual void runNextCommandInQueue(const std::string& fallback, bool flush) = 0;
    virtual bool supressAnimations() const = 0;
    virtual void setSupressAnimations(bool value) = 0;
    virtual std::string matchDeathAnimation() const = 0;
    // The label played when the match begins in place of the usual opening ("" keeps it); the
    // speech window sets it during the opening dialogue.
    virtual std::string matchStartAnimation() const = 0;
    virtual void setMatchStartAnimation(const std::string& label) = 0;
    virtual void showDamage(std::int32_t amount, bool heavy) = 0;
    virtual void setOutlineFilter(std::uint32_t color) = 0;
    virtual void setCacheBitmaps(bool value) = 0;
    // The marker at the muzzle, in the robot's coordinates; none when the art has none.
    virtual const platform::DisplayObject* chargePoint() const = 0;

    // What the battle sets up and starts a match with; a robot without them ignores the calls.
    virtual void resetMecha() {}
    virtual void linkEffectLayer(const std::shared_ptr<platform::DisplayObjectContainer>&) {}
    virtual void setPrimaryStyle(const std::string&) {}
    virtual void setSecondaryStyle(const std::string&) {}
    // The idle label of the side to move ("" for the plain idle).
    virtual void setCurrentPlayerState(const std::string&) {}
    // The state the robot is playing ("" when idle).
    virtual std::string currentState() const { return ""; }
    virtual std::string matchVictoryAnimation() const { return "victory"; }
    virtual std::string matchVictoryExitAnimation() const { return "victory_exit"; }
    virtual void setMatchVictoryAnimation(const std::string&) {}
    virtual void setMatchVictoryExitAnimation(const std::string&) {}
    virtual void setMatchDeathAnimation(const std::string&) {}
};

} // namespace vz
