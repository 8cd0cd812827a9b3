/*
 * Checks the registered robots, first as a group against the timeline contract and the library's
 * class names, then basicMecha frame by frame. The contract checkers return their findings as
 * text. Two tests also hand them deliberate faults, so that an empty result elsewhere means
 * something. RobotRosterTest registers art, effects, robots and sounds before a robot is made, and
 * BasicMechaTest builds on it to put one live robot on the stage.
 */
#include "art/ArtLibrary.hpp"
#include "content/MatchRobot.hpp"
#include "core/SoundManager.hpp"
#include "effects/EffectClasses.hpp"
#include "platform/library.hpp"
#include "robots/BasicMecha.hpp"
#include "robots/Mecha.hpp"
#include "robots/RobotClasses.hpp"
#include "robots/RobotRoster.hpp"
#include "support/harness.hpp"
#include "support/robot_contract.hpp"
#include "support/xml_fixture.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class RobotRosterTest : public RuntimeFixture {
protected:
    RobotRosterTest() {
        art::registerAll();
        registerEffectClasses();
        registerRobotClasses();
        // The robots play sounds of the core data's audio list by name.
        for (const auto& sound : dataFile("core.xml").child("audio").children("sound")) {
            const std::string file = sound.attribute("file").value_or("");
            SoundManager::addSound(file, sound.attribute("name").value_or(""),
                                   SoundManager::SOUND_TYPE_EFFECT, 0, "", 1, file, "");
        }
    }
};

// The guard over every registered robot: a robot that breaks it stalls or misplays a match.
TEST_F(RobotRosterTest, EveryRobotKeepsTheTimelineContract) {
    for (const auto& contract : rosterContracts()) {
        SCOPED_TRACE(contract.className);
        const RobotReport report = checkRobotContract(contract);
        EXPECT_THAT(report.breaches, IsEmpty());
        // Warnings are printed and do not fail this test; only basicMecha is held to having none,
        // in a test of its own below.
        for (const auto& warning : report.warnings)
            std::cout << "[ WARNING  ] " << warning << "\n";
    }
}

// The part clips keep their own timelines and sit where the robots' art places them.
TEST_F(RobotRosterTest, EveryPartClipKeepsItsContractOnTheRobotsThatHoldIt) {
    for (const auto& contract : partClipContracts())
        EXPECT_THAT(checkPartClipContract(contract), IsEmpty()) << contract.clip.className;
    // The counter-example: a clip paired with a robot whose art does not place it must be
    // reported, or the empty results above would prove nothing.
    const auto unplaced = checkPartClipContract({{.className = "laserBlast_692"}, {"basicMecha"}});
    EXPECT_THAT(unplaced, ElementsAre(HasSubstr("the art of \"basicMecha\" does not place it")));
}

TEST_F(RobotRosterTest, BasicMechaShowsEveryStateOfItsPilots) {
    const auto contracts = rosterContracts();
    auto basic = std::find_if(contracts.begin(), contracts.end(),
                              [](const RobotContract& c) { return c.className == "basicMecha"; });
    ASSERT_NE(basic, contracts.end());
    const RobotReport report = checkRobotContract(*basic);
    EXPECT_THAT(report.warnings, IsEmpty());
}

TEST_F(RobotRosterTest, EveryClassNameMakesAWorkingRobotButTurbot) {
    for (const auto& role : robotRoster()) {
        SCOPED_TRACE(role.className);
        auto robot = pf::Library::create(role.className);
        EXPECT_NE(dynamic_cast<MatchRobot*>(robot.get()), nullptr);
        EXPECT_NE(dynamic_cast<Mecha*>(createRobot(role.className).get()), nullptr);
    }
    // A name has three outcomes here: a roster class gives its robot, NO_ROBOT_CLASS gives null,
    // and an unknown name gives a robot with basicMecha's art.
    EXPECT_EQ(createRobot(NO_ROBOT_CLASS), nullptr);
    EXPECT_EQ(pf::Library::create(NO_ROBOT_CLASS), nullptr);
    auto fallback = std::dynamic_pointer_cast<Mecha>(createRobot("noSuchMecha"));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->art().className(), "basicMecha");
}

