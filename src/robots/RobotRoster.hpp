#pragma once

#include "platform/display_object.hpp"
#include "robots/FrameScript.hpp"

#include <functional>
#include <string>
#include <vector>

namespace vz {

// One robot class of the game: the characters (file ids) that pilot it, its frame scripts and
// how it is made.
struct RobotRole {
    std::string className;
    std::vector<std::string> characters;
    const ScriptTable* scripts = nullptr;
    std::function<platform::DisplayObjectPtr()> make;
};

// Every robot class, in the order of the roster.
const std::vector<RobotRole>& robotRoster();

// The support character "turbot" names this class, which has no robot.
inline const std::string NO_ROBOT_CLASS = "turbotMecha";

// A new robot of that class: none for "turbotMecha", a `basicMecha` for a class the roster does
// not know.
platform::DisplayObjectPtr createRobot(const std::string& className);

} // namespace vz
