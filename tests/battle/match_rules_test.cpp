#include "battle/ActionTimer.hpp"
#include "battle/MatchRules.hpp"
#include "battle/OffensiveWords.hpp"
#include "support/harness.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace vz::test {
namespace {

using namespace MatchRules;

class ActionTimerTest : public RuntimeFixture {
protected:
    ActionTimerTest() {
        for (const char* step : {"watchForLoad", "startEnemyTurn", "checkForMpTurn"}) {
            timer.bind(step, [this, step] { ran.push_back(step); });
        }
    }
    ActionTimer timer;
    std::vector<std::string> ran;
};

TEST_F(ActionTimerTest, ArmingReplacesThePendingStepWhichRepeatsUntilReArmed) {
    timer.setTimerAction("checkForMpTurn", 5000);
    timer.setTimerAction("startEnemyTurn", 100);
    advance(350);
    EXPECT_EQ(ran, (std::vector<std::string>{"startEnemyTurn", "startEnemyTurn", "startEnemyTurn"}))
        << "only the last armed step runs, every delay";
    timer.setTimerAction(ActionTimer::STOP_ALL);
    advance(6000);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_FALSE(timer.running());
}

TEST_F(ActionTimerTest, UnknownStepsAndStopAllLeaveTheTimerStoppedAndEndingIsForGood) {
    for (const char* step : {"noSuchStep", "stopAll", "beginClosingDialog"}) {
        timer.setTimerAction("watchForLoad");
        timer.setTimerAction(step, 10);
        advance(500);
        EXPECT_TRUE(ran.empty()) << step;
        EXPECT_FALSE(timer.running()) << step;
    }
    timer.end();
    timer.setTimerAction("watchForLoad", 100);
    advance(500);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(timer.running());
}

TEST_F(ActionTimerTest, AHandlerThatArmsStopAllRunsOnce) {
    int once = 0;
    timer.bind("watchForLoad", [&] {
        ++once;
        timer.setTimerAction(ActionTimer::STOP_ALL);
    });
    timer.setTimerAction("watchForLoad", 0);
    advance(1000);
    EXPECT_EQ(once, 1);
}

// Frames come every 33 ms: a step re-armed by its own handler counts from its due time, and
// every step that fell due within a frame runs in it.
TEST_F(ActionTimerTest, AChainOfStepsShorterThanAFrameKeepsItsPace) {
    int steps = 0;
    timer.bind("reloadLetters", [&] {
        timer.setTimerAction(++steps < 35 ? "reloadLetters" : ActionTimer::STOP_ALL, 20);
    });
    timer.setTimerAction("reloadLetters", 20);
    advance(690);
    EXPECT_EQ(steps, 33) << "the steps due by the last frame, at 667 ms";
    advance(50);
    EXPECT_EQ(steps, 35) << "the last step fell due at 700 ms";
    EXPECT_FALSE(timer.running());
}

TEST(MatchRulesTest, TheOpponentsDictionaryFollowsTheLevelAndTheVictories) {
    for (auto [level, expected] : {std::pair{1.0, SMALL_DICTIONARY},
                                   {1.1, SMALL_DICTIONARY},
                                   {1.11, MEDIUM_DICTIONARY},
                                   {1.3, MEDIUM_DICTIONARY},
                                   {1.5, LARGE_DICTIONARY},
                                   {1.51, CLEAN_DICTIONARY}}) {
        EXPECT_EQ(skirmishDictionary(level), expected) << level;
    }
    const std::vector<std::string> fromSmall = {
        SMALL_DICTIONARY, MEDIUM_DICTIONARY, LARGE_DICTIONARY, CLEAN_DICTIONARY, CLEAN_DICTIONARY};
    const std::vector<std::string> fromLarge = {
        LARGE_DICTIONARY, LARGE_DICTIONARY, LARGE_DICTIONARY, CLEAN_DICTIONARY, CLEAN_DICTIONARY};
    for (int victories = 0; victories < 5; ++victories) {
        EXPECT_EQ(campaignDictionary(SMALL_DICTIONARY, victories), fromSmall[victories]);
        EXPECT_EQ(campaignDictionary(LARGE_DICTIONARY, victories), fromLarge[victories]);
    }
}

TEST(MatchRulesTest, HealthAndEnergyFactorsPerMode) {
    HealthInputs campaign{.mode = Mode::Campaign,
                          .difficultyDelta = 1.5,
                          .missionPlayerFactor = 1.2,
                          .missionEnemyFactor = 1.0,
                          .healthBonus = 0.1,
                          .energyBonus = 0.2,
                          .lootHealthPercent = 10};
    Factors f = healthFactors(campaign);
    EXPECT_NEAR(f.playerHealth, 1.9, 1e-9);
    EXPECT_NEAR(f.playerMaxHealth, 2.09, 1e-9);
    EXPECT_NEAR(f.enemyHealth, std::pow(1.5, 1.25), 1e-9);
    EXPECT_NEAR(f.playerEnergy, 1.2, 1e-9);

    campaign.missionPlayerFactor.reset();
    campaign.missionEnemyFactor.reset();
    f = healthFactors(campaign);
    EXPECT_NEAR(f.playerHealth, 1.1, 1e-9)
        << "no factor given: 1 plus the bonus, whatever the wins";
    EXPECT_DOUBLE_EQ(f.enemyHealth, 1);

    f = healthFactors(
        {.mode = Mode::Skirmish, .cityFactor = 1, .challengeLevel = 1.25, .healthBonus = 0.1});
    EXPECT_DOUBLE_EQ(f.enemyHealth, 1.25);
    EXPECT_NEAR(f.playerHealth, 1.1, 1e-9);

    f = healthFactors({.mode = Mode::Online,
                       .recordFactor = 1.4,
                       .healthBonus = 0.5,
                       .energyBonus = 0.5,
                       .lootHealthPercent = 30});
    EXPECT_DOUBLE_EQ(f.playerHealth, 1.4);
    EXPECT_DOUBLE_EQ(f.enemyHealth, 1.4);
    EXPECT_DOUBLE_EQ(f.playerMaxHealth, 1.4) << "loot and achievements count for nothing online";
    EXPECT_DOUBLE_EQ(f.playerEnergy, 1);
}

TEST(MatchRulesTest, TheComputersLimitsPerMode) {
    auto same = [](const ComputerLimits& l, ComputerLimits r) {
        return l.maxScore == r.maxScore && l.minScore == r.minScore && l.maxLength == r.maxLength &&
               l.minLength == r.minLength;
    };
    EXPECT_TRUE(same(onlineLimits(), {140000, 600, 30, 6}));
    EXPECT_TRUE(same(skirmishLimits(), {2000, 500, 10, 5}));
    EXPECT_EQ(campaignLimits(1000, 0, 0, 0, 1).maxScore, 1000);
    EXPECT_EQ(campaignLimits(1000, 0, 0, 0, 2).maxScore, 1500);
    EXPECT_EQ(campaignLimits(601, 0, 0, 0, 0).maxScore, 301) << "rounded up";
    EXPECT_TRUE(same(campaignLimits(600, 12.7, 4.9, 2, 0), {300, 12, 4, 2})) << "cut toward zero";
}

TEST(OffensiveWordsTest, TheListHoldsLowerCaseWordsOfThreeToTwelveLetters) {
    const auto list = buildOffensiveWordList();
    EXPECT_EQ(list.size(), 124u);
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), 122u);
    for (const auto& word : list) {
        EXPECT_GE(word.size(), 3u) << word;
        EXPECT_LE(word.size(), 12u) << word;
        EXPECT_TRUE(std::ranges::all_of(word, [](char c) { return c >= 'a' && c <= 'z'; })) << word;
    }
}

} // namespace
} // namespace vz::test
