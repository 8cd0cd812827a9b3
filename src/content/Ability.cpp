/*
 * Runs the powers of a character: fills them from XML, pays for and counts their activations, and
 * hands their tile effects to the board. startOfTurnAction goes through the owner's
 * activateAbility, and applyAbility then raises activationCount. That counter switches on the
 * gated getters and sets how often the board work repeats after an attack or at the end of the
 * turn, so both must run before reset zeroes it. Board work for the three moments meets in
 * applyBoardMethod, which picks an operation by the tileMethod name. The two sides and the
 * recalculation flag are shared through GameScreen statics.
 */
#include "content/Ability.hpp"

#include "content/Character.hpp"
#include "content/TileBoard.hpp"
#include "core/GameScreen.hpp"
#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vz {

namespace {

// The filling order matters: activationCost takes cost as its default.
const char* const FIELDS_BEFORE_ACTIVATION_COST[] = {
    "aiUseWhenStumped", "aiOkAnytime", "aiRecalculateWord", "powerName", "label",
    "description",      "cost"};
// Each name has a row in the table of Ability::field; a new field needs an entry in both places to
// be filled from the element.
const char* const FIELDS_AFTER_ACTIVATION_COST[] = {"wordCount",
                                                    "wordMaxLength",
                                                    "wordMinLength",
                                                    "tileMethod",
                                                    "tileModifier",
                                                    "tileModifierCount",
                                                    "hint",
                                                    "addDamage",
                                                    "addEnergy",
                                                    "multiplyDamage",
                                                    "multiplyEnergy",
                                                    "overrideDamageMultiplier",
                                                    "overrideEnergyMultiplier",
                                                    "vampireHealth",
                                                    "selfDamage",
                                                    "enemyAddEnergy",
                                                    "energyToHealth",
                                                    "energyToAttack",
                                                    "alwaysActive",
                                                    "canUseEnemyTiles",
                                                    "replayLastWord",
                                                    "playRandomTiles",
                                                    "energyShield",
                                                    "aiOdds",
                                                    "auto",
                                                    "maxActivations",
                                                    "chargeType",
                                                    "gunType",
                                                    "effectR",
                                                    "effectG",
                                                    "effectB",
                                                    "effectA",
                                                    "effectXBlur",
                                                    "effectYBlur",
                                                    "forcesAttack",
                                                    "displayExtendedInfo",
                                                    "freeReload",
                                                    "resetModifiers"};

constexpr double SEED_RANGE = 987654321;

// The text before and after the first ":"; none when there is no ":".
std::optional<std::pair<std::string, std::string>> splitPair(const std::string& text) {
    // Cuts at the first colon, so "a:b:c" gives "a" and "b:c"; either half may be empty.
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return std::pair{text.substr(0, colon), text.substr(colon + 1)};
}

// Turns a plain reference into an owning pointer. The result is null when no shared_ptr owns the
// character, as there is then nothing to lock.
std::shared_ptr<Character> shared(Character& character) {
    return std::static_pointer_cast<Character>(character.weak_from_this().lock());
}

// The side a power of this owner works against.
std::shared_ptr<Character> otherSide(const Character& owner) {
    // Compares addresses, not contents: an owner that is not the current player gets the current
    // player as its opponent. The answer may be null, so callers test it.
    return GameScreen::CURRENT_PLAYER.get() == &owner ? GameScreen::CURRENT_ENEMY
                                                      : GameScreen::CURRENT_PLAYER;
}

// Bundles the arguments so that the rows of the method table share one signature. The references
// belong to the running applyBoardMethod call, so an operation must not keep them.
struct Operands {
    const Ability& power;
    TileBoard& board;
    std::shared_ptr<Character> user;
    std::shared_ptr<Character> target;
};

} // namespace

Ability::Ability(platform::XmlElement element) : XMLHandler(std::move(element)) {
    for (const char* name : FIELDS_BEFORE_ACTIVATION_COST)
        autoPopulateFromXML(name);
    // Must stay between the two reads: with cost 300 and no activationCost the power charges 300,
    // while an explicit 100 replaces the copy.
    activationCost = cost;
    autoPopulateFromXML("activationCost");
    for (const char* name : FIELDS_AFTER_ACTIVATION_COST)
        autoPopulateFromXML(name);
}

