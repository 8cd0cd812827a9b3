#pragma once

#include "robots/FrameScript.hpp"
#include "support/clip_contract.hpp"

#include <string>
#include <vector>

namespace vz::test {

// What the base class, the battle and a robot's own scripts expect of one robot class.
struct RobotContract {
    std::string className;
    const ScriptTable* scripts = nullptr;
    // The pilots (character file ids) whose power labels and attack types the robot must show.
    std::vector<std::string> characters;
};

struct RobotReport {
    std::vector<std::string> breaches; // faults: the robot misbehaves in a match
    std::vector<std::string> warnings; // a state the robot will not show (a power label it lacks)
};

// Builds the robot headless and checks, one line per breach:
// - every label the base plays ("hero", "hero_aim", "aim", "shootLevel1") and every label its
//   scripts name (fallbacks, jumps, fire labels) exists;
// - from each fire label "FIRE_WEAPON" comes exactly once before any hand-over, stop or jump;
// - no label sits on its own hand-over frame; the timeline reaches its last scripted frame; no
//   state runs past the last frame into frame 1 (the clip contract of tests/support);
// - it has `chargePoint`; each style part has `primary` and `secondary` with "basic" and "steam";
//   each gun arm's `gun` has "blast1" and a label for each pilot's attack type;
// - every part a script plays or stops carries the label.
// A pilot's power label that the timeline lacks is a warning.
RobotReport checkRobotContract(const RobotContract& contract);

// One contract per robot of the roster.
std::vector<RobotContract> rosterContracts();

// A part clip of the robots' art: its own timeline contract, and the art classes that must place
// it (a robot, or a part clip that nests it).
struct PartClipContract {
    ClipContract clip;
    std::vector<std::string> heldBy;
};

// The clip contract's breaches, and one line for each holder whose art does not place the clip.
std::vector<std::string> checkPartClipContract(const PartClipContract& contract);

// The part clips that run by themselves or that a robot drives by its frames.
std::vector<PartClipContract> partClipContracts();

} // namespace vz::test
