#include "pilot_fixture.hpp"
#include "robots/RezuvaMecha.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace vz::test {
namespace {

class RezuvaTest : public PilotRobotTest {
protected:
    void SetUp() override {
        for (const char* kind :
             {"fooCloud", "fooLine", "fooEyes", "barCloud", "barLine", "barEyes"})
            defineStandIn(kind);
        robot = make<RezuvaMecha>("rezuvaMecha");
        ASSERT_NE(robot, nullptr);
    }
    // The particles one frame adds, by kind.
    std::map<std::string, std::vector<pf::DisplayObjectPtr>> oneFrame() {
        const int before = robot->numChildren();
        runFrames(1);
        std::map<std::string, std::vector<pf::DisplayObjectPtr>> added;
        for (const auto& child : childrenFrom(*robot, before)) {
            if (child->name().starts_with("foo") || child->name().starts_with("bar"))
                added[child->name()].push_back(child);
        }
        return added;
    }

    std::shared_ptr<RezuvaMecha> robot;
};

// At clock time t each companion's particles start at its centre, one line and one pair of
// eyes a frame, and a cloud on draws below 0.3.
TEST_F(RezuvaTest, CompanionsFollowTheClock) {
    advance(5000);
    rt.setRandomSource([] { return 0.29; });
    robot->showBuddies(true, false);
    auto added = oneFrame();
    const double t = rt.now();
    ASSERT_EQ(added["fooLine"].size(), 1u);
    ASSERT_EQ(added["fooEyes"].size(), 1u);
    ASSERT_EQ(added["fooCloud"].size(), 1u);
    EXPECT_TRUE(added["barLine"].empty());
    const auto& line = *added["fooLine"][0];
    EXPECT_NEAR(line.x(), -200 + 50 * std::cos(t / 1129), 1e-9);
    EXPECT_NEAR(line.y(), -1050 + 50 * std::sin(t / 1237), 1e-9);
    // The eyes go on top of the line.
    EXPECT_GT(robot->getChildIndex(added["fooEyes"][0].get()),
              robot->getChildIndex(added["fooLine"][0].get()));

    rt.setRandomSource([] { return 0.3; });
    robot->showBuddies(false, true);
    added = oneFrame();
    EXPECT_TRUE(added["fooLine"].empty());
    EXPECT_TRUE(added["barCloud"].empty());
    ASSERT_EQ(added["barLine"].size(), 1u);
    EXPECT_NEAR(added["barLine"][0]->x(), 50 * std::cos(rt.now() / 1141), 1e-9);
    EXPECT_NEAR(added["barLine"][0]->y(), -1050 + 50 * std::sin(rt.now() / 1263), 1e-9);
}

TEST_F(RezuvaTest, ASecondSubscribeGivesOneStream) {
    robot->showBuddies(true, true);
    robot->showBuddies(true, true);
    auto added = oneFrame();
    EXPECT_EQ(added["fooLine"].size(), 1u);
    EXPECT_EQ(added["barLine"].size(), 1u);
}

// Once killed, the companions stay gone; frame 785 flashes for it.
TEST_F(RezuvaTest, KilledCompanionsStayGone) {
    robot->showBuddies(true, true);
    robot->setKillBuddies(true);
    robot->showBuddies(true, true);
    EXPECT_TRUE(oneFrame().empty());
    robot->gotoAndStop(785);
    EXPECT_TRUE(oneFrame().empty());
}

// Frame 1 switches both streams off.
TEST_F(RezuvaTest, FrameOneSwitchesTheStreamsOff) {
    robot->showBuddies(true, true);
    robot->gotoAndStop(2);
    robot->gotoAndStop(1);
    EXPECT_TRUE(oneFrame().empty());
}

} // namespace
} // namespace vz::test
