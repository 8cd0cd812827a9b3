/*
 * Loads a tile's modifier from its XML element and runs it down turn by turn. setByID finds the
 * element, updateXML resets and fills the fields through the table in field, and only then are the
 * two sides attached. Each update lowers the countdown; at the end it deals the timeout damage and
 * either finishes or reloads the same object as its successor.
 */
#include "content/TileModifier.hpp"

#include "content/Tile.hpp"

#include <cmath>
#include <stdexcept>

namespace vz {

void TileModifier::updateXML(platform::XmlElement element) {
    // An attribute the element lacks must not keep the value of the modifier loaded before, which
    // matters when update reloads this object.
    id.reset();
    user_.reset();
    target_.reset();
    countdown = NO_EXPIRY;
    mimicID.clear();
    userDamage = 0;
    damageType = "damage";
    userDamageOnTimeout = 0;
    targetDamageOnTimeout = 0;
    exitAnimation.clear();
    wordMultiplier = letterMultiplier = wordEnergyMultiplier = letterEnergyMultiplier = 1;
    persist = false;
    resurrect.clear();
    mustUseInFirstSlot = false;
    hint = "";
    hintColor = 0xFFFFFF;
    XMLHandler::updateXML(std::move(element));
    for (const char* name :
         {"id", "countdown", "mimicID", "userDamage", "damageType", "userDamageOnTimeout",
          "targetDamageOnTimeout", "wordMultiplier", "letterMultiplier", "wordEnergyMultiplier",
          "letterEnergyMultiplier", "persist", "resurrect", "hint", "hintColor",
          "mustUseInFirstSlot", "exitAnimation"}) {
        autoPopulateFromXML(name);
    }
}

void TileModifier::setByID(const std::string& idToUse, const std::shared_ptr<Character>& newUser,
                           const std::shared_ptr<Character>& newTarget) {
    // The argument may be this object's own resurrect string, which updateXML clears, so idToUse
    // must not be read after this line. The sides follow because updateXML resets them too.
    updateXML(Tile::findTypeElement("modifier", "id", idToUse));
    user_ = newUser;
    target_ = newTarget;
}

bool TileModifier::update() {
    // A countdown of 2 survives one update and ends on the second; 0 or less ends on the first.
    --countdown;
    if (countdown > 0) return true;
    timeoutDamage(userDamageOnTimeout, user());
    timeoutDamage(targetDamageOnTimeout, target());
    if (resurrect.empty()) return false;
    setByID(resurrect, user(), target());
    return true;
}

void TileModifier::timeoutDamage(double amount, const std::shared_ptr<Character>& side) const {
    // The side is null once its character is gone, and the damage is then skipped. A positive
    // amount costs health, a negative one heals.
    if (amount == 0 || !side) return;
    const auto change = intrinsicAdjustedValue(toInt32(-amount), *side);
    side->adjustHealth(change * side->healthFactor);
}

std::int32_t TileModifier::intrinsicAdjustedValue(std::int32_t amount,
                                                  const Character& character) const {
    // Floor rounds towards minus infinity, so a loss rounds up in size and a gain rounds down:
    // with a factor of 0.5, -5 becomes -3 and 5 becomes 2.
    return toInt32(std::floor(amount * character.intrinsicModifier(damageType)));
}

// The names must match those listed in updateXML; a new loadable field needs an entry in both, and
// a reset there.
FieldRef TileModifier::field(const std::string& name) {
    static const FieldTable<TileModifier> table{
        {"id", &TileModifier::id},
        {"countdown", &TileModifier::countdown},
        {"mimicID", &TileModifier::mimicID},
        {"userDamage", &TileModifier::userDamage},
        {"damageType", &TileModifier::damageType},
        {"userDamageOnTimeout", &TileModifier::userDamageOnTimeout},
        {"targetDamageOnTimeout", &TileModifier::targetDamageOnTimeout},
        {"exitAnimation", &TileModifier::exitAnimation},
        {"wordMultiplier", &TileModifier::wordMultiplier},
        {"letterMultiplier", &TileModifier::letterMultiplier},
        {"wordEnergyMultiplier", &TileModifier::wordEnergyMultiplier},
        {"letterEnergyMultiplier", &TileModifier::letterEnergyMultiplier},
        {"persist", &TileModifier::persist},
        {"resurrect", &TileModifier::resurrect},
        {"mustUseInFirstSlot", &TileModifier::mustUseInFirstSlot},
        {"hint", &TileModifier::hint},
        {"hintColor", &TileModifier::hintColor}};
    return table.find(*this, name);
}

} // namespace vz
