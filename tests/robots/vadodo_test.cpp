#include "effects/Particle.hpp"
#include "pilot_fixture.hpp"
#include "robots/ViviFist.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A shot from a fire label: the frames that raise FIRE_WEAPON and the frame that hands over.
struct Shot {
    std::vector<int> fires;
    int handOver;
};

struct FireCase {
    const char* robot;
    const char* label;
    std::vector<int> fires;
    int handOver;
};

class PilotFireTest : public PilotRobotTest, public ::testing::WithParamInterface<FireCase> {
protected:
    Shot fire(Mecha& robot, const std::string& label) {
        Shot shot{{}, 0};
        EventLog log;
        robot.addEventListener(Mecha::FIRE_WEAPON, &log,
                               [&](pf::Event&) { shot.fires.push_back(robot.currentFrame()); });
        robot.setAlternateFireSequence(label);
        robot.activateFireSequence();
        for (int i = 0; i < 400 && robot.currentState() == label; ++i) {
            const int before = robot.currentFrame();
            runFrames(1);
            if (robot.currentState() != label) shot.handOver = before + 1;
        }
        robot.removeEventListeners(Mecha::FIRE_WEAPON, &log);
        return shot;
    }
};

// A hit that flushes a fire sequence before its firing frame still lands the shot, once: the
// battle waits for it.
TEST_F(PilotFireTest, AShotCutOffByAHitStillFiresOnce) {
    auto robot = make("vadodoMecha");
    ASSERT_NE(robot, nullptr);
    startMatch(*robot);
    std::vector<int> fires;
    EventLog log;
    robot->addEventListener(Mecha::FIRE_WEAPON, &log,
                            [&](pf::Event&) { fires.push_back(robot->currentFrame()); });
    robot->setAlternateFireSequence("shootLevel1");
    robot->activateFireSequence();
    runFrames(2);
    EXPECT_TRUE(fires.empty());
    robot->runNextCommandInQueue("hit1", true);
    runFrames(200);
    EXPECT_EQ(fires.size(), 1u);
    robot->removeEventListeners(Mecha::FIRE_WEAPON, &log);
}

// Every fire label of every pilot's robot lands its shot once, on its frame, and hands over on its
// frame.
TEST_P(PilotFireTest, FiresOnItsFrameAndHandsOver) {
    const FireCase& c = GetParam();
    auto robot = make(c.robot);
    ASSERT_NE(robot, nullptr);
    startMatch(*robot);
    const Shot shot = fire(*robot, c.label);
    EXPECT_THAT(shot.fires, ElementsAreArray(c.fires));
    EXPECT_EQ(shot.handOver, c.handOver);
}

INSTANTIATE_TEST_SUITE_P(Pilots, PilotFireTest,
                         ::testing::Values(FireCase{"vadodoMecha", "shootLevel1", {102}, 151},
                                           FireCase{"vadodoMecha", "nourish_fire", {558}, 609},
                                           FireCase{"gideondebugMecha", "shootLevel1", {102}, 151},
                                           FireCase{"devilMecha", "shootLevel1", {96}, 145},
                                           FireCase{"devilMecha", "nourish_fire", {552}, 603},
                                           FireCase{"rudodarodaMecha", "shootLevel1", {66}, 85},
                                           FireCase{"viviMecha", "shootLevel1", {177}, 206},
                                           FireCase{"viviMecha", "nitro_fire", {240}, 355},
                                           FireCase{"viviMecha", "armor_fire", {727}, 834},
                                           FireCase{"duruvuMecha", "shootLevel1", {180}, 235},
                                           FireCase{"duruvuMecha", "turbo_fire", {461}, 520},
                                           FireCase{"duruvuMecha", "gemini_fire", {564}, 603},
                                           FireCase{"sabinemkiiMecha", "shootLevel1", {180}, 235},
                                           FireCase{"dizadeviMecha", "shootLevel1", {288}, 412},
                                           FireCase{"theobardepMecha", "shootLevel1", {288}, 412},
                                           FireCase{"theodoubleMecha", "shootLevel1", {249}, 373},
                                           FireCase{"empathMecha", "shootLevel1", {108}, 154},
                                           FireCase{"rezuvaMecha", "shootLevel1", {165}, 198}),
                         [](const auto& info) {
                             return std::string(info.param.robot) + "_" + info.param.label;
                         });

class VadodoTest : public PilotRobotTest {};