// Names such as "overrideDamageMultiplier" lead to the raw stored member, past the getter that
// answers -1 while the power is idle. The table is built on the first call and then shared.
FieldRef Ability::field(const std::string& name) {
    static const FieldTable<Ability> table{
        {"aiUseWhenStumped", &Ability::aiUseWhenStumped},
        {"aiOkAnytime", &Ability::aiOkAnytime},
        {"aiRecalculateWord", &Ability::aiRecalculateWord},
        {"powerName", &Ability::powerName},
        {"label", &Ability::label},
        {"description", &Ability::description},
        {"cost", &Ability::cost},
        {"activationCost", &Ability::activationCost},
        {"wordCount", &Ability::wordCount},
        {"wordMaxLength", &Ability::wordMaxLength},
        {"wordMinLength", &Ability::wordMinLength},
        {"tileMethod", &Ability::tileMethod},
        {"tileModifier", &Ability::tileModifier},
        {"tileModifierCount", &Ability::tileModifierCount},
        {"hint", &Ability::hint},
        {"addDamage", &Ability::addDamage},
        {"addEnergy", &Ability::addEnergy},
        {"multiplyDamage", &Ability::multiplyDamage},
        {"multiplyEnergy", &Ability::multiplyEnergy},
        {"overrideDamageMultiplier", &Ability::overrideDamageMultiplier_},
        {"overrideEnergyMultiplier", &Ability::overrideEnergyMultiplier_},
        {"vampireHealth", &Ability::vampireHealth_},
        {"selfDamage", &Ability::selfDamage},
        {"enemyAddEnergy", &Ability::enemyAddEnergy},
        {"energyToHealth", &Ability::energyToHealth},
        {"energyToAttack", &Ability::energyToAttack},
        {"alwaysActive", &Ability::alwaysActive},
        {"canUseEnemyTiles", &Ability::canUseEnemyTiles_},
        {"replayLastWord", &Ability::replayLastWord_},
        {"playRandomTiles", &Ability::playRandomTiles_},
        {"energyShield", &Ability::energyShield_},
        {"aiOdds", &Ability::aiOdds},
        {"auto", &Ability::auto_},
        {"maxActivations", &Ability::maxActivations},
        {"chargeType", &Ability::chargeType},
        {"gunType", &Ability::gunType},
        {"effectR", &Ability::effectR},
        {"effectG", &Ability::effectG},
        {"effectB", &Ability::effectB},
        {"effectA", &Ability::effectA},
        {"effectXBlur", &Ability::effectXBlur},
        {"effectYBlur", &Ability::effectYBlur},
        {"forcesAttack", &Ability::forcesAttack},
        {"displayExtendedInfo", &Ability::displayExtendedInfo},
        {"freeReload", &Ability::freeReload},
        {"resetModifiers", &Ability::resetModifiers}};
    return table.find(*this, name);
}

// Zeroing the counter makes the power idle again. hasBeenActivated_ stays set, so a later banner
// still comes up as "fast".
void Ability::reset() {
    activationCount = 0;
    isActive = false;
}

// Stacks by multiplication: a multiplyDamage of 1.5 activated twice gives 1.5 x 1.5 = 2.25. The
// idle value 1 leaves a product unchanged.
double Ability::damageMultiplier() const {
    return engaged() ? std::pow(multiplyDamage, activationCount) : 1;
}

double Ability::energyMultiplier() const {
    return engaged() ? std::pow(multiplyEnergy, activationCount) : 1;
}

// Stacks by addition: an addDamage of 20 activated three times gives 60. The idle value 0 leaves a
// sum unchanged.
double Ability::damageAdd() const {
    return engaged() ? addDamage * activationCount : 0;
}

double Ability::energyAdd() const {
    return engaged() ? addEnergy * activationCount : 0;
}

