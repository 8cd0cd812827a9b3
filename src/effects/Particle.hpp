#pragma once

#include "art/TimelineClip.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vz {

// A transient sprite that, once started, moves, turns, scales and fades itself every frame and
// leaves its container when its life ends. Every particle shown holds one of 128 shared slots;
// a newcomer looks only at the slot under the cursor and gives way to an occupant of higher
// priority, or evicts one of equal or lower priority.
//
// The setters only store values (but for setVelocity, which draws at once); the start applies
// them. Random values are draws between a and b: b - r * (b - a), r from the platform's uniform
// source, so b may occur and a only when both are equal.
class Particle : public art::TimelineClip {
public:
    static constexpr int SLOTS = 128;

    // While set, the registry ignores particles joining and leaving the shown tree, so that a
    // clip lifted into another container keeps its particles alive.
    static inline bool shiftingParticles = false;
    // Copied into each new particle's priority; 1 only while a shot visual is being built.
    static inline double defaultPriority = 0;

    // A particle of the art of that class. `firstFrame` (the kind's own action) runs once, on the
    // first frame, after the creating code has finished and before the first update.
    explicit Particle(const std::string& className, std::function<void(Particle&)> firstFrame = {});
    ~Particle() override;

    using DisplayObject::setAlpha;
    using DisplayObject::setScale;

    void shiftStartPosition(double xMin, double xMax, double yMin, double yMax);
    // Draws the velocity now: x between the x values, y between the y values.
    void setVelocity(double xFirst, double yFirst, double xSecond, double ySecond);
    void setDrift(double xMinDelta, double yMinDelta, double xMaxDelta, double yMaxDelta);
    void setAccel(double x, double y);
    void setScale(double min, double max, double minDelta = 0, double maxDelta = 0);
    void setAlpha(double min, double max, double minDelta = 0, double maxDelta = 0);
    void setRot(double min, double max, double minDelta = 0, double maxDelta = 0);
    void randomMirroring(bool horizontal = true, bool vertical = true);
    // Lifetime in frames: cut toward zero without a maximum, else the ceiling of a draw between.
    void startParticle(double lifetime, double maxLifetime = -1);

    double priority() const { return priority_; }
    void setPriority(double priority) { priority_ = priority; }
    std::int32_t ttl() const { return ttl_; }
    double workingAlpha() const { return workingAlpha_; }
    bool updating() const { return updating_; }
    bool registered() const;

    static double getRandom(double a, double b);

    // The registry, for the battle's tools and tests.
    static int cursor() { return cursor_; }
    static const Particle* slot(int index) { return slots_[index]; }
    static int registeredCount();
    // Forgets every registration (between runs); the particles themselves are left alone.
    static void resetShared();

private:
    void eventAddedToStage();
    void eventRemovedFromStage();
    void eventEnterFrame();
    void release();
    void stopUpdating();

    double xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
    double xVel_ = 0, yVel_ = 0;
    double xMinDelta_ = 0, xMaxDelta_ = 0, yMinDelta_ = 0, yMaxDelta_ = 0;
    double xAccel_ = 0, yAccel_ = 0;
    double scaleMin_ = 1, scaleMax_ = 1, scaleMinDelta_ = 0, scaleMaxDelta_ = 0;
    double rotMin_ = 0, rotMax_ = 0, rotMinDelta_ = 0, rotMaxDelta_ = 0;
    double alphaMin_ = 1, alphaMax_ = 1, alphaMinDelta_ = 0, alphaMaxDelta_ = 0;
    double workingAlpha_ = 1;
    std::int32_t ttl_ = -1;
    double priority_;
    bool updating_ = false;
    bool firstFrameRan_ = false;
    std::function<void(Particle&)> firstFrame_;

    static inline std::array<Particle*, SLOTS> slots_{};
    static inline int cursor_ = 0;
};

} // namespace vz
