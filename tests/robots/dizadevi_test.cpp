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
        std::vector<pf::DisplayObjectPtr> added;
        for (const auto& child : childrenFrom(*robot, before)) {
            if (child->name() == "steamBurst") added.push_back(child);
        }
        ASSERT_EQ(added.size(), 6u);
        for (size_t i = 0; i < added.size(); ++i) {
            EXPECT_EQ(added[i]->x(), i % 2 ? 200 : 50);
            EXPECT_EQ(added[i]->y(), 450);
        }
    }
    const int before = robot->numChildren();
    robot->gotoAndStop(1366);
    for (const auto& child : childrenFrom(*robot, before))
        EXPECT_NE(child->name(), "steamBurst");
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

// The crowd of the show shifts on its frame 11: rows jitter within 4 units, one in ten turns about,
// and it plays on from frame 2, 3 or 4.
TEST_F(DizadeviTest, CrowdShiftsOnItsFrame11) {
    auto crowd = pf::Library::create<pf::MovieClip>("dizadeviCrowd");
    ASSERT_NE(crowd, nullptr);
    stage().addChild(crowd);
    rt.setRandomSource([] { return 0.05; });
    crowd->gotoAndPlay(11);
    EXPECT_EQ(crowd->currentFrame(), 2);
    auto* row = crowd->getChildByName("crowd2").get();
    EXPECT_DOUBLE_EQ(row->x(), 0.05 * 8 - 4);
    EXPECT_LT(row->scaleX(), 0);
    rt.setRandomSource([] { return 0.99; });
    crowd->gotoAndPlay(11);
    EXPECT_EQ(crowd->currentFrame(), 4);
    EXPECT_LT(row->scaleX(), 0);
}

} // namespace
} // namespace vz::test