// Counts the words beyond the first, per activation: a wordCount of 3 activated twice gives (3 -
// 1) x 2 = 4. The cast comes first so that the product is formed in 64 bits.
std::int64_t Ability::extraTurns() const {
    return engaged() ? (static_cast<std::int64_t>(wordCount) - 1) * activationCount : 0;
}

// The limit does not grow with repeated activations. Idle gives -1, the same as the field's
// default, so a caller cannot tell an idle power from one without a limit.
std::int32_t Ability::minActiveWordLength() const {
    return engaged() ? wordMinLength : -1;
}

std::int32_t Ability::maxActiveWordLength() const {
    return engaged() ? wordMaxLength : -1;
}

// Counts, pays, then acts. Whether the owner can afford the power is not tested here, so that must
// be settled before the call.
void Ability::applyAbility(Character& owner, TileBoard* board, WordBoard*) {
    ++activationCount;
    // With maxActivations 2, a third call raises the counter to 3, puts it back to 2 and returns
    // before energy is spent or a tile is touched.
    if (activationCount > maxActivations) {
        activationCount = maxActivations;
        return;
    }
    owner.adjustEnergy(-activationCost);
    if (auto other = otherSide(owner)) other->adjustEnergy(enemyAddEnergy);
    // Clearing comes before the board operation below; in the other order it could wipe the
    // modifiers this activation has just set.
    if (resetModifiers && board) board->resetTileModifiers();
    if (energyToHealth) owner.tempEnergyToHealth = true;
    if (energyToAttack) owner.tempEnergyToAttack = true;
    if (displayExtendedInfo) owner.displayExtendedInfo = true;
    if (aiRecalculateWord) GameScreen::AI_FORCE_RECALCULATE = true;
    // showBanner reads CURRENT_GAME without a test, so this check has to guard it. The call also
    // has to precede the setting of hasBeenActivated_, or the first banner would already be "fast"
    // instead of "full".
    if (GameScreen::CURRENT_GAME && !GameScreen::CURRENT_GAME->isLoadingData) showBanner();
    hasBeenActivated_ = true;
    // One repeat is enough because each counted activation passes through here; the later moments
    // repeat by activationCount instead.
    applyBoardMethod(Moment::Activation, owner, board, 1);
    isActive = true;
    // The amount keeps its sign and is scaled by the owner: a selfDamage of 10 with a healthFactor
    // of 1.5 passes 15.
    owner.adjustHealth(selfDamage * owner.healthFactor);
}

void Ability::showBanner() const {
    std::string title = powerName;
    if (activationCount > 1) title += " x" + std::to_string(activationCount);
    Startup::displayNotifier(title, hint, hasBeenActivated_ ? "fast" : "full",
                             GameScreen::CURRENT_GAME->tileBoardYTarget, auto_);
}

