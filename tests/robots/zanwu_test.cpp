/*
 * Fires Zanwu's shots and checks the frame on which each lands, along with the flasher and the
 * explosions its states bring. The constructor registers the classes before it creates the robot
 * by name, and its listener logs the current frame at each FIRE_WEAPON, so `shots` is the record
 * the firing tests compare.
 */
#include "art/ArtLibrary.hpp"
#include "effects/Explosion.hpp"
#include "effects/ZRobotParts.hpp"
#include "platform/library.hpp"
#include "platform/sprite.hpp"
#include "robots/RobotClasses.hpp"
#include "robots/ZanwuMecha.hpp"
#include "support/harness.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::ElementsAre;

class ZanwuTest : public RuntimeFixture {
protected:
    ZanwuTest() {
        art::registerAll();
        defineExplosionClips();
        defineZRobotPartClasses();
        registerRobotClasses();
        robot = pf::Library::create<ZanwuMecha>("zanwuMecha");
        runFrames(1);
        robot->setSupressAnimations(false);
        robot->addEventListener(Mecha::FIRE_WEAPON, &owner,
                                [this](pf::Event&) { shots.push_back(robot->currentFrame()); });
    }

    // A word of the battle: a shot, then the frames until the robot holds again.
    void fire() {
        robot->activateFireSequence();
        runFrames(150);
    }

    pf::Lifetime owner;
    std::shared_ptr<ZanwuMecha> robot;
    std::vector<int> shots;
};

TEST_F(ZanwuTest, AutofireAlternatesItsGunsWordAfterWord) {
    robot->addToStateQueue("Autofire");
    runFrames(80);
    EXPECT_EQ(robot->nextFireLabel(), "autofire_fire_1");
    fire();
    EXPECT_EQ(robot->nextFireLabel(), "autofire_fire_2");
    fire();
    fire();
    // The third shot comes back to the first label, so 606 stands at both ends.
    EXPECT_THAT(shots, ElementsAre(606, 694, 606));
}

TEST_F(ZanwuTest, TheConfiscateShotRepeatsUntilTheTurnChanges) {
    robot->addToStateQueue("Confiscate");
    runFrames(80);
    fire();
    fire();
    EXPECT_THAT(shots, ElementsAre(498, 498));
    // Called without a label, this restores the main shot, which fires on 179 instead of 498.
    robot->setAlternateFireSequence();
    fire();
    EXPECT_THAT(shots, ElementsAre(498, 498, 179));
}

TEST_F(ZanwuTest, TheFastPulseComesOnInBlockadeAndGoesOffAfterTheMainShot) {
    auto flasher = robot->child<pf::MovieClip>("backFlasher");
    ASSERT_NE(flasher, nullptr);
    robot->addToStateQueue("Blockade");
    // From frame 711 to 761 is 50 frames; with one tick more, 51 in all.
    runFrames(761 - 711 + 1);
    EXPECT_TRUE(flasher->flag("fastPulse"));
    fire();
    EXPECT_FALSE(flasher->flag("fastPulse"));
}

TEST_F(ZanwuTest, TheDeathPlacesFiveSeparateExplosionsOnFrames359To363) {
    auto layer = std::make_shared<pf::Sprite>();
    robot->linkEffectLayer(layer);
    robot->runNextCommandInQueue("die", true);
    // The death is counted from 322, so 36 ticks bring it to 358, the last frame before the
    // explosions; the baseline count has to be taken there.
    runFrames(358 - 322);
    ASSERT_EQ(robot->currentFrame(), 358);
    const int before = layer->numChildren();
    runFrames(5);
    EXPECT_EQ(layer->numChildren(), before + 5);
}

} // namespace
} // namespace vz::test
