/*
 * Works out what a word is worth. scoreShot is the main path: it computes damage and energy apart,
 * each as a sum over the tiles times a factor, may turn the energy into damage, and takes the
 * credits from the result. The other functions turn such numbers into panel text, an impact and a
 * feedback level, and hold no state between calls.
 */
#include "battle/WordScore.hpp"

#include "content/XMLHandler.hpp"
#include "core/StringUtils.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace {

// Marks "no override". An override of 0 is therefore a real one and brings the total to 0.
constexpr double NO_OVERRIDE = -1;

} // namespace

double WordScore::getUpgradeModifier(bool online, bool isBattlePlayer,
                                     const std::optional<Upgrades>& record, std::string_view kind) {
    // Upgrades count for the player outside online matches. A health upgrade of 25 gives 1.25, and
    // an unknown kind gives 1.
    if (online || !isBattlePlayer || !record) return 1;
    if (kind == "health") return 1 + record->health / 100.0;
    if (kind == "damage") return 1 + record->damage / 100.0;
    if (kind == "energy") return 1 + record->energy / 100.0;
    return 1;
}

WordScore::Value WordScore::calculateAdjustedScore(const Tiles& tiles, const Character& attacker,
                                                   const Character& defender,
                                                   const std::vector<double>& positionFactors) {
    const double override = attacker.overrideDamageMultiplier();
    double base = 0;
    double factor = 1;
    double position = 1;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = *tiles[i];
        // When the list is shorter than the word, its last factor carries on: {1, 2} over four
        // tiles gives 1, 2, 2, 2. An empty list leaves 1.
        if (i < positionFactors.size()) position = positionFactors[i];
        const std::int32_t letter = tile.intrinsicAdjustedValue(defender);
        const double weight = override != NO_OVERRIDE ? override : tile.letterMultiplier();
        base += letter * weight * position;
        factor *= tile.wordMultiplier();
    }
    // Added before the factor is applied, so the bonus is multiplied too: 10 plus 5 at a factor of
    // 2 makes 30.
    base += attacker.tempDamageAdd();
    factor *= attacker.tempDamageMultiply();
    // The override replaces the letter weights and the word factor alike. With an override of 2
    // and no bonus, letters 3 and 4 give a base of 14 and a total of 28.
    if (override != NO_OVERRIDE) factor = override;
    return {base, factor, clampToInteger<std::int32_t>(base * factor)};
}

WordScore::Value WordScore::calculateAdjustedEnergy(const Tiles& tiles, const Character& attacker) {
    const double override = attacker.overrideEnergyMultiplier();
    std::int32_t sum = 0;
    double factor = 1;
    for (const auto& tile : tiles) {
        const double weight = override != NO_OVERRIDE ? override : tile->letterEnergyMultiplier();
        // Made whole after each tile, unlike the damage sum, so fractions do not build up along
        // the word.
        sum = clampToInteger<std::int32_t>(sum + tile->value() * weight);
        factor *= tile->wordEnergyMultiplier();
    }
    sum = clampToInteger<std::int32_t>(sum + attacker.tempEnergyAdd());
    factor *= attacker.tempEnergyMultiply();
    if (override != NO_OVERRIDE) factor = override;
    return {static_cast<double>(sum), factor, clampToInteger<std::int32_t>(sum * factor)};
}

WordScore::PanelText WordScore::panelText(double base, double factor) {
    return {"",
            std::to_string(clampToInteger<std::int32_t>(std::ceil(base))) + " x " +
                std::to_string(clampToInteger<std::int32_t>(std::ceil(factor * 100.0))) + "%",
            std::to_string(clampToInteger<std::int32_t>(base * factor))};
}

WordScore::Shot WordScore::scoreShot(const Tiles& tiles, const Character& attacker,
                                     const Character& defender,
                                     const std::vector<double>& positionFactors,
                                     double energyFactor) {
    Shot shot;
    shot.damage = calculateAdjustedScore(tiles, attacker, defender, positionFactors);
    shot.energy = calculateAdjustedEnergy(tiles, attacker);
    shot.dealt = shot.damage.total;
    shot.earned = clampToInteger<std::int32_t>(shot.energy.total * energyFactor);
    // Damage 100 with 60 earned becomes 160 dealt and 0 earned. The damage and energy parts of the
    // shot keep their own figures.
    if (attacker.tempEnergyToAttack) {
        shot.dealt = clampToInteger<std::int32_t>(static_cast<double>(shot.dealt) + shot.earned);
        shot.earned = 0;
    }
    shot.credits = shotCredits(shot.dealt, shot.earned);
    return shot;
}

std::int32_t WordScore::shotCredits(std::int32_t damage, std::int32_t energy) {
    // In doubles: two large 32-bit values must not overflow before the test.
    const double sum = static_cast<double>(damage) + energy;
    // A sum of 0 or less earns nothing. Otherwise a quarter is rounded up, so 1 gives 1 and 9
    // gives 3.
    if (!(sum > 0)) return 0;
    return clampToInteger<std::int32_t>(std::ceil(sum / 4));
}

std::optional<WordScore::Impact> WordScore::shotImpact(bool playerShot, double damage) {
    if (playerShot) {
        if (!(damage > PLAYER_IMPACT_FLOOR)) return std::nullopt;
        // Above the floor, 6000 gives 15 and 0.4, and the second number stops at 1 from 15000 on.
        // An opponent's 6000 gives 12 and a fixed 1.
        return Impact{damage / 400, std::min(1.0, damage / 15000), true};
    }
    if (!(damage > OPPONENT_IMPACT_FLOOR)) return std::nullopt;
    return Impact{damage / 500, 1.0, false};
}

WordScore::FeedbackTuning
WordScore::FeedbackTuning::fromElement(const platform::XmlElement& element) {
    FeedbackTuning tuning;
    // A value that is not a number keeps its default.
    auto number = [&](const char* name, double& into) {
        if (auto text = element.attribute(name)) {
            const double value = parseNumber(*text);
            if (std::isfinite(value)) into = value;
        }
    };
    number("count", tuning.count);
    number("interval", tuning.interval);
    if (auto texts = element.attribute("texts")) tuning.texts = StringUtils::split(*texts, ',');
    return tuning;
}

std::optional<WordScore::Feedback> WordScore::feedback(double damage,
                                                       const FeedbackTuning& tuning) {
    // Keeps the division below from a zero interval; a NaN in either value is turned away as well.
    if (!(tuning.interval > 0) || !(tuning.count > 0)) return std::nullopt;
    // The first full interval is level 0. With an interval of 1000 and a count of 3, damage 2500
    // gives level 1, 9000 is cut from 8 to 2, and 900 gives none.
    double level = std::floor(damage / tuning.interval) - 1;
    if (level >= tuning.count) level = tuning.count - 1;
    if (!(level >= 0)) return std::nullopt;
    Feedback result;
    result.level = clampToInteger<std::int32_t>(level);
    result.sound = "feedback" + std::to_string(result.level);
    const auto index = static_cast<std::size_t>(result.level);
    // A level without a text, or with an empty one, still gets its sound and leaves the title at
    // its default.
    if (index < tuning.texts.size() && !tuning.texts[index].empty()) {
        result.title = tuning.texts[index];
    }
    result.damage = clampToInteger<std::int32_t>(std::floor(damage));
    return result;
}

} // namespace vz
