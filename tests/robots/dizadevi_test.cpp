#include "pilot_fixture.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class DizadeviTest : public PilotRobotTest {
protected:
    DizadeviTest() { defineStandIn("steamBurst"); }
};

// Each steam frame puts six bursts on the robot itself, alternating left and right.
TEST_F(DizadeviTest, EachSteamFrameAddsSixBurstsOnTheRobot) {
    auto robot = make("dizadeviMecha");
    for (int frame : {1317, 1340, 1365, 1489, 1494}) {
        SCOPED_TRACE(frame);
        const int before = robot->numChildren();
        robot->gotoAndStop(frame);
        const auto added = childrenFrom(*robot, before);
        ASSERT_EQ(added.size(), 6u);
        for (size_t i = 0; i < added.size(); ++i) {
            EXPECT_EQ(added[i]->name(), "steamBurst");
            EXPECT_EQ(added[i]->x(), i % 2 ? 200 : 50);
            EXPECT_EQ(added[i]->y(), 450);
        }
    }
    const int before = robot->numChildren();
    robot->gotoAndStop(1366);
    EXPECT_EQ(robot->numChildren(), before);
}

// With the side to move, Dizadevi and EP still idle in a variant; the twin aims.
TEST_F(DizadeviTest, VariantsReplaceTheAimingIdleButNotOnTheTwin) {
    for (const char* name : {"dizadeviMecha", "theobardepMecha"}) {
        auto robot = make(name);
        startMatch(*robot);
        robot->setCurrentPlayerState("hero_aim");
        robot->gotoAndPlay(412);
        EXPECT_TRUE(robot->currentLabel() == "hero1" || robot->currentLabel() == "hero2") << name;
    }
    auto twin = make("theodoubleMecha");
    startMatch(*twin);
    twin->setCurrentPlayerState("hero_aim");
    twin->gotoAndPlay(373);
    EXPECT_EQ(twin->currentFrame(), twin->labelFrame("hero_aim"));
}

// EP shoots again on 972 where Dizadevi only flashes.
TEST_F(DizadeviTest, EpRaisesASecondShotOn972) {
    for (const auto& [name, shots] : {std::pair{"dizadeviMecha", 0}, {"theobardepMecha", 1}}) {
        auto robot = make(name);
        EventLog log;
        log.listen(*robot, Mecha::FIRE_WEAPON);
        robot->gotoAndStop(972);
        EXPECT_EQ(int(log.entries.size()), shots) << name;
    }
}

} // namespace
} // namespace vz::test