// A robot that never fires from its fire label and plays a part it lacks is caught.
TEST_F(RobotRosterTest, GuardNamesTheFaultsOfABrokenRobot) {
    // Static because the contract takes the table's address and the factory lambda below uses it
    // without a capture.
    static const ScriptTable broken = [] {
        ScriptTable table;
        for (const auto& row : basicMechaScripts()) {
            // Frame 61 is where shootLevel1 raises FIRE_WEAPON; without its row the label still
            // plays but does not fire.
            if (row.frame != 61) table.push_back(row);
        }
        // This one row gives two of the three breaches: one for naming a part the art lacks, one
        // for the error when frame 100 runs.
        table.push_back({100, {act::partPlays("backFist", "flutter")}});
        return table;
    }();
    pf::Library::define("brokenMecha",
                        [] { return std::make_shared<Mecha>("basicMecha", broken); });
    const RobotReport report = checkRobotContract({"brokenMecha", &broken, {"foo"}});
    EXPECT_THAT(report.breaches,
                UnorderedElementsAre(HasSubstr("\"shootLevel1\" raises FIRE_WEAPON 0 times"),
                                     HasSubstr("no part clip \"backFist\""),
                                     HasSubstr("error while playing")));
}

class BasicMechaTest : public RobotRosterTest {
protected:
    BasicMechaTest() {
        rt.runCallback([&] { robot = pf::Library::create<Mecha>("basicMecha"); });
        stage().addChild(robot);
        // Suppression is off but no label has been started, so each test begins its idle with
        // runNextCommandInQueue.
        robot->setSupressAnimations(false);
        shots.listen(*robot, Mecha::FIRE_WEAPON);
    }
    std::shared_ptr<Mecha> robot;
    EventLog shots;
};

TEST_F(BasicMechaTest, FiresOnFrame61AndReturnsToItsIdle) {
    robot->runNextCommandInQueue();
    robot->activateFireSequence();
    EXPECT_EQ(robot->currentFrame(), 61);
    EXPECT_THAT(shots.entries, ElementsAre(Mecha::FIRE_WEAPON));
    robot->addToStateQueue("hero_aim");
    // hero_aim waits out the shot: 54 frames take the playhead from 61 to the hand-over on 115.
    // With nothing more queued, 14 further frames lead to the end of hero_aim and its fallback,
    // aim.
    runFrames(115 - 61);
    EXPECT_EQ(robot->currentLabel(), "hero_aim");
    runFrames(14);
    EXPECT_EQ(robot->currentLabel(), "aim");
    EXPECT_THAT(shots.entries, ElementsAre(Mecha::FIRE_WEAPON));
}

// Running has no way out but a queued state; a shot while running comes at once.
TEST_F(BasicMechaTest, RunsUntilAStateIsQueued) {
    robot->runNextCommandInQueue();
    robot->addToStateQueue("startRunning");
    runFrames(90);
    EXPECT_EQ(robot->currentLabel(), "continueRunning");
    EXPECT_EQ(robot->currentState(), "continueRunning");
    // The event is raised without a fire label being played, so the robot does not leave its run
    // for the shot.
    robot->activateFireSequence();
    EXPECT_THAT(shots.entries, ElementsAre(Mecha::FIRE_WEAPON));
    EXPECT_EQ(robot->currentLabel(), "continueRunning");
    robot->addToStateQueue("hit1");
    // hit1 does not cut the run short; it waits for the loop's hand-over, which these 24 frames
    // reach.
    runFrames(34 - 10);
    EXPECT_EQ(robot->currentLabel(), "hit1");
}

TEST_F(BasicMechaTest, StandingHoldsQueuedStatesUntilAFlush) {
    robot->runNextCommandInQueue();
    robot->addToStateQueue("stopRunning");
    // Eleven frames go from 35 to 46, and five more show that the playhead stays there.
    runFrames(46 - 35 + 5);
    EXPECT_EQ(robot->currentFrame(), 46);
    EXPECT_EQ(robot->currentState(), "standing");
    // standing is a state, so the robot counts as busy and reload waits, but with the playhead
    // held on 46 no hand-over comes to take it. The flush below moves the robot on and drops
    // reload.
    robot->addToStateQueue("reload");
    runFrames(3);
    EXPECT_EQ(robot->currentFrame(), 46);
    robot->runNextCommandInQueue("hit1", true);
    EXPECT_EQ(robot->currentLabel(), "hit1");
    EXPECT_TRUE(robot->stateQueue().empty());
}

} // namespace
} // namespace vz::test
