/*
 * Plays short matches between a player side and an enemy side and checks what health, energy,
 * powers and computer turns do to the characters, their bars, their robots and the board.
 * startMatch takes the player's power XML first and the enemy's second, and has to run before a
 * test touches either side. The tests then call the character directly and read back what the
 * bars, fake robots and silent sound engine recorded. Hit animations are worked out per frame, so
 * those checks need runFrames first.
 */
#include "content/match_fixture.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class CharacterMatchTest : public MatchFixture {
protected:
    // The warning is registered under the same name that warnings() counts. The silent engine also
    // gets a length for it; with another engine the cast gives null and that step is skipped.
    CharacterMatchTest() {
        SoundManager::addSound("criticalHealth", "criticalHealth", SoundManager::SOUND_TYPE_EFFECT,
                               0, "", 1, "", "");
        if (auto* silent = dynamic_cast<platform::SilentSoundEngine*>(&platform::soundEngine())) {
            silent->setLength("criticalHealth", 100);
        }
    }

    // Counts over the engine's whole play list, so the result is a running total for the test and
    // not the plays since the last call. It needs the silent engine to be the current one.
    static int warnings() {
        auto* silent = dynamic_cast<platform::SilentSoundEngine*>(&platform::soundEngine());
        int count = 0;
        for (const auto& play : silent->plays())
            count += play.name == "criticalHealth";
        return count;
    }

    // Joins the played animations in order with a space after each, so one death reads "die! " and
    // a robot that played nothing gives an empty string.
    static std::string hits(const FakeRobot& robot) {
        std::string text;
        for (const auto& played : robot.played)
            text += played + " ";
        return text;
    }
};

TEST_F(CharacterMatchTest, SetUpScalesHealthAndLinksTheSide) {
    startMatch("");
    // A side starts with 10000 health here, so 10000 * 1.5 = 15000. Current health and the healing
    // ceiling move with the maximum.
    player->adjustMaxHealth(1.5);
    EXPECT_EQ(player->maxHealth, 15000);
    EXPECT_EQ(player->maxHealingLevel, 15000);
    EXPECT_EQ(player->curHealth, 15000);
    EXPECT_EQ(player->maxEnergy, 6000);
    EXPECT_EQ(playerBar->setups.back(), "Test:15000");
    // Leftover energy is put in by hand so that the reset to 0 in startBattle shows.
    player->curEnergy = 300;
    player->startBattle(enemy, playerBar, playerRobot);
    EXPECT_EQ(player->curEnergy, 0);
    EXPECT_EQ(player->currentOpponent(), enemy);
    EXPECT_EQ(player->currentMecha(), playerRobot);
}

TEST_F(CharacterMatchTest, AKillingChangeLeavesZeroAndPlaysTheDeath) {
    startMatch("");
    // The loss is far larger than the 10000 health, which shows that the result stops at 0 and
    // doesn't go negative.
    EXPECT_EQ(enemy->adjustHealth(-8675309), 0);
    EXPECT_EQ(enemy->curHealth, 0);
    EXPECT_EQ(enemyBar->shownHealth, 0);
    EXPECT_EQ(hits(*enemyRobot), "die! ");
    EXPECT_TRUE(enemyRobot->supress);
    enemy->setCanDie(false);
    EXPECT_TRUE(enemy->canDie()) << "a dead side stays able to die";
}

TEST_F(CharacterMatchTest, ASideThatCannotDieKeepsOneHealth) {
    startMatch("");
    player->setCanDie(false);
    // 10000 - 20000 would be -10000, but a side that can't die stops at 1. No animation has been
    // played at this point, neither a death nor a hit.
    EXPECT_EQ(player->adjustHealth(-20000), 1);
    EXPECT_TRUE(playerRobot->played.empty());
    EXPECT_EQ(player->adjustHealth(0, false), 1);
}

TEST_F(CharacterMatchTest, TheEnergyShieldAbsorbsDamageFirst) {
    startMatch(R"(<ability powerName="Shield" energyShield="1"/>)");
    // The power has to be activated first; merely owning it doesn't turn the shield on.
    ASSERT_TRUE(player->activateAbility("Shield", board.get(), row.get(), 1));
    // Energy pays first: 500 of the 800 damage empties it, and the remaining 300 comes off health,
    // 10000 - 300 = 9700.
    player->curEnergy = 500;
    player->adjustHealth(-800);
    EXPECT_EQ(player->curEnergy, 0);
    EXPECT_EQ(player->curHealth, 9700);
    // Healing is also turned into energy while the shield is up: 5800 + 400 = 6200, above the
    // usual maximum of 6000, and health doesn't move.
    player->curEnergy = 5800;
    player->adjustHealth(400);
    EXPECT_EQ(player->curEnergy, 6200) << "no upper bound while shielding";
    EXPECT_EQ(player->curHealth, 9700);
    // The third argument sends the change past the shield, so health takes the full 100 even
    // though energy is left.
    player->adjustHealth(-100, true, true);
    EXPECT_EQ(player->curHealth, 9600) << "bypassed";
}

