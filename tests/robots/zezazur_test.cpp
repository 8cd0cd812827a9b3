/*
 * Tests the robots that carry a skiff, Auxexis and Mel: the skiff's wandering, exam trip and
 * flight, the death flash, the fast pulse, the states of the parts and the story scene. Chance is
 * under the tests' control: the fixture's random source returns `nextDraw` and counts its calls in
 * `draws`, so a test sets the value before the step that should use it. Scenes are followed with
 * runTo, which ticks until a frame is reached, while the skiff's timed trip is covered with
 * advance.
 */
#include "art/ArtLibrary.hpp"
#include "effects/Explosion.hpp"
#include "effects/ZRobotParts.hpp"
#include "platform/library.hpp"
#include "robots/RobotClasses.hpp"
#include "robots/ZezazurMecha.hpp"
#include "support/harness.hpp"
#include "support/xml_fixture.hpp"

#include <gtest/gtest.h>
#include <set>

namespace vz::test {
namespace {

class ZezazurTest : public RuntimeFixture {
protected:
    ZezazurTest() {
        art::registerAll();
        defineExplosionClips();
        defineZRobotPartClasses();
        registerRobotClasses();
        rt.setRandomSource([this] {
            ++draws;
            return nextDraw;
        });
    }

    template <class Robot> std::shared_ptr<Robot> make(const std::string& className) {
        auto robot = pf::Library::create<Robot>(className);
        runFrames(1); // the frame-1 script
        return robot;
    }

    // Plays until the robot enters the frame (at most `limit` ticks).
    void runTo(const Mecha& robot, int frame, int limit = 2000) {
        // A robot already on the frame gets no tick. The assertion sits in a helper, so on failure
        // it leaves the helper alone and the calling test goes on.
        for (int i = 0; i < limit && robot.currentFrame() != frame; ++i)
            runFrames(1);
        ASSERT_EQ(robot.currentFrame(), frame);
    }

