#pragma once

#include "content/Character.hpp"
#include "content/Tile.hpp"
#include "platform/xml_element.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The arithmetic of a shot: the damage and energy of the tiles in the word row, the word-info
// panel's texts, the credits, the shake and flash, and the spoken feedback. Plain values only:
// the battle screen writes them to its widgets. Every real stored as an integer goes through
// clampToInteger (toward zero, the nearest 32-bit end beyond range, never undefined).
class WordScore {
public:
    WordScore() = delete;

    // The loot percentages of the match record.
    struct Upgrades {
        std::int32_t damage = 0;
        std::int32_t health = 0;
        std::int32_t energy = 0;
    };
    // 1 online, without a record, or for any side but the battle's player; else 1 plus the
    // percentage of the kind ("health", "damage", "energy") over 100. Other kinds give 1.
    static double getUpgradeModifier(bool online, bool isBattlePlayer,
                                     const std::optional<Upgrades>& record, std::string_view kind);

    // A computed value as the panel shows it: the sum before the word factor, the factor, and
    // their product truncated.
    struct Value {
        double base = 0;
        double factor = 1;
        std::int32_t total = 0;
    };
    using Tiles = std::vector<std::shared_ptr<Tile>>;

    // The damage the tiles deal to the defender, each letter weighed by the defender's intrinsic
    // factor and by the position factor at its index (the last one beyond the list).
    static Value calculateAdjustedScore(const Tiles& tiles, const Character& attacker,
                                        const Character& defender,
                                        const std::vector<double>& positionFactors);
    // The energy the tiles earn the attacker; the running sum is truncated after each letter.
    static Value calculateAdjustedEnergy(const Tiles& tiles, const Character& attacker);

    // The three texts of one half of the word-info panel.
    struct PanelText {
        std::string base;  // always emptied
        std::string bonus; // "300 x 100%"
        std::string total; // "300"
    };
    static PanelText panelText(double base = 0, double factor = 1);
    static PanelText panelText(const Value& value) { return panelText(value.base, value.factor); }

    // What a fired word does: its damage and energy after the energy factor and the attacker's
    // energy-to-attack switch, and the credits it would pay (0 unless damage + energy > 0).
    struct Shot {
        Value damage;
        Value energy;
        std::int32_t dealt = 0;
        std::int32_t earned = 0;
        std::int32_t credits = 0;
    };
    static Shot scoreShot(const Tiles& tiles, const Character& attacker, const Character& defender,
                          const std::vector<double>& positionFactors, double energyFactor = 1);
    // ceil((damage + energy) / 4) in real division, 0 when the sum is not above 0.
    static std::int32_t shotCredits(std::int32_t damage, std::int32_t energy);

    // The screen's reaction to a heavy shot; none below the side's threshold.
    struct Impact {
        double shake = 0;
        double flashAlpha = 0;
        // The player's heavy shots also hit the arena background.
        bool backgroundDamage = false;
    };
    static constexpr double PLAYER_IMPACT_FLOOR = 1200;
    static constexpr double OPPONENT_IMPACT_FLOOR = 1500;
    static std::optional<Impact> shotImpact(bool playerShot, double damage);

    // The `feedbackSpeech` tuning of the battle-screen layout.
    struct FeedbackTuning {
        double count = 15;
        double interval = 3500;
        std::vector<std::string> texts;
        static FeedbackTuning fromElement(const platform::XmlElement& element);
    };
    struct Feedback {
        std::int32_t level = 0;
        std::string sound;
        // The banner's title, when the tuning has a non-empty text for the level.
        std::optional<std::string> title;
        // The damage floored, for the banner's description.
        std::int32_t damage = 0;
    };
    // None below the first level, and none for a tuning whose interval or count is not above 0.
    static std::optional<Feedback> feedback(double damage, const FeedbackTuning& tuning);
    static std::optional<Feedback> feedback(double damage) { return feedback(damage, {}); }
};

} // namespace vz
