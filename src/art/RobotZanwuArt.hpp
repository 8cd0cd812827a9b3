#pragma once

namespace vz::art {

// Zoz Uv's robot "zanwuMecha": a squat orange enforcer with a rocket pack (its thruster flame),
// pulse lights on both arms and a flasher on the chest; its last segment takes off.
void registerZanwuArt();

} // namespace vz::art