    double nextDraw = 0.5;
    int draws = 0;
};

TEST_F(ZezazurTest, ShowingTheSkiffTwiceChecksForAMoveOncePerFrame) {
    auto robot = make<AuxexisMecha>("auxexisMecha");
    auto skiff = robot->getChildByName("workingSkiff");
    ASSERT_NE(skiff, nullptr);
    EXPECT_FALSE(skiff->visible());
    robot->showSkiff();
    robot->showSkiff();
    EXPECT_TRUE(skiff->visible());
    // Reset here because creating and showing the robot may draw as well. Ten frames then give ten
    // draws; if the second showSkiff had added a check of its own, there would be twenty.
    draws = 0;
    runFrames(10);
    EXPECT_EQ(draws, 10);
}

TEST_F(ZezazurTest, TheSkiffReachesTheExamPointAfterTwoSecondsAndWandersNoMore) {
    auto robot = make<MelMecha>("melMecha");
    robot->showSkiff();
    nextDraw = 0.005; // every wander check would start a move
    runFrames(1);
    // The tick before this has let a wander move begin, so the exam trip has to replace a move
    // under way. The extra 100 ms below would show a wander that pulled the skiff off again.
    robot->moveSkiffToExamPoint();
    advance(2000 + 100);
    auto skiff = robot->getChildByName("workingSkiff");
    EXPECT_NEAR(skiff->x(), 100, 1e-6);
    EXPECT_NEAR(skiff->y(), 100, 1e-6);
    EXPECT_NEAR(skiff->scaleX(), 0.5, 1e-6);
    EXPECT_NEAR(skiff->scaleY(), 0.5, 1e-6);
}

// The draws that slow the flight most (every horizontal step at its lowest) still carry the
// skiff from the exam point past x 1500 within 141 frames; there it stops, still visible.
TEST_F(ZezazurTest, ASmackedSkiffFliesPastTheEdgeAndStopsThere) {
    auto robot = make<AuxexisMecha>("auxexisMecha");
    robot->showSkiff();
    robot->moveSkiffToExamPoint();
    advance(2100);
    nextDraw = 0;
    robot->smackSkiff();
    auto skiff = robot->getChildByName("workingSkiff");
    int frames = 0;
    double lastX = skiff->x();
    // At the slowest, 10 a frame from x 100, 140 frames reach 1500 exactly, which is not yet past
    // it, so the limit is 141. The cap of 200 keeps a stuck skiff from looping for ever.
    while (skiff->x() <= SkiffMecha::FLIGHT_END_X && frames < 200) {
        runFrames(1);
        ++frames;
        EXPECT_GE(skiff->x() - lastX, 10);
        lastX = skiff->x();
    }
    EXPECT_LE(frames, 141);
    // Above the band it climbs ever faster.
    EXPECT_LT(robot->skiffYDelta(), -1);
    runFrames(5);
    EXPECT_DOUBLE_EQ(skiff->x(), lastX);
    EXPECT_TRUE(skiff->visible());
}

// Every child clip, fast-pulsing or not, freezes on its last frame on the flash's 50th tick; a
// second start during the flash gives a full 50 ticks from then.
TEST_F(ZezazurTest, TheDeathFlashEndsOnItsFiftiethTickAndRestarts) {
    auto robot = make<AuxexisMecha>("auxexisMecha");
    robot->setFastPulse(true);
    robot->startDeathFlash();
    runFrames(20);
    // The count starts at 50 and drops by one a tick. The restart sets it back to 50 rather than
    // adding to the 30 left, so 49 ticks later it stands at 1.
    EXPECT_EQ(robot->deathCount(), 30);
    robot->startDeathFlash();
    runFrames(49);
    EXPECT_EQ(robot->deathCount(), 1);
    // The window has moved up to frames 49..99: with draws of 0.5, frame 25 + 49.
    auto bicep = robot->child<pf::MovieClip>("backBicep");
    ASSERT_NE(bicep, nullptr);
    EXPECT_TRUE(bicep->flag("fastPulse"));
    // A clip too short for the window stops at its last frame, hence the cap at totalFrames.
    EXPECT_EQ(bicep->currentFrame(), std::min(25 + 49, bicep->totalFrames()));
    runFrames(1);
    EXPECT_EQ(robot->deathCount(), 0);
    for (int i = 0; i < robot->numChildren(); ++i) {
        auto* clip = dynamic_cast<pf::MovieClip*>(robot->getChildAt(i).get());
        if (!clip) continue;
        SCOPED_TRACE(clip->name());
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
        EXPECT_FALSE(clip->isPlaying());
    }
    // Further ticks must not take the count below zero.
    runFrames(3);
    EXPECT_EQ(robot->deathCount(), 0);
}

TEST_F(ZezazurTest, TheFastPulseGoesOffAfterTheShotAndOnInLockdown) {
    auto robot = make<AuxexisMecha>("auxexisMecha");
    robot->setSupressAnimations(false);
    robot->addToStateQueue("Lockdown");
    runTo(*robot, 506);
    EXPECT_TRUE(robot->child<pf::MovieClip>("backFlasher")->flag("fastPulse"));
    robot->activateFireSequence();
    runTo(*robot, 167);
    EXPECT_FALSE(robot->child<pf::MovieClip>("backFlasher")->flag("fastPulse"));
}

TEST_F(ZezazurTest, PartsTakeOnlyStatesTheyHaveAndAdvanceOnlyWhenAsked) {
    auto robot = make<MelMecha>("melMecha");
    auto head = robot->child<pf::MovieClip>("melHead");
    ASSERT_NE(head, nullptr);
    const int before = head->currentFrame();
    // The second argument asks the parts to move to the state's frame. A state the head lacks
    // changes nothing even so; without the argument a known state is noted in the property while
    // the frame stays put.
    robot->setAnimationState("no such state", true);
    EXPECT_EQ(head->property("animationState"), "hero");
    EXPECT_EQ(head->currentFrame(), before);
    robot->setAnimationState("Primal Scream");
    EXPECT_EQ(head->property("animationState"), "Primal Scream");
    EXPECT_EQ(head->currentFrame(), before);
    robot->setAnimationState("aim", true);
    EXPECT_EQ(head->currentFrame(), head->labelFrame("aim"));
    EXPECT_EQ(robot->child<pf::MovieClip>("backBicep")->currentFrame(),
              robot->child<pf::MovieClip>("backBicep")->labelFrame("aim"));
}

TEST_F(ZezazurTest, RezExplosionsOfTheDeathAreOnePerFrameAndTheLastAtItsPoint) {
    auto robot = make<MelMecha>("melMecha");
    robot->setSupressAnimations(false);
    robot->addToStateQueue("die");
    // The explosions are told by their empty names. Other unnamed children fall out of the result,
    // as one count is subtracted from another.
    auto explosions = [&] {
        int n = 0;
        for (int i = 0; i < robot->numChildren(); ++i)
            n += robot->getChildAt(i)->name().empty() ? 1 : 0;
        return n;
    };
    runTo(*robot, 518);
    const int before = explosions();
    runTo(*robot, 523);
    EXPECT_EQ(explosions(), before + 5);
    runTo(*robot, 609);
    // A child added without an index goes to the end of the list, so the last one is the newest
    // explosion.
    auto last = robot->getChildAt(robot->numChildren() - 1);
    EXPECT_DOUBLE_EQ(last->x(), 0);
    EXPECT_DOUBLE_EQ(last->y(), 450);
}

// The story scene runs from the labels its campaign dialogue names, in their order: the nested
// Zezazur robots arrive and fall, the Vadodo robot defends, the skiff is examined and knocked
// away, and R.E.Z. ends in her victory loop.
TEST_F(ZezazurTest, TheStoryScenePlaysFromItsCampaignLabels) {
    std::vector<std::string> labels;
    for (const auto& mission :
         dataFile("characters/mel.xml").child("missions").children("mission")) {
        for (const auto& dialog : mission.children("dialog")) {
            for (const auto& speech : dialog.children("speech")) {
                auto label = speech.attribute("playerAnimation");
                if (label && label->starts_with("story_")) labels.push_back(*label);
            }
        }
    }
    // The scene below takes its labels by index, so the test goes no further unless the file gives
    // these four in this order.
    ASSERT_EQ(labels, (std::vector<std::string>{"story_arrival", "story_strike", "story_exam",
                                                "story_freedom"}));
    auto robot = make<MelMecha>("melMecha");
    robot->runNextCommandInQueue(labels[0], true);
    runTo(*robot, 1140);
    // These pointers are read again after the strike, so the nested robots must stay the same
    // objects from 1140 to 1200.
    auto first = robot->child<Mecha>("zezazurMech1");
    auto second = robot->child<Mecha>("zezazurMech2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->currentState(), "entranceFromAbove");
    EXPECT_EQ(second->currentState(), "entranceFromAbove");
    runFrames(60); // holds in its loop
    EXPECT_GE(robot->currentFrame(), robot->labelFrame("zezazur1loop"));
    EXPECT_LE(robot->currentFrame(), 1168);

    robot->runNextCommandInQueue(labels[1], true);
    runTo(*robot, 1200);
    EXPECT_EQ(first->currentState(), "die");
    EXPECT_EQ(second->currentState(), "die");
    EXPECT_TRUE(robot->child<Mecha>("vadodoMech1")->filters().empty());

    robot->runNextCommandInQueue(labels[2], true);
    runTo(*robot, 1243);
    // The trip to the exam point takes two seconds, as in the test above, so it is given time here
    // rather than a frame to reach.
    advance(2100);
    auto skiff = robot->getChildByName("workingSkiff");
    EXPECT_NEAR(skiff->x(), 100, 1e-6);

    robot->runNextCommandInQueue(labels[3], true);
    runTo(*robot, 1304);
    EXPECT_GT(skiff->x(), 100);
    runTo(*robot, robot->labelFrame("victory_loop") + 1);
}

} // namespace
} // namespace vz::test