TEST_F(CharacterMatchTest, DamageLowersTheHealingCeilingOnlyOutsideTheCampaign) {
    for (bool skirmish : {true, false}) {
        // The flag belongs to the class and not to a match, so it is set before the match starts
        // and again on the second pass.
        Startup::IS_QUICK_GAME = skirmish;
        startMatch("");
        player->adjustHealth(-1000);
        // In a skirmish the ceiling falls by three tenths of the damage: 1000 damage takes 300 off
        // 10000.
        EXPECT_EQ(player->maxHealingLevel, skirmish ? 9700 : 10000);
        // 9000 + 5000 would be 14000, so the heal is cut to the ceiling: 9700 in a skirmish, 10000
        // in the campaign.
        EXPECT_EQ(player->adjustHealth(5000), skirmish ? 9700 : 10000);
        EXPECT_EQ(playerBar->shownCeiling, player->maxHealingLevel);
    }
}

TEST_F(CharacterMatchTest, OneHitAnimationPerFrameOfNetLoss) {
    startMatch("");
    // Health ends the frame where it began, so there is no net loss to animate.
    player->adjustHealth(-500);
    player->adjustHealth(500);
    runFrames(2);
    EXPECT_TRUE(playerRobot->played.empty()) << "damage and an equal heal in one frame";

    // The three changes add up to a loss of 600 and give one hit animation, not two.
    player->adjustHealth(-500);
    player->adjustHealth(-200);
    player->adjustHealth(100);
    runFrames(2);
    EXPECT_EQ(hits(*playerRobot), "hit1! ");
    // -1 marks that no health value is waiting to be compared, so the next frame starts afresh.
    EXPECT_EQ(player->_previousHealth, -1);

    // A suppressed robot ignores the new loss, so the list still holds just the earlier hit.
    playerRobot->supress = true;
    player->adjustHealth(-100);
    runFrames(2);
    EXPECT_EQ(hits(*playerRobot), "hit1! ");
}

TEST_F(CharacterMatchTest, HeavyDamageShowsBelowHalfHealth) {
    startMatch("");
    // The four changes take health to 9000, 9200, 4000 and 4300. The robot records two entries,
    // false above the half mark of 5000 and true below it, so not every change is passed on.
    player->adjustHealth(-1000);
    player->adjustHealth(200);
    player->setCurHealth(4000);
    player->adjustHealth(300);
    EXPECT_EQ(playerRobot->damageShown, (std::vector<bool>{false, true}));
}

TEST_F(CharacterMatchTest, HealthStatesAndTheCriticalWarning) {
    startMatch("");
    // Reads the label afresh on each call, so it follows the bar as health changes.
    const auto state = [&] { return playerBar->background->currentLabel(); };
    player->setCurHealth(3000);
    EXPECT_EQ(state(), "lowHealth");
    // The critical state starts below a fifth of the maximum: 1999 of 10000 is critical, while
    // exactly 2000 further down is back to low.
    player->setCurHealth(1999);
    EXPECT_EQ(state(), "criticalHealth");
    player->setCurHealth(1000);
    EXPECT_EQ(warnings(), 1) << "once while it stays low";
    // Leaving the critical state is what allows the warning to sound again; the drop from 1999 to
    // 1000 stayed inside it and added nothing.
    player->setCurHealth(2000);
    EXPECT_EQ(state(), "lowHealth");
    player->setCurHealth(1500);
    EXPECT_EQ(warnings(), 2) << "re-armed once health rose to a fifth";
    player->setCurHealth(9000);
    EXPECT_EQ(state(), "stable");

    // The opponent's bar changes its label as the player's does, but the warning count must stay
    // where it was.
    enemy->setCurHealth(10);
    EXPECT_EQ(enemyBar->background->currentLabel(), "criticalHealth");
    EXPECT_EQ(warnings(), 2) << "the opponent never sounds it";
}