// The power chooses the next shot; that shot holds its last pose on 609 with nothing queued.
TEST_F(VadodoTest, NourishPowerChoosesTheNextShotWhichHoldsOn609) {
    auto robot = make("vadodoMecha");
    startMatch(*robot);
    robot->addToStateQueue("Nourish The Soul");
    for (int i = 0; i < 200 && robot->currentFrame() != 557; ++i)
        runFrames(1);
    EXPECT_EQ(robot->nextFireLabel(), "nourish_fire");
    EventLog log;
    log.listen(*robot, Mecha::FIRE_WEAPON);
    robot->activateFireSequence();
    EXPECT_EQ(robot->currentFrame(), 558);
    EXPECT_THAT(log.entries, ElementsAre(Mecha::FIRE_WEAPON));
    runFrames(51);
    EXPECT_EQ(robot->currentFrame(), 609);
    EXPECT_FALSE(robot->isPlaying());
    EXPECT_EQ(robot->currentState(), "");
    // The choice lasts until the battle restores the default.
    robot->activateFireSequence();
    EXPECT_EQ(robot->currentLabel(), "nourish_fire");
}

// Only Vadodo has the story scene's segment; it loops in "zezazur_loop".
TEST_F(VadodoTest, OnlyVadodoHandsOverToTheStorySceneLoopAt812) {
    auto vadodo = make("vadodoMecha");
    startMatch(*vadodo);
    vadodo->runNextCommandInQueue("zezazur_defense", true);
    for (int i = 0; i < 200 && vadodo->currentFrame() != 812; ++i)
        runFrames(1);
    runFrames(1);
    EXPECT_EQ(vadodo->currentLabel(), "zezazur_loop");

    auto debug = make("gideondebugMecha");
    EXPECT_FALSE(debug->hasLabel("zezazur_loop"));
    EXPECT_LT(debug->totalFrames(), 812);
}

// Vivi opens its booster as the Nitro Punch chooses its shot, and closes it as the shot lands.
TEST_F(VadodoTest, ViviBoosterOpensOnThePowerAndClosesOnTheShot) {
    auto robot = make("viviMecha");
    startMatch(*robot);
    auto* booster = robot->partClip("forearm");
    ASSERT_NE(booster, nullptr);
    robot->addToStateQueue("Nitro Punch");
    runFrames(2);
    EXPECT_EQ(robot->nextFireLabel(), "nitro_fire");
    EXPECT_EQ(booster->currentLabel(), "openBooster");
    EXPECT_EQ(robot->partClip("backFist")->currentLabel(), "hand_close");
    robot->activateFireSequence();
    runFrames(10);
    EXPECT_EQ(robot->currentFrame(), 240);
    EXPECT_EQ(booster->currentLabel(), "closeBooster");
}

// Vivi's fist opens finger by finger, flutters each out and back, and closes.
TEST_F(VadodoTest, ViviFistRunsItsFingersInTurn) {
    auto robot = make("viviMecha");
    auto* fist = robot->partClip("backFist");
    ASSERT_NE(fist, nullptr);
    std::vector<ViviFinger*> fingers;
    for (int i = 1; i <= 4; ++i)
        fingers.push_back(
            dynamic_cast<ViviFinger*>(fist->getChildByName("finger" + std::to_string(i)).get()));
    for (auto* f : fingers)
        ASSERT_NE(f, nullptr);
    runFrames(1);

    fist->gotoAndPlay("hand_open");
    runFrames(40);
    EXPECT_FALSE(fist->isPlaying());
    for (auto* f : fingers) {
        EXPECT_FALSE(f->fingerIn);
        EXPECT_EQ(f->currentFrame(), 20);
    }
    fist->gotoAndPlay("hand_close");
    runFrames(40);
    for (auto* f : fingers) {
        EXPECT_TRUE(f->fingerIn);
        EXPECT_EQ(f->currentFrame(), 37);
    }
    // A flutter flicks each curled finger out and back without holding out.
    fist->gotoAndPlay("flutter");
    runFrames(10);
    EXPECT_GT(fingers[0]->currentFrame(), 1);
    runFrames(40);
    for (auto* f : fingers) {
        EXPECT_TRUE(f->fingerIn);
        EXPECT_EQ(f->currentFrame(), 37);
    }
}

// The dust line where a body lands: four puffs along its width, its guide hidden; it leaves on
// its frame 120 with them.
TEST_F(VadodoTest, DustLineRaisesFourPuffsThenLeaves) {
    std::shared_ptr<pf::MovieClip> line;
    rt.runCallback([&] { line = pf::Library::create<pf::MovieClip>("dustLine"); });
    ASSERT_NE(line, nullptr);
    stage().addChild(line);
    runFrames(1);
    int puffs = 0;
    for (int i = 0; i < line->numChildren(); ++i) {
        const auto& child = line->getChildAt(i);
        if (dynamic_cast<Particle*>(child.get())) {
            ++puffs;
        } else {
            EXPECT_FALSE(child->visible());
        }
    }
    EXPECT_EQ(puffs, 4);
    runFrames(125);
    EXPECT_EQ(line->parent(), nullptr);
}

} // namespace
} // namespace vz::test
