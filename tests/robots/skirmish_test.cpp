/*
 * Plays one stored skirmish per listed opponent from the main menu up to the battle, then checks
 * that both robots settle into their idle states. The record has to be in the store before the
 * skirmish button is tapped, since the tap is what leads to the battle screen.
 */
#include "battle/battle_fixture.hpp"
#include "core/GameData.hpp"
#include "robots/Mecha.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// A stored skirmish against each pilot of these robots, with the library's own robots: the match
// begins and both robots idle, the player's aiming.
class PilotSkirmishTest : public BattleFixture, public ::testing::WithParamInterface<const char*> {
protected:
    PilotSkirmishTest() { withLibraryRobots = true; }
};

TEST_P(PilotSkirmishTest, BeginsWithBothRobotsIdling) {
    GameData record;
    record.startingPlayer = "vadodo";
    record.secondPlayer = GetParam();
    record.stageID = "foundry";
    record.gameID = 7;
    store("LOCAL_CURRENT_DATA_SKIRMISH", record.serialize());
    tapPart(*root->mainMenu(), "skirmishButton");
    auto screen = awaitScreen();
    ASSERT_NE(screen, nullptr);
    // Steps three frames at a time and gives up after 400 steps, or 1200 frames. The count
    // asserted next then catches a match that never begins as well as one that begins twice.
    for (int step = 0; step < 400 && begins.entries.empty(); ++step)
        runFrames(3);
    ASSERT_EQ(begins.entries.size(), 1u);
    auto enemy = std::dynamic_pointer_cast<Mecha>(screen->enemyMecha);
    auto player = std::dynamic_pointer_cast<Mecha>(screen->playerMecha);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(player, nullptr);
    runFrames(300);
    EXPECT_TRUE(enemy->isPlaying()) << enemy->art().className() << " idles";
    EXPECT_EQ(enemy->currentState(), "");
    EXPECT_EQ(player->currentPlayerState(), "hero_aim");
}

INSTANTIATE_TEST_SUITE_P(Opponents, PilotSkirmishTest,
                         ::testing::Values("vivi", "duruvu", "rezuva", "dizadevi", "empath",
                                           "rudodaroda", "sabinemkii", "theobardep", "theodouble",
                                           "devil", "gideondebug"));

} // namespace
} // namespace vz::test
