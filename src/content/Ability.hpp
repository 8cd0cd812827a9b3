#pragma once

#include "content/XMLHandler.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

class Character;
class TileBoard;
class WordBoard;

// One power of a character, read from an `ability` element. It costs energy, may be activated
// several times in one turn of its owner, changes the board through a named board operation (on
// activation, at the end of the owner's turn or after each of its attacks), moves energy, heals or
// hurts its owner, and gives the values its owner sums for the battle. Its gated values read as
// neutral while the power is idle.
class Ability : public XMLHandler {
public:
    // "Unlimited" for maxActivations; "all" for activationCost and enemyAddEnergy.
    static constexpr std::int32_t UNLIMITED = 8675309;
    static constexpr std::int32_t NO_SEED = -8675309;
    // An activation seed: ceil(r x 987654321) of the platform's uniform draw, never 0.
    static std::int32_t drawSeed();

    explicit Ability(platform::XmlElement element);

    void reset();
    // One activation. Only the owner's activateAbility calls it, after seeding the generator.
    void applyAbility(Character& owner, TileBoard* board, WordBoard* wordRow);
    // Activates an affordable automatic power through its owner; answers the seed used, or -1.
    std::int32_t startOfTurnAction(Character& owner, TileBoard* board, WordBoard* wordRow,
                                   std::int32_t seed = NO_SEED);
    void endOfTurnAction(Character& owner, TileBoard* board);
    void endOfAttackAction(Character& owner, TileBoard* board);

    double damageMultiplier() const;
    double energyMultiplier() const;
    double damageAdd() const;
    double energyAdd() const;
    // 64-bit: a near-unlimited word count times the activations overflows 32 bits.
    std::int64_t extraTurns() const;
    std::int32_t minActiveWordLength() const;
    std::int32_t maxActiveWordLength() const;
    bool canUseEnemyTiles() const { return engaged() && canUseEnemyTiles_; }
    bool replayLastWord() const { return engaged() && replayLastWord_; }
    bool energyShield() const { return engaged() && energyShield_; }
    double overrideDamageMultiplier() const { return engaged() ? overrideDamageMultiplier_ : -1; }
    double overrideEnergyMultiplier() const { return engaged() ? overrideEnergyMultiplier_ : -1; }
    double vampireHealth() const { return engaged() ? vampireHealth_ : 0; }
    std::int32_t playRandomTiles() const { return engaged() ? playRandomTiles_ : 0; }

    void setCanUseEnemyTiles(bool value) { canUseEnemyTiles_ = value; }
    void setReplayLastWord(bool value) { replayLastWord_ = value; }
    void setEnergyShield(bool value) { energyShield_ = value; }
    void setOverrideDamageMultiplier(double value) { overrideDamageMultiplier_ = value; }
    void setOverrideEnergyMultiplier(double value) { overrideEnergyMultiplier_ = value; }
    void setVampireHealth(double value) { vampireHealth_ = value; }
    void setPlayRandomTiles(std::int32_t value) { playRandomTiles_ = value; }

    // Whether the power has been activated in this match, silent activations included.
    bool hasBeenActivated() const { return hasBeenActivated_; }

    FieldRef field(const std::string& name) override;

    bool aiUseWhenStumped = false;
    bool aiOkAnytime = false;
    bool aiRecalculateWord = false;
    std::string powerName = "no name";
    std::string label = "NO NAME";
    std::string description = "no description";
    double cost = 0;
    double activationCost = 0;
    std::int32_t wordCount = 1;
    std::int32_t wordMaxLength = -1;
    std::int32_t wordMinLength = -1;
    std::string tileMethod;
    std::string tileModifier;
    std::int32_t tileModifierCount = -1;
    std::string hint;
    double addDamage = 0;
    double addEnergy = 0;
    double multiplyDamage = 1;
    double multiplyEnergy = 1;
    double selfDamage = 0;
    double enemyAddEnergy = 0;
    bool energyToHealth = false;
    bool energyToAttack = false;
    bool alwaysActive = false;
    double aiOdds = 0.1;
    // "auto" in the files; the word is reserved here.
    bool auto_ = false;
    std::int32_t maxActivations = UNLIMITED;
    std::string chargeType;
    std::string gunType;
    double effectR = 0, effectG = 0, effectB = 0, effectA = 0, effectXBlur = 0, effectYBlur = 0;
    bool forcesAttack = false;
    bool displayExtendedInfo = false;
    bool freeReload = false;
    bool resetModifiers = false;

    std::int32_t activationCount = 0;
    bool isActive = false;

private:
    enum class Moment { Activation, EndOfTurn, AfterAttack };

    bool engaged() const { return activationCount > 0; }
    void applyBoardMethod(Moment when, Character& owner, TileBoard* board, std::int32_t times);
    void showBanner() const;

    bool canUseEnemyTiles_ = false;
    bool replayLastWord_ = false;
    bool energyShield_ = false;
    double overrideDamageMultiplier_ = -1;
    double overrideEnergyMultiplier_ = -1;
    double vampireHealth_ = 0;
    std::int32_t playRandomTiles_ = 0;
    bool hasBeenActivated_ = false;
};

} // namespace vz
