#pragma once

#include "art/RobotDesign.hpp"

#include <string>
#include <vector>

// The body builder of the Zezazur, R.E.Z., Zoz Uv and Zavizoda robots: a biped on the standard
// joints (torso, head, both arms with a gun on each forearm, both legs) whose plates are given
// as outlines, so each pilot's machine keeps the motion presets and looks its own.
namespace vz::art {

using Outline = std::vector<platform::Point>;

struct BodyOutlines {
    Outline chest, helmet, visor, shoulder, upperArm, forearm, thigh, shin, foot;
    Outline crest;      // drawn on the helmet in the pilot's accent ("" none)
    Outline chestPlate; // the trim plate on the chest
    // Joint to joint.
    double upperArmLength = 80, forearmLength = 70, thighLength = 90, shinLength = 95;
    double coreRadius = 22;
    double shoulderSpan = 30; // the arms' joints either side of the chest centre
    double neckY = -186;
    double hipY = 300, torsoX = 170;
    double gunWidth = 28;
    bool withHead = true; // false: the art hangs its own head
};

// The gun's labels: "blast1" and the pilot's attack type followed by "1".
RobotBody zBody(const BodyOutlines& shape, const std::vector<std::string>& gunLabels);

// A part clip of its own class hung from a limb (a pulse light, a hand, a thruster).
RobotLimb partClip(std::string name, std::string parent, double x, double y, std::string partClass,
                   double angle = 0, bool far = false);

// Hangs a part just above its parent in the drawing order (a far-side part behind the near one).
void attach(RobotBody& body, RobotLimb part);

// The gun labels of a pilot's attack type.
std::vector<std::string> gunLabelsFor(const std::string& attackType);

// The standard segments of a fighting robot, keyed by the presets.
RobotSegment segment(int first, int last, std::vector<std::string> labels,
                     std::vector<PoseKey> keys = {});

} // namespace vz::art