TEST_F(CharacterMatchTest, SumsOverThePowers) {
    startMatch(R"(<ability powerName="A" overrideDamageMultiplier="1.5" wordMaxLength="4" )"
               R"(wordMinLength="2" vampireHealth="0.6" addDamage="100" playRandomTiles="2"/>)"
               R"(<ability powerName="B" overrideDamageMultiplier="1.5" wordMaxLength="3" )"
               R"(wordMinLength="3" vampireHealth="0.6" addEnergy="50" playRandomTiles="1"/>)"
               R"(<ability powerName="C" overrideEnergyMultiplier="0.5" replayLastWord="1"/>)");
    // Before any activation the override and the word limits read -1, meaning none is set, so 0
    // remains usable as a real value.
    EXPECT_EQ(player->overrideDamageMultiplier(), -1);
    EXPECT_EQ(player->maxWordLength(), -1);
    EXPECT_EQ(player->minWordLength(), -1);
    EXPECT_EQ(player->playRandomTiles(), 0);
    EXPECT_FALSE(player->replayLastWord());
    // With maximum health doubled, the flat bonuses of 100 damage and 50 energy read as 200 and
    // 100 below.
    player->adjustMaxHealth(2);
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(player->activateAbility(name, board.get(), row.get(), 1));
    // The sum loses its fraction after every step: 1.5 is cut to 1, then 1 + 1.5 = 2.5 is cut to
    // 2. Adding first would give 3. In the same way the single 0.5 for energy becomes 0.
    EXPECT_EQ(player->overrideDamageMultiplier(), 2);
    EXPECT_EQ(player->overrideEnergyMultiplier(), 0);
    // The tighter limit applies at both ends: the smaller of the maximum lengths 4 and 3, and the
    // larger of the minimum lengths 2 and 3.
    EXPECT_EQ(player->maxWordLength(), 3);
    EXPECT_EQ(player->minWordLength(), 3);
    EXPECT_EQ(player->vampireHealth(), 0) << "0.6 cut to 0, then 0 + 0.6 cut to 0";
    EXPECT_EQ(player->tempDamageAdd(), 200);
    EXPECT_EQ(player->tempEnergyAdd(), 100);
    EXPECT_EQ(player->playRandomTiles(), 3);
    EXPECT_TRUE(player->replayLastWord());
}

TEST_F(CharacterMatchTest, TheLootFactorScalesThePlayersMultipliers) {
    startMatch(R"(<ability powerName="Boost" multiplyDamage="2" multiplyEnergy="3"/>)");
    auto game = liveBattle();
    // The upgrades belong to the game's player character, so the side under test has to be entered
    // as that character.
    game->playerCharacter = player;
    game->gameData = std::make_shared<GameData>();
    game->gameData->playerUpgradeDamage = 25;
    game->gameData->playerUpgradeEnergy = 10;
    ASSERT_TRUE(player->activateAbility("Boost", board.get(), row.get(), 1));
    // The upgrades are percentages on top of the power: 2 * 1.25 = 2.5 for damage and 3 * 1.10 =
    // 3.3 for energy. The enemy has no power active and gets no upgrade, so it stays at 1.
    EXPECT_DOUBLE_EQ(player->tempDamageMultiply(), 2.5);
    EXPECT_DOUBLE_EQ(player->tempEnergyMultiply(), 3.3);
    EXPECT_EQ(enemy->tempDamageMultiply(), 1);
    // In a multiplayer game the upgrade is left out and the power's own factor of 2 remains.
    Startup::IS_MULTIPLAYER_GAME = true;
    EXPECT_EQ(player->tempDamageMultiply(), 2);
}

TEST_F(CharacterMatchTest, FreeReloadsUseUpOneActivation) {
    startMatch(R"(<ability powerName="Reload" freeReload="1" canUseEnemyTiles="1"/>)");
    EXPECT_FALSE(player->freeReload());
    ASSERT_TRUE(player->activateAbility("Reload", board.get(), row.get(), 1));
    ASSERT_TRUE(player->activateAbility("Reload", board.get(), row.get(), 1));
    EXPECT_TRUE(player->canUseEnemyTiles);
    // Passing true uses nothing up. Each call with false takes one activation, so two activations
    // last for two such calls.
    player->setFreeReload(true);
    EXPECT_EQ(player->getAbilityByName("Reload")->activationCount, 2);
    player->setFreeReload(false);
    EXPECT_TRUE(player->freeReload());
    player->setFreeReload(false);
    EXPECT_FALSE(player->freeReload());
    EXPECT_FALSE(player->canUseEnemyTiles) << "the power that allowed it is used up";
}

