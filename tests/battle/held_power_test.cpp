#include "record_fixture.hpp"

namespace vz::test {
namespace {

using HeldPowerTest = RecordFixture;

// vivi's Nitro Punch forces an attack: as the record's last move it is held back while the
// record is rebuilt and is applied once the battle has begun, paid for once.
TEST_F(HeldPowerTest, ALastRecordedPowerThatForcesAnAttackIsAppliedAfterTheRebuild) {
    GameData record = skirmishHeader();
    record.startingPlayer = "vivi";
    record.secondPlayer = "vadodo";
    for (int burst = 0; burst < 4; ++burst) {
        TurnData move;
        move.action = "E";
        move.actionData = "0";
        record.gameMoves.push_back(move);
    }
    TurnData power;
    power.action = "0";
    power.actionData = "12345";
    record.gameMoves.push_back(power);
    storeSkirmish(record.serialize());

    auto screen = startSkirmish();
    ASSERT_NE(screen, nullptr);
    const Character& vivi = *screen->playerCharacter;
    ASSERT_TRUE(vivi.getAbilityByIndex(0)->forcesAttack);
    EXPECT_FALSE(screen->forceTurnActionAtEndOfLoad) << "the held power was applied";
    EXPECT_EQ(vivi.getAbilityByIndex(0)->activationCount, 1);
    auto* mecha = robot(screen->playerMecha);
    ASSERT_NE(mecha, nullptr);
    EXPECT_EQ(std::count(mecha->queued.begin(), mecha->queued.end(), "Nitro Punch"), 1)
        << "the robot shows the power once the battle is on";
    EXPECT_GE(vivi.tempDamageAdd(), vivi.getAbilityByIndex(0)->addDamage)
        << "the next word hits harder";
    const double bursts = 4 * std::ceil(vivi.maxEnergy / 4);
    EXPECT_DOUBLE_EQ(vivi.curEnergy,
                     std::min(bursts, vivi.maxEnergy) - vivi.getAbilityByIndex(0)->cost)
        << "paid once";
    EXPECT_EQ(screen->gameData->gameMoves.size(), record.gameMoves.size()) << "not re-recorded";
    EXPECT_EQ(stored(), record.serialize());
}

} // namespace
} // namespace vz::test
