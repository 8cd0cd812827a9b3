#include "battle/battle_fixture.hpp"
#include "economy/LootIcon.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class LootBattleTest : public BattleFixture {
protected:
    // Every character wears one equipped tile of 20% to all its stats, and one unequipped tile
    // of 50% to its damage, so that whichever pilot the router draws has the same bonus.
    void equipEveryone() {
        for (const auto& character : Startup::CHARACTER_DATA) {
            for (const auto& [stat, amount, slot] :
                 {std::tuple{"all", "20", character->id + "_0"}, {"damage", "50", ""}}) {
                auto tile = std::make_shared<LootIcon>();
                tile->SetValuesFromServerString("1`T`" + character->id + "_" + stat + "`0`" +
                                                amount + "`d`10`0`5`0`t`0`" + slot);
                LootIcon::lootIcons.push_back(tile);
            }
        }
    }
    // A new skirmish, run until its record is rebuilt at the end of the battle start.
    std::shared_ptr<BattleScreen> startNewSkirmish() {
        tapPart(*root->mainMenu(), "skirmishButton");
        auto screen = awaitScreen();
        for (int frame = 0; screen && frame < 600 && !screen->gameData; ++frame)
            runFrames(1);
        return screen && screen->gameData ? screen : nullptr;
    }
};

TEST_F(LootBattleTest, ANewLocalMatchTakesTheEquippedBonusesIntoItsRecord) {
    equipEveryone();
    auto screen = startNewSkirmish();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gameData->playerUpgradeDamage, 20);
    EXPECT_EQ(screen->gameData->playerUpgradeHealth, 20);
    EXPECT_EQ(screen->gameData->playerUpgradeEnergy, 20);
    const Character& player = *screen->playerCharacter;
    EXPECT_DOUBLE_EQ(player.maxHealth, player._coreMaxHealth * screen->playerHealthFactor * 1.2);
    EXPECT_DOUBLE_EQ(BattleScreen::getUpgradeModifier(player, "damage"), 1.2);
    EXPECT_DOUBLE_EQ(BattleScreen::getUpgradeModifier(*screen->enemyCharacter, "damage"), 1)
        << "the opponent has no loot";
}

TEST_F(LootBattleTest, AResumedMatchKeepsTheBonusesOfItsRecord) {
    equipEveryone();
    auto screen = startStoredSkirmish("mel", "vivi", 35);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gameData->playerUpgradeDamage, 0) << "the record was stored without loot";
    EXPECT_DOUBLE_EQ(BattleScreen::getUpgradeModifier(*screen->playerCharacter, "damage"), 1);
    // The health bonus of the record, 35%, not the 20% worn today.
    const Character& player = *screen->playerCharacter;
    EXPECT_EQ(screen->gameData->playerUpgradeHealth, 35);
    EXPECT_DOUBLE_EQ(player.maxHealth, player._coreMaxHealth * screen->playerHealthFactor * 1.35);
    EXPECT_DOUBLE_EQ(player.curHealth, player.maxHealth);
}

} // namespace
} // namespace vz::test