TEST_F(CharacterMatchTest, ActivationRefusalsAndLookups) {
    startMatch(R"(<ability powerName="Twin" label="ONE" cost="100"/>)"
               R"(<ability powerName="Twin" label="TWO"/>)"
               R"(<ability powerName="Solo" label="SOLO"/>)");
    // Names may repeat, and a lookup by name stops at the first match. That one costs 100, so the
    // free second Twin doesn't help.
    EXPECT_FALSE(player->activateAbility("Twin", board.get(), row.get(), 1)) << "first one counts";
    // The second Twin is refused by index too, although it has no cost of its own.
    EXPECT_FALSE(player->activateAbilityByIndex(1, board.get(), row.get(), 1));
    EXPECT_FALSE(player->activateAbility("Nobody", board.get(), row.get(), 1));
    EXPECT_FALSE(player->activateAbilityByIndex(3, board.get(), row.get(), 1));
    EXPECT_TRUE(player->activateAbilityByIndex(2, board.get(), row.get(), 1));
    EXPECT_EQ(player->getAbilityByLabel("TWO"), player->getAbilityByIndex(1));
    EXPECT_EQ(player->getAbilityIndexByName("Solo"), 2);
    EXPECT_EQ(player->getAbilityIndexByName("Nobody"), -1);
    EXPECT_FALSE(player->getAbilityByIndex(-1));
    // A side with no health left can't use a power, even one that has no cost.
    player->setCurHealth(0);
    EXPECT_FALSE(player->activateAbility("Solo", board.get(), row.get(), 1));
}

TEST_F(CharacterMatchTest, TheComputerTriesItsPowersFromTheThird) {
    const std::string powers = R"(<ability powerName="Early" aiOdds="1" aiOkAnytime="1"/>)"
                               R"(<ability powerName="Late" aiOdds="1"/>)"
                               R"(<ability powerName="Stumped" aiOdds="0" aiUseWhenStumped="1"/>)";
    startMatch("", powers);
    int draws = 0;
    // A fixed draw of 0.5 makes the odds predictable, and the counter shows how many powers were
    // tried.
    platform::runtime().setRandomSource([&] {
        ++draws;
        return 0.5;
    });
    // Powers are tried from index 2 down to 0, with one draw for each. Stumped fails on odds of 0
    // and Late doesn't fit this phase, which leaves Early, the one allowed at any time.
    EXPECT_EQ(enemy->aiActivateAbility(board.get(), row.get(), 1, "PREWORD"), 0);
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(enemyRobot->queued, std::vector<std::string>{"Early"});
    // Late fits after a word and comes before Early in the downward order, so index 1 is returned.
    EXPECT_EQ(enemy->aiActivateAbility(board.get(), row.get(), 1, "POSTWORD"), 1);
    EXPECT_EQ(enemy->aiActivateAbility(board.get(), row.get(), 1, "STUMPED"), -1)
        << "odds of 0 never pass, stumped or not";
    // Odds of 0.01 are enough when stumped, although the draw is 0.5. In the ANY call that
    // follows, the same odds lose to the draw and index 1 is taken.
    enemy->setAbilityOdds(2, 0.01);
    EXPECT_EQ(enemy->aiActivateAbility(board.get(), row.get(), 1, "STUMPED"), 2);
    EXPECT_EQ(enemy->aiActivateAbility(board.get(), row.get(), 1, "ANY"), 1)
        << "another phase rules out nothing by phase";
}

TEST_F(CharacterMatchTest, TheComputerSkipsAnOwnedTilePowerWithoutOwnedTiles) {
    startMatch("",
               R"(<ability powerName="Lock" aiOdds="1" tileMethod="owned" tileModifier="freeze"/>)"
               R"(<ability powerName="AutoLock" aiOdds="1" auto="1" tileMethod="owned" )"
               R"(tileModifier="freeze"/>)");
    // With plain tiles only, the computer owns none. AutoLock at index 1 is still taken, as the
    // ownership check doesn't hold back an automatic power.
    layOut("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn");
    EXPECT_EQ(enemy->aiActivateAbility(board.get(), row.get(), 1, "POSTWORD"), 1);
    enemy->resetTemporaryAdjustments();
    // Odds of 0 take AutoLock out of the running, so the next results depend on Lock alone:
    // refused without owned tiles, taken once the b tiles are laid.
    enemy->getAbilityByIndex(1)->aiOdds = 0;
    EXPECT_EQ(enemy->aiActivateAbility(board.get(), row.get(), 1, "POSTWORD"), -1);
    layOut("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbb");
    EXPECT_EQ(enemy->aiActivateAbility(board.get(), row.get(), 1, "POSTWORD"), 0);
}

