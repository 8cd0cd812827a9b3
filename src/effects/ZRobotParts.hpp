#pragma once

#include "art/TimelineClip.hpp"
#include "content/RobotOperations.hpp"

#include <string>

namespace vz {

// A pulse light: on its check frame it plays from frame 1 again while its `fastPulse` flag is
// set, so the pulse runs faster.
class PulsePart : public art::TimelineClip {
public:
    PulsePart(const std::string& className, int checkFrame);
};

// A part that plays the label named by its `animationState` property (R.E.Z.'s head and back
// bicep); `nextState` is reached by name.
class AnimationStatePart : public art::TimelineClip, public PartOperations {
public:
    explicit AnimationStatePart(const std::string& className);
    bool callOperation(const std::string& name) override;
    const std::string& animationState() const { return property("animationState"); }
    void setAnimationState(const std::string& state) { setProperty("animationState", state); }
    // Plays from the state's label, or from "hero" (and the state becomes "hero").
    void nextState();
};

class MelBicep : public AnimationStatePart {
public:
    MelBicep();
};

class MelHead : public AnimationStatePart {
public:
    MelHead();
};

// A finger of the Zavizoda hands: picks random variants of its state as each one ends.
class FingerPrime : public art::TimelineClip, public PartOperations {
public:
    FingerPrime();
    bool callOperation(const std::string& name) override;
    void setNewState(const std::string& state);
    void returnToHero();
    const std::string& fingerState() const { return fingerState_; }
    int stateCount() const { return stateCount_; }

private:
    std::string fingerState_ = "hero";
    int stateCount_ = 10;
};

// A hand of the Zavizoda robots, passing its state on to its five fingers.
class ZavizodaHand : public art::TimelineClip {
public:
    ZavizodaHand(const std::string& className, int diceFrame);

private:
    void everyFinger(const std::string& state);
};

// The Zavizoda mouth.
class Maw : public art::TimelineClip, public PartOperations {
public:
    Maw();
    bool callOperation(const std::string& name) override;
    void returnToHero();
};

// The portal: its circle wobbles every frame.
class DarkPortal : public art::TimelineClip {
public:
    DarkPortal();

private:
    void wobble();
};

// A thruster flame flickering among its five drawings.
class ThrusterBlast : public art::TimelineClip {
public:
    ThrusterBlast();

private:
    void flicker();
};

// Registers the code classes of these part clips under their clip names (their art is the
// robots' art).
void defineZRobotPartClasses();

} // namespace vz
