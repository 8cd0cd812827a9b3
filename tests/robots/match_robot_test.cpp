/*
 * Checks that health changes on a character reach the robot it drives in a battle. Setup registers
 * the art, effects and robots, since a character names its robot by class. The test builds two
 * characters from XML, starts the battle on both sides, takes their robots and then follows one
 * robot's label, state and frame as its character loses health.
 */
#include "art/ArtLibrary.hpp"
#include "content/Character.hpp"
#include "effects/EffectClasses.hpp"
#include "robots/Mecha.hpp"
#include "robots/RobotClasses.hpp"
#include "support/root_fixture.hpp"
#include "support/xml_fixture.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// A character of a match drives the robot its file names, through the content layer's face.
class RobotInMatchTest : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        art::registerAll();
        registerEffectClasses();
        registerRobotClasses();
    }
    static std::shared_ptr<Character> pilotOf(const std::string& robotClass) {
        auto record = std::make_shared<Character>();
        record->updateXML(parseOrFail(R"(<character id="test" name="Test" maxHealth="1000" )"
                                      R"(maxEnergy="100"><mecha id=")" +
                                      robotClass + R"("/></character>)"));
        auto copy = record->cloneFromXML();
        copy->adjustMaxHealth(1);
        return copy;
    }
};

TEST_F(RobotInMatchTest, HealthLossPlaysTheHitAndDeathPlaysTheDeathLabel) {
    auto player = pilotOf("basicMecha");
    // No robot is registered under this name, so the enemy gets one with basicMecha's art instead
    // of none.
    auto enemy = pilotOf("noSuchMecha");
    player->startBattle(enemy, nullptr, nullptr);
    enemy->startBattle(player, nullptr, nullptr);
    auto robot = std::dynamic_pointer_cast<Mecha>(player->currentMecha());
    ASSERT_NE(robot, nullptr);
    auto fallback = std::dynamic_pointer_cast<Mecha>(enemy->currentMecha());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->art().className(), "basicMecha");
    root().addChild(robot);
    // A suppressed robot shows queued labels as hero, so hit1 would not appear below.
    robot->setSupressAnimations(false);
    robot->runNextCommandInQueue();

    player->adjustHealth(-100);
    runFrames(1);
    EXPECT_EQ(robot->currentLabel(), "hit1");
    EXPECT_EQ(robot->currentState(), "hit1");

    player->adjustHealth(-5000);
    // No frame runs between the blow and this check: death takes over at once, without waiting for
    // the hit to end.
    EXPECT_EQ(robot->currentLabel(), "die");
    EXPECT_TRUE(robot->supressAnimations());
    runFrames(120);
    EXPECT_EQ(robot->currentFrame(), 239); // the terminal pose
    EXPECT_FALSE(robot->isPlaying());
}

} // namespace
} // namespace vz::test
