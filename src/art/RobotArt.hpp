#pragma once

namespace vz::art {

// Registers the robots' art: "basicMecha" and, for every robot class whose own design does not
// exist yet, the plain robot in its pilot's colours under that class name.
void registerRobotArt();

} // namespace vz::art