TEST_F(CharacterMatchTest, StartOfTurnActivationsAreRecordedAsMoves) {
    startMatch(R"(<ability powerName="Manual"/>)"
               R"(<ability powerName="Auto" auto="1" tileMethod="useable" tileModifier="poison" )"
               R"(tileModifierCount="2"/>)");
    auto game = liveBattle();
    game->gameData = std::make_shared<GameData>();
    layOut("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbb");
    player->startOfTurnActions(board.get(), row.get(), 4242, game.get());
    // One move, not two: the manual power isn't started by the turn. The move holds the power's
    // index as its action and the seed as its data, which is what a replay needs.
    ASSERT_EQ(game->gameData->gameMoves.size(), 1u);
    const TurnData& move = game->gameData->gameMoves[0];
    EXPECT_EQ(move.action, "1");
    EXPECT_EQ(move.actionData, "4242");
    EXPECT_EQ(move.newLetters, board->GetAllLetters({0, 1, 2}, true, true));

    // The board has to be saved before the next startMatch and layOut replace it.
    const std::string after = boardState();
    // The same power without the auto flag is activated by hand at the recorded index. Layout and
    // seed must match the first run, or other tiles could be poisoned.
    startMatch(R"(<ability powerName="Manual"/><ability powerName="Auto" tileMethod="useable" )"
               R"(tileModifier="poison" tileModifierCount="2"/>)");
    layOut("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbb");
    ASSERT_TRUE(player->activateAbilityByIndex(1, board.get(), row.get(), 4242));
    EXPECT_EQ(boardState(), after) << "the recorded move replays to the same board";
}

TEST_F(CharacterMatchTest, TheLastWordIsKeptAsCopies) {
    startMatch("");
    EXPECT_TRUE(player->lastWordPlayed().empty());
    layOut("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbb");
    player->setLastWordPlayed({board->GetTile(0), board->GetTile(1)});
    ASSERT_EQ(player->lastWordPlayed().size(), 2u);
    // The stored tile is a different object from the one on the board but carries the same letter.
    EXPECT_NE(player->lastWordPlayed()[0], board->GetTile(0));
    EXPECT_EQ(player->lastWordPlayed()[1]->currentLetter, "b");
}

TEST_F(CharacterMatchTest, TheRobotIsMadeOnceFromTheFileWithItsLook) {
    // The robot is looked up by the id in the file, so the class has to be defined before it is
    // asked for.
    platform::Library::define("testMecha", [] { return std::make_shared<FakeRobot>(); });
    auto side = copyOf("", "");
    side->updateXML(parseOrFail(
        R"(<character><mecha id="testMecha"/><gameScreen><playerMecha cacheBitmaps="false" )"
        R"(greenOffset="40" redOffset=""/></gameScreen></character>)"));
    auto robot = std::dynamic_pointer_cast<FakeRobot>(side->currentMecha());
    ASSERT_TRUE(robot);
    EXPECT_EQ(side->currentMecha(), robot);
    EXPECT_FALSE(robot->cacheBitmaps);
    EXPECT_EQ(robot->colorTransform().greenOffset, 40);
    // An empty offset reads as 0, while the multiplier that the file doesn't mention keeps its
    // neutral 1.
    EXPECT_EQ(robot->colorTransform().redOffset, 0);
    EXPECT_EQ(robot->colorTransform().redMultiplier, 1);
    robot->setPosition(100, 200);
    // The charge point follows the robot: 100 + 30 and 200 - 12.
    EXPECT_EQ(side->weaponChargePoint(), (platform::Point{130, 188}));
}

TEST_F(CharacterMatchTest, TheLoadStepMakesFreshPowers) {
    auto copy =
        copyOf(R"(<ability powerName="A"/><ability powerName="B"/><ability powerName="C"/>)");
    ASSERT_EQ(copy->abilities().size(), 3u);
    // A factor of 1 changes no maximum but fills current health, and activation is refused at zero
    // health.
    copy->adjustMaxHealth(1);
    ASSERT_TRUE(copy->activateAbility("A", nullptr, nullptr, 1));
    // Both ways of running the load step are checked: a clone gets powers of its own, and a reset
    // replaces the counts on the same character.
    auto again = copy->cloneFromXML();
    EXPECT_EQ(again->getAbilityByName("A")->activationCount, 0);
    EXPECT_NE(again->getAbilityByName("A"), copy->getAbilityByName("A"));
    copy->resetCharacter();
    EXPECT_EQ(copy->getAbilityByName("A")->activationCount, 0);
    EXPECT_FALSE(copy->getAbilityByName("A")->hasBeenActivated());
}

} // namespace
} // namespace vz::test
