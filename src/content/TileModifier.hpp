#pragma once

#include "content/Character.hpp"
#include "content/XMLHandler.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vz {

// A timed effect that a power places on a tile: it scales the tile's multipliers, may cost or
// heal whoever spells with the tile, may hurt or heal both sides when it runs out, may make the
// tile mimic another type, and may turn into another modifier when it runs out.
class TileModifier : public XMLHandler {
public:
    // Stands for "never runs out".
    static constexpr std::int32_t NO_EXPIRY = 8675309;

    TileModifier() = default;

    // Resets every field to its loading default, keeps the element, then fills the fields from it
    // by name.
    void updateXML(platform::XmlElement element) override;
    // Loads the one `modifier` element of the tile section with that id; throws
    // std::invalid_argument (leaving the modifier unchanged) when there is none or more than one.
    void setByID(const std::string& idToUse, const std::shared_ptr<Character>& newUser,
                 const std::shared_ptr<Character>& newTarget);
    // One change of turn; false once the modifier has ended.
    bool update();
    // floor(amount x the character's factor for this modifier's damage type).
    std::int32_t intrinsicAdjustedValue(std::int32_t amount, const Character& character) const;

    std::shared_ptr<Character> user() const { return user_.lock(); }
    std::shared_ptr<Character> target() const { return target_.lock(); }

    FieldRef field(const std::string& name) override;

    std::optional<std::string> id;
    std::int32_t countdown = NO_EXPIRY;
    std::string mimicID;
    std::int32_t userDamage = 0;
    std::string damageType = "damage";
    double userDamageOnTimeout = 0;
    double targetDamageOnTimeout = 0;
    std::string exitAnimation;
    double wordMultiplier = 1;
    double letterMultiplier = 1;
    double wordEnergyMultiplier = 1;
    double letterEnergyMultiplier = 1;
    bool persist = false;
    std::string resurrect;
    bool mustUseInFirstSlot = false;
    // None on a display-only modifier that was never loaded.
    std::optional<std::string> hint;
    std::uint32_t hintColor = 0;

private:
    void timeoutDamage(double amount, const std::shared_ptr<Character>& side) const;

    // The sides are held by the match, not by the tiles.
    std::weak_ptr<Character> user_;
    std::weak_ptr<Character> target_;
};

} // namespace vz
