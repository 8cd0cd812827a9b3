/*
 * Works out the dictionary, the starting factors and the computer opponent's limits for a match.
 * The results depend only on the arguments, so the functions can be called in any order.
 */
#include "battle/MatchRules.hpp"

#include "content/XMLHandler.hpp"

#include <cmath>

namespace vz::MatchRules {

std::string skirmishDictionary(double challengeLevel) {
    // The tests run from the highest threshold down, and a level equal to one falls to the next:
    // exactly 1.5 gives the large dictionary.
    if (challengeLevel > 1.5) return CLEAN_DICTIONARY;
    if (challengeLevel > 1.3) return LARGE_DICTIONARY;
    if (challengeLevel > 1.1) return MEDIUM_DICTIONARY;
    return SMALL_DICTIONARY;
}

std::string campaignDictionary(const std::string& missionDictionary, std::int32_t victories) {
    std::string dictionary = missionDictionary;
    // The steps build on each other: with two victories, small becomes medium here and large on
    // the next line. Three victories override any mission dictionary.
    if (victories >= 1 && dictionary == SMALL_DICTIONARY) dictionary = MEDIUM_DICTIONARY;
    if (victories >= 2 && dictionary == MEDIUM_DICTIONARY) dictionary = LARGE_DICTIONARY;
    if (victories >= 3) dictionary = CLEAN_DICTIONARY;
    return dictionary;
}

Factors healthFactors(const HealthInputs& in) {
    Factors out;
    const double loot = 1 + in.lootHealthPercent / 100;
    switch (in.mode) {
    case Mode::Campaign:
        if (in.missionPlayerFactor) out.playerHealth = *in.missionPlayerFactor * in.difficultyDelta;
        // Added after the difficulty is applied, so the bonus is not scaled by it. Without a
        // mission factor the base stays 1.
        out.playerHealth += in.healthBonus;
        if (in.missionEnemyFactor) {
            out.enemyHealth = *in.missionEnemyFactor * std::pow(in.difficultyDelta, 1.25);
        }
        out.playerEnergy = 1 + in.energyBonus;
        out.playerMaxHealth = out.playerHealth * loot;
        break;
    case Mode::Skirmish:
        out.playerHealth = in.cityFactor + in.healthBonus;
        out.enemyHealth = in.cityFactor * in.challengeLevel;
        out.playerEnergy = 1 + in.energyBonus;
        out.playerMaxHealth = out.playerHealth * loot;
        break;
    case Mode::Online:
        // Both sides get the same health; bonuses and loot are left out, and energy stays at 1.
        out.playerHealth = out.enemyHealth = out.playerMaxHealth = in.recordFactor;
        break;
    }
    return out;
}

ComputerLimits onlineLimits() {
    return {140000, 600, 30, 6};
}

ComputerLimits skirmishLimits() {
    return {2000, 500, 10, 5};
}

ComputerLimits campaignLimits(double maxScore, double minScore, double maxLength, double minLength,
                              std::int32_t victories) {
    // For a maximum of 500, zero, one and two victories give 250, 500 and 750; halves are rounded
    // up.
    return {clampToInteger<std::int32_t>(std::ceil(maxScore * (victories + 1) / 2.0)),
            clampToInteger<std::int32_t>(minScore), clampToInteger<std::int32_t>(maxLength),
            clampToInteger<std::int32_t>(minLength)};
}

} // namespace vz::MatchRules
