#pragma once

#include "art/TimelineClip.hpp"
#include "platform/timer.hpp"

#include <memory>

namespace vz {

// A city building for arena art: told to fall, it plays one of its two collapses while crash
// sounds play at random intervals and volumes until the collapse ends. The battle places none.
class BuildingContainer : public art::TimelineClip {
public:
    static constexpr int FALL1_END = 147, FALL2_END = 300;
    static constexpr int COLLAPSE_SOUNDS = 4;
    static constexpr double FIRST_CRASH_MS = 250;

    BuildingContainer();
    ~BuildingContainer() override;

    void makeFall();
    void fallComplete();
    void cleanup();

    bool hasFallen = false;
    platform::DisplayObjectPtr theBuilding;
    const platform::Timer* crashTimer() const { return workingTimer_.get(); }

private:
    void eventCrash();

    std::unique_ptr<platform::Timer> workingTimer_;
};

} // namespace vz
