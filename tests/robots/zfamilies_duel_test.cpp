/*
 * Runs whole duels without a display of the battle screen: two pilots are parsed from XML, put
 * into battle against each other, and their robots are added to the root and stepped frame by
 * frame. Animation and damage are separate here, since the robot only has to announce its shot and
 * the test itself then takes health from the opposing pilot. The pilots' health therefore decides
 * when the turn loop ends and which robot plays the victory scripts.
 */
#include "art/ArtLibrary.hpp"
#include "content/Character.hpp"
#include "core/SoundManager.hpp"
#include "effects/EffectClasses.hpp"
#include "robots/Mecha.hpp"
#include "robots/RobotClasses.hpp"
#include "support/root_fixture.hpp"
#include "support/xml_fixture.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// A match between the plain robot and each robot of the Zezazur, Zoz Uv and Zavizoda families,
// driven as the battle drives its robots: turns of aim, shot, hit and reload until one side
// dies, then the winner's victory and victory exit. No shot may stall and no script may fail.
class ZFamiliesDuelTest : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        art::registerAll();
        registerEffectClasses();
        registerRobotClasses();
        for (const auto& sound : dataFile("core.xml").child("audio").children("sound")) {
            const std::string file = sound.attribute("file").value_or("");
            SoundManager::addSound(file, sound.attribute("name").value_or(""),
                                   SoundManager::SOUND_TYPE_EFFECT, 0, "", 1, file, "");
        }
    }

    // The robot class name goes in as the mecha id of the pilot's XML. The caller gets the clone,
    // not the record that was parsed.
    static std::shared_ptr<Character> pilotOf(const std::string& robotClass) {
        auto record = std::make_shared<Character>();
        record->updateXML(parseOrFail(R"(<character id="test" name="Test" maxHealth="1000" )"
                                      R"(maxEnergy="100"><mecha id=")" +
                                      robotClass + R"("/></character>)"));
        auto copy = record->cloneFromXML();
        copy->adjustMaxHealth(1);
        return copy;
    }

    // One shot: the firing robot plays its fire sequence until FIRE_WEAPON; false if it stalls.
    bool shoot(Mecha& robot, Character& target) {
        pf::Lifetime owner;
        bool fired = false;
        // The listener writes to a local variable by reference, so it has to be removed before the
        // method returns. The address of owner ties the removal to this listener.
        robot.addEventListener(Mecha::FIRE_WEAPON, &owner, [&](pf::Event&) { fired = true; });
        robot.activateFireSequence();
        for (int i = 0; i < 400 && !fired; ++i)
            runFrames(1);
        robot.removeEventListeners(Mecha::FIRE_WEAPON, &owner);
        if (fired) target.adjustHealth(-260);
        return fired;
    }
};

TEST_F(ZFamiliesDuelTest, AMatchAgainstEachOpponentPlaysToItsEnd) {
    for (const char* opponent :
         {"auxexisMecha", "melMecha", "zanwuMecha", "zavizodaMecha", "darkzavizodaMecha"}) {
        SCOPED_TRACE(opponent);
        auto player = pilotOf("basicMecha");
        auto enemy = pilotOf(opponent);
        player->startBattle(enemy, nullptr, nullptr);
        enemy->startBattle(player, nullptr, nullptr);
        // The braces make an initializer_list, which has no index operator, hence the pointer
        // arithmetic on begin() below. A current mecha of another type gives a null robot, which
        // the first assertion in the loop catches.
        auto sides = {std::pair{player, std::dynamic_pointer_cast<Mecha>(player->currentMecha())},
                      std::pair{enemy, std::dynamic_pointer_cast<Mecha>(enemy->currentMecha())}};
        for (const auto& [pilot, robot] : sides) {
            ASSERT_NE(robot, nullptr);
            root().addChild(robot);
            robot->resetMecha();
            robot->setSupressAnimations(false);
            robot->addToStateQueue("hero_aim");
        }
        runFrames(60);
        int turn = 0;
        while (player->curHealth > 0 && enemy->curHealth > 0 && turn < 20) {
            // Even turns belong to the player and odd ones to the opponent: on turn 3 the shooter
            // is side 1 and the target side 0.
            auto& [shooterPilot, shooter] = *(sides.begin() + turn % 2);
            auto& [targetPilot, target] = *(sides.begin() + (turn + 1) % 2);
            shooter->setCurrentPlayerState("hero_aim");
            target->setCurrentPlayerState("");
            ASSERT_TRUE(shoot(*shooter, *targetPilot)) << "turn " << turn;
            runFrames(90);
            for (const auto& [pilot, robot] : sides) {
                robot->setAlternateFireSequence();
                robot->addToStateQueue("reload");
            }
            runFrames(120);
            ++turn;
        }
        // Tells a death from a loop that ran out: twenty turns give each side at most ten shots.
        ASSERT_LT(turn, 20);
        auto& [winnerPilot, winner] = *(sides.begin() + (player->curHealth > 0 ? 0 : 1));
        winner->setCurrentPlayerState(winner->matchVictoryAnimation());
        winner->addToStateQueue(winner->matchVictoryAnimation());
        runFrames(200);
        winner->addToStateQueue(winner->matchVictoryExitAnimation());
        runFrames(300);
        for (const auto& [pilot, robot] : sides)
            root().removeChild(robot.get());
    }
}

} // namespace
} // namespace vz::test