// Runs the operation named by tileMethod, times over, if it belongs to the given moment. An
// unknown name, a name of another moment, a null board or a count of 0 changes no tile.
void Ability::applyBoardMethod(Moment when, Character& owner, TileBoard* board,
                               std::int32_t times) {
    struct Method {
        const char* name;
        Moment when;
        std::function<void(const Operands&)> apply;
    };
    // One table serves all powers, so its functions capture nothing and read the power from their
    // Operands. The names are unique, which lets the search below stop at its first match.
    static const std::vector<Method> methods{
        {"convertNormalToPowerTiles", Moment::Activation,
         [](const Operands& o) {
             // tileModifier holds two comma lists here: "a,b:c,d" passes a and b as the first
             // list, c and d as the second. Without a colon the board is left alone.
             if (auto lists = splitPair(o.power.tileModifier)) {
                 o.board.convertNormalToSpecial(o.power.tileModifierCount,
                                                StringUtils::split(lists->first, ','),
                                                StringUtils::split(lists->second, ','));
             }
         }},
        {"useable", Moment::Activation,
         [](const Operands& o) {
             o.board.modifyUseableTiles(o.power.tileModifier, o.power.tileModifierCount, o.user,
                                        o.target);
             // Raised whatever the power's own aiRecalculateWord says.
             GameScreen::AI_FORCE_RECALCULATE = true;
         }},
        {"unowned", Moment::Activation,
         [](const Operands& o) {
             o.board.modifyUseableTiles(o.power.tileModifier, o.power.tileModifierCount, o.user,
                                        o.target, true);
         }},
        {"owned", Moment::Activation,
         [](const Operands& o) {
             o.board.modifyOwnedTiles(o.power.tileModifier, o.power.tileModifierCount, o.user,
                                      o.target);
         }},
        {"byLetter", Moment::Activation,
         [](const Operands& o) {
             // Here tileModifier carries a modifier and letters: "x:QZ" passes x as the modifier
             // and QZ as the letters. Without a colon no tile changes, yet the flag below is still
             // raised.
             if (auto parts = splitPair(o.power.tileModifier)) {
                 o.board.modifyUseableTiles(parts->first, o.power.tileModifierCount, o.user,
                                            o.target, false, parts->second);
             }
             GameScreen::AI_FORCE_RECALCULATE = true;
         }},
        {"useablePostAction", Moment::EndOfTurn,
         [](const Operands& o) {
             o.board.modifyUseableTiles(o.power.tileModifier, o.power.tileModifierCount, o.user,
                                        o.target);
         }},
        {"vowelPostAction", Moment::EndOfTurn,
         [](const Operands& o) {
             o.board.modifyUseableTiles(o.power.tileModifier, o.power.tileModifierCount, o.user,
                                        o.target, false, "AEIOU");
         }},
        {"captureRandomAdjacentToPlayerOwned", Moment::EndOfTurn,
         [](const Operands& o) { o.board.captureAdjacentTile(o.user); }},
        {"used", Moment::AfterAttack,
         [](const Operands& o) {
             o.board.modifyUsedTiles(o.power.tileModifier, o.user, o.target);
         }},
    };
    static const std::string CAPTURE = "captureRandomAdjacentToPlayerOwned";

    // The capture itself waits for the end of the turn; activation just notes it on the owner.
    // Standing before the board test, this happens without a board too.
    if (when == Moment::Activation && tileMethod == CAPTURE) owner.tempUsedTileAction = CAPTURE;
    if (!board) return;
    for (const auto& method : methods) {
        if (method.when != when || tileMethod != method.name) continue;
        const Operands operands{*this, *board, shared(owner), otherSide(owner)};
        for (std::int32_t i = 0; i < times; ++i)
            method.apply(operands);
        return;
    }
}

// A draw of 0 gives ceil(0) = 0, which max lifts to 1. Seeds are therefore positive and cannot be
// mistaken for the -1 of a refused activation or for NO_SEED.
std::int32_t Ability::drawSeed() {
    return std::max(
        1, static_cast<std::int32_t>(std::ceil(platform::runtime().random() * SEED_RANGE)));
}

std::int32_t Ability::startOfTurnAction(Character& owner, TileBoard* board, WordBoard* wordRow,
                                        std::int32_t seed) {
    if (owner.curHealth <= 0) return -1;
    // The threshold is cost, while applyAbility charges activationCost, and the two may differ. A
    // power at its cap is turned away before a seed is drawn.
    if (owner.curEnergy < cost || !auto_ || activationCount >= maxActivations) return -1;
    if (seed == NO_SEED) {
        seed = drawSeed();
    }
    // Activation goes by name: an earlier power of the same name that cannot be paid refuses it,
    // and then there is no move to record.
    if (!owner.activateAbility(powerName, board, wordRow, seed)) return -1;
    // Health is read again because the activation may have hurt the owner through selfDamage.
    if (owner.curHealth > 0) {
        if (auto* robot = owner.robot()) robot->addToStateQueue(powerName);
    }
    return seed;
}

// Three activations repeat the operation three times; an idle power has a count of 0 and does
// nothing.
void Ability::endOfTurnAction(Character& owner, TileBoard* board) {
    applyBoardMethod(Moment::EndOfTurn, owner, board, activationCount);
}

// The counter is not used up, so a second attack in the same turn repeats the operation in full.
void Ability::endOfAttackAction(Character& owner, TileBoard* board) {
    applyBoardMethod(Moment::AfterAttack, owner, board, activationCount);
}

} // namespace vz
