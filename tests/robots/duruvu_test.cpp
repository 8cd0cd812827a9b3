#include "pilot_fixture.hpp"
#include "robots/DuruvuMecha.hpp"

#include <gtest/gtest.h>
#include <map>

namespace vz::test {
namespace {

class DuruvuTest : public PilotRobotTest {};

// Three runs of the fly-out move the robot 0.6 + 0.6504 + 0.7050336 right and 0.24 up, in its
// container's coordinates whatever the robot's own mirroring; it stays where the flight ends.
TEST_F(DuruvuTest, FliesOutAcceleratingAndStaysWhereTheFlightEnds) {
    auto robot = make<DuruvuMecha>("duruvuMecha");
    ASSERT_NE(robot, nullptr);
    robot->setPosition(100, 200);
    robot->setScaleX(-0.62);
    robot->gotoAndPlay(797);
    runFrames(3);
    EXPECT_NEAR(robot->x(), 100 + 1.9554336, 1e-9);
    EXPECT_NEAR(robot->y(), 200 - 0.24, 1e-9);
    runFrames(1);
    EXPECT_NEAR(robot->x() - (100 + 1.9554336), 0.7050336 * 1.084, 1e-9);
    runFrames(60);
    EXPECT_EQ(robot->currentFrame(), 856);
    EXPECT_FALSE(robot->isPlaying());
    const double x = robot->x(), y = robot->y();
    EXPECT_GT(x, 200);
    runFrames(5);
    EXPECT_EQ(robot->x(), x);
    EXPECT_EQ(robot->y(), y);
}

TEST_F(DuruvuTest, MkIINeverFliesOut) {
    auto robot = make("sabinemkiiMecha");
    robot->setPosition(100, 200);
    robot->gotoAndPlay(797);
    runFrames(70);
    EXPECT_EQ(robot->x(), 100);
    EXPECT_EQ(robot->currentFrame(), 856);
}

// About one idle loop in ten ends in a variant, spread evenly over the three.
TEST_F(DuruvuTest, IdleVariantsComeOneTimeInTenSpreadEvenly) {
    auto robot = make("duruvuMecha");
    startMatch(*robot);
    std::map<std::string, int> ends;
    constexpr int LOOPS = 6000;
    for (int i = 0; i < LOOPS; ++i) {
        robot->gotoAndPlay(32);
        ++ends[robot->currentLabel()];
    }
    EXPECT_NEAR(ends["hero"], LOOPS * 0.9, LOOPS * 0.02);
    for (const char* variant : {"hero1", "hero2", "hero3"})
        EXPECT_NEAR(ends[variant], LOOPS * 0.1 / 3, LOOPS * 0.012) << variant;
}

// The Gemini Cannon lasts one shot; the Turbocharge lasts until the battle resets the label.
TEST_F(DuruvuTest, GeminiLastsOneShotTurboLastsTheTurn) {
    auto robot = make("duruvuMecha");
    startMatch(*robot);
    robot->setAlternateFireSequence("gemini_fire");
    robot->activateFireSequence();
    runFrames(9);
    EXPECT_EQ(robot->currentFrame(), 565);
    EXPECT_EQ(robot->nextFireLabel(), "shootLevel1");
    robot->gotoAndPlay(419);
    EXPECT_EQ(robot->nextFireLabel(), "turbo_fire");
    robot->activateFireSequence();
    runFrames(70);
    EXPECT_EQ(robot->nextFireLabel(), "turbo_fire");
}

// At the death a part clip without a death of its own stops on its first frame.
TEST_F(DuruvuTest, DeathStopsPartsWithoutADeathOnTheirFirstFrame) {
    auto robot = make("duruvuMecha");
    auto part = std::make_shared<pf::MovieClip>();
    robot->addChild(part);
    part->play();
    robot->gotoAndPlay(321);
    EXPECT_EQ(part->currentFrame(), 1);
    EXPECT_FALSE(part->isPlaying());
}

// Outside a match the exhaust stays in the jet: one particle a tick, also while the jet holds.
TEST_F(DuruvuTest, JetsEmitEveryTickForAsLongAsTheyExist) {
    auto robot = make("duruvuMecha");
    auto* jet = robot->partClip("jetFront");
    ASSERT_NE(jet, nullptr);
    runFrames(1);
    const int before = jet->numChildren();
    runFrames(3);
    EXPECT_EQ(jet->numChildren(), before + 3);
    jet->gotoAndStop(30);
    runFrames(2);
    EXPECT_EQ(jet->numChildren(), before + 5);
}

} // namespace
} // namespace vz::test
