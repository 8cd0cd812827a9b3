#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vz {

// The numbers a match is set up with: dictionaries, health and energy factors and the computer
// opponent's limits. Plain values, no display objects.
namespace MatchRules {

inline const std::string CLEAN_DICTIONARY = "dictionaryClean.dat";
inline const std::string LARGE_DICTIONARY = "dictionary_large.dat";
inline const std::string MEDIUM_DICTIONARY = "dictionary_medium.dat";
inline const std::string SMALL_DICTIONARY = "dictionary_small.dat";

// The opponent's dictionary in a skirmish of that challenge level (strict thresholds).
std::string skirmishDictionary(double challengeLevel);
// The mission's dictionary, raised by the campaign victories.
std::string campaignDictionary(const std::string& missionDictionary, std::int32_t victories);

enum class Mode { Campaign, Skirmish, Online };

struct HealthInputs {
    Mode mode = Mode::Skirmish;
    double difficultyDelta = 1;
    // Campaign: the mission's factors when given and not empty.
    std::optional<double> missionPlayerFactor, missionEnemyFactor;
    // Skirmish: the city's default factor and the challenge level.
    double cityFactor = 1, challengeLevel = 1;
    // Online: the record's factor.
    double recordFactor = 1;
    // Awarded achievement bonuses and the loot health bonus in percent.
    double healthBonus = 0, energyBonus = 0, lootHealthPercent = 0;
};

struct Factors {
    double playerHealth = 1, enemyHealth = 1, playerEnergy = 1;
    // What the player's core maximum health is multiplied by.
    double playerMaxHealth = 1;
};

Factors healthFactors(const HealthInputs& in);

struct ComputerLimits {
    std::int32_t maxScore = 0, minScore = 0, maxLength = 0, minLength = 0;
};

ComputerLimits onlineLimits();
ComputerLimits skirmishLimits();
// The mission's limits; the maximum score grows with the campaign victories.
ComputerLimits campaignLimits(double maxScore, double minScore, double maxLength, double minLength,
                              std::int32_t victories);

} // namespace MatchRules

} // namespace vz
