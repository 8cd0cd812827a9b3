#pragma once

#include "content/RobotOperations.hpp"
#include "platform/lifetime.hpp"
#include "robots/Mecha.hpp"

#include <cstdint>
#include <string>

namespace vz {

// Where a robot's skiff wanders, in the robot's own space: each range from first to second.
struct SkiffWander {
    double x0, x1, y0, y1, scale0, scale1;
};

// The skiff of the Zezazur and R.E.Z. robots: `workingSkiff`, hidden on frame 1; shown, it
// wanders about the robot at random; the scripts fly it to the examination point and knock it
// away. A move replaces the four running tweens (x, y and both scales) and starts from where the
// skiff is.
class SkiffMecha : public Mecha, public SkiffRobot {
public:
    static constexpr double MOVE_SECONDS = 2;
    static constexpr double WANDER_ODDS = 0.01; // a move starts about once in 100 frames
    static constexpr double SMOKE_ODDS = 0.45;
    static constexpr double FLIGHT_END_X = 1500;

    SkiffMecha(const std::string& artClass, const ScriptTable& scripts, SkiffWander wander);

    void showSkiff() override;
    void moveSkiffToNewPosition();
    void moveSkiffToExamPoint();
    void smackSkiff();
    void eventMoveSkiff();
    void eventSkiffSmacked();
    void hideSkiff();

    double skiffRotateDelta() const { return skiffRotateDelta_; }
    double skiffXDelta() const { return skiffXDelta_; }
    double skiffYDelta() const { return skiffYDelta_; }

private:
    platform::DisplayObjectPtr skiff() const;
    void moveSkiffTo(double x, double y, double scale);

    SkiffWander wander_;
    double skiffRotateDelta_ = 0;
    double skiffYDelta_ = 0;
    double skiffXDelta_ = 0;
};

// Sets the `fastPulse` flag of every child of the robot (the pulse parts honour it).
void setFastPulse(Mecha& robot, bool on);

// The death flash of the Zezazur and Zoz Uv robots: for 49 frames every child shows a random frame
// of a window moving up its timeline; on the 50th every child stops on its frame 1030. Starting it
// while it runs counts the 50 frames again.
class DeathFlash : public platform::Lifetime {
public:
    static constexpr std::int32_t FRAMES = 50;
    static constexpr int LAST_FRAME = 1030;

    void start(Mecha& robot);
    std::int32_t deathCount() const { return deathCount_; }

private:
    void eventDeathFlash(Mecha& robot);

    std::int32_t deathCount_ = 0;
};

} // namespace vz
