#pragma once

#include "art/ArtLibrary.hpp"
#include "effects/EffectClasses.hpp"
#include "platform/library.hpp"
#include "robots/Mecha.hpp"
#include "robots/RobotClasses.hpp"
#include "support/harness.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vz::test {

// The pilots' robots as the library makes them, on the stage of a headless runtime.
class PilotRobotTest : public RuntimeFixture {
protected:
    PilotRobotTest() {
        art::registerAll();
        registerEffectClasses();
        registerRobotClasses();
    }

    template <class Robot = Mecha> std::shared_ptr<Robot> make(const std::string& className) {
        std::shared_ptr<Robot> robot;
        rt.runCallback([&] { robot = pf::Library::create<Robot>(className); });
        if (robot) stage().addChild(robot);
        return robot;
    }

    // Idling with animations on, as in a match.
    static void startMatch(Mecha& robot) {
        robot.setSupressAnimations(false);
        robot.runNextCommandInQueue();
    }

    // A stand-in for a clip class that the effects draw, named after its class so a test can
    // tell what a robot made.
    static void defineStandIn(const std::string& className) {
        pf::Library::define(className, [className] {
            auto clip = std::make_shared<pf::MovieClip>();
            clip->setName(className);
            return clip;
        });
    }

    // The children of a container from index `from` on.
    static std::vector<pf::DisplayObjectPtr> childrenFrom(const pf::DisplayObjectContainer& c,
                                                          int from) {
        std::vector<pf::DisplayObjectPtr> added;
        for (int i = from; i < c.numChildren(); ++i)
            added.push_back(c.getChildAt(i));
        return added;
    }
};

} // namespace vz::test
