#pragma once

#include "content/Ability.hpp"
#include "content/MatchHealthBar.hpp"
#include "content/MatchRobot.hpp"
#include "content/Mission.hpp"
#include "content/XMLHandler.hpp"
#include "platform/display_object.hpp"
#include "platform/geometry.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class GameScreen;
class Tile;
class TileBoard;
class WordBoard;

// A pilot with its robot, its powers and its campaign, read from its character file. The
// templates live for the whole run; a match works on copies made with cloneFromXML.
class Character : public XMLHandler {
public:
    static constexpr std::int32_t ACTION_MUSIC_UNSET = 8675309;
    static inline const std::string DEFAULT_UNLOCK_HINT =
        "This character is locked. An achievement will unlock them.";

    Character() = default;

    // A new record on this record's parsed file, with the load step run: its own fields and
    // missions, no robot and no match links. A template whose file never arrived passes on its
    // id and name.
    std::shared_ptr<Character> cloneFromXML() const;
    // Runs the load step again.
    void resetCharacter();

    // The mission at that place, counted from 0; none outside the list.
    std::shared_ptr<Mission> getMissionByIndex(int index) const;

    // A new icon clip (the custom class when given and defined, else the id's icon, else the
    // robot's), dressed with its border and background in the character's colours; none when no
    // such art exists.
    platform::DisplayObjectPtr getCharacterIcon(const std::string& customIconToGet = {}) const;
    // The robot's title animation; none when the art does not exist.
    platform::DisplayObjectPtr getCharacterTitleImage() const;
    // The arena clip, placed and scaled. Naming a class resets the stored place and scale.
    platform::DisplayObjectPtr getCharacterBackground(const std::string& className = {});
    // Shows the databank card of the character on the root container.
    void displayCharacter() const;

    std::string getBackgroundMusic() const;
    // The next action track, from the first after each load step round and round.
    std::string getActionMusic();
    std::string weaponFireSound(double damage) const;
    std::string weaponChargeSound(double wordValue) const;

    // Whether the character is unlocked: free from the start or by an award.
    bool isActivated() const;

    bool showInCharacterSelect() const;
    double mechaScaleX() const;
    double mechaScaleY() const;
    // The class name of the character's robot, from its file.
    std::string mechaID() const;

    const std::vector<std::string>& backgroundMusic() const { return backgroundMusic_; }
    const std::vector<std::string>& actionMusic() const { return actionMusic_; }
    std::int32_t currentActionMusic() const { return currentActionMusic_; }

    FieldRef field(const std::string& name) override;

    std::string id;
    std::string name;
    std::string tagline;
    std::string description;
    std::uint32_t color = 0;
    std::uint32_t iconBorderColor = 0x999999;
    std::uint32_t iconBackgroundColor = 0x000000;
    std::uint32_t borderGlowColor = 0;
    std::uint32_t speechHue = 0xFF0000;
    std::string attackType = "blast";
    std::string chargeType = "blast";
    double gunRed = 1, gunGreen = 0, gunBlue = 0, gunAlpha = 0.75, gunBlur = 1.25;
    double maxHealth = std::numeric_limits<double>::quiet_NaN();
    double maxEnergy = std::numeric_limits<double>::quiet_NaN();
    double _coreMaxHealth = std::numeric_limits<double>::quiet_NaN();
    double _coreMaxEnergy = std::numeric_limits<double>::quiet_NaN();
    std::string tileClickSound = "lowSelectSound";
    std::string tileUndoSound = "undoSound";
    std::string tileReloadSound = "tileReloadSound";
    std::string targetLockSound = "alert1";
    std::string validWordSound = "charge";
    double validWordSoundChargeStep = 500;
    std::int32_t validWordSoundCount = 5;
    std::string mainWeaponSound = "hissingBlast";
    std::int32_t mainWeaponSoundCount = 1;
    double mainWeaponSoundStep = 500;
    std::string backgroundContainerID = "viviBackground";
    double backgroundContainerScale = 1;
    double backgroundContainerX = 0;
    double backgroundContainerY = 0;
    std::int32_t unlockCost = 0;
    std::string unlockHint = DEFAULT_UNLOCK_HINT;
    bool playable = false;
    bool hasBeenEncountered = false;
    std::string upgradeSource;
    // The campaign's missions in file order.
    std::vector<std::shared_ptr<Mission>> missions;

    // The side's tile owner number in a match: 2 for the local player, 1 for the opponent.
    std::int32_t ownerID = 0;
    // Scales this side's maximum health and the flat bonuses of its powers; callers multiply
    // power and tile damage to this side by it.
    double healthFactor = 1;
    // Read freely; write through setCurHealth, which drives the health bar and the warning.
    double curHealth = 0;
    double curEnergy = 0;
    // Health never rises above it.
    double maxHealingLevel = std::numeric_limits<double>::quiet_NaN();
    // Health at the first change of health in the current frame; -1 when none is recorded.
    double _previousHealth = -1;
    // While set, the word row shows per-tile damage and energy.
    bool displayExtendedInfo = false;
    // While set, the side may spell with the other side's tiles: kept in step with the powers
    // whenever they change.
    bool canUseEnemyTiles = false;
    // The temporary adjustments set by powers, cleared at the start of each of the side's turns.
    bool tempEnergyToHealth = false;
    bool tempEnergyToAttack = false;
    bool tempWordHint = false;
    std::string tempUsedTileAction;
    // The container of the robot's effects, made and placed by the battle.
    std::shared_ptr<platform::DisplayObjectContainer> mechaEffectLayer;

    // Sets the health factor and the scaled maximum, and fills health and the ceiling.
    void adjustMaxHealth(double factor);
    // Starts the side's match state with its opponent, health bar and robot (each may be none).
    void startBattle(const std::shared_ptr<Character>& opponent,
                     const std::shared_ptr<MatchHealthBar>& healthBar,
                     const platform::DisplayObjectPtr& robot);
    // Applies a change of health (negative is damage) and gives the new health.
    double adjustHealth(double change, bool allowDeathAnimation = true, bool bypassShield = false);
    // Energy plus the change, held between 0 and maxEnergy.
    double adjustEnergy(double change);
    void setCurHealth(double value);
    bool canDie() const { return canDie_; }
    // A side at 0 health or less stays able to die.
    void setCanDie(bool value);
    // The factor this side takes for a damage type: the `modifier` of the `intrinsics`/`damage`
    // entry of that `type`, 1 when there is none or it is empty.
    double intrinsicModifier(const std::string& intrinsicToCheck) const;

    // Activates the first power of that name after seeding the board's generator; false, with
    // nothing changed, when the side is dead, no power has the name, energy is below its cost or
    // its activations are used up.
    bool activateAbility(const std::string& name, TileBoard* board, WordBoard* wordRow,
                         std::int32_t seed = Ability::NO_SEED);
    bool activateAbilityByIndex(std::int32_t index, TileBoard* board, WordBoard* wordRow,
                                std::int32_t seed = Ability::NO_SEED);
    // The computer's try at its powers, third to first, in phase "PREWORD", "POSTWORD" or
    // "STUMPED"; the index of the power activated, or -1.
    std::int32_t aiActivateAbility(TileBoard* board, WordBoard* wordRow,
                                   std::int32_t seed = Ability::NO_SEED,
                                   const std::string& phase = "PREWORD");
    void setAbilityOdds(std::int32_t index, double odds);

    // Turn hooks: automatic activations (each recorded through the screen), the powers' actions
    // after each attack or reload, and at the end of the side's turn.
    void startOfTurnActions(TileBoard* board, WordBoard* wordRow,
                            std::int32_t seed = Ability::NO_SEED, GameScreen* screen = nullptr);
    void endOfAttackActions(TileBoard* board);
    void endOfTurnActions(TileBoard* board);
    void resetTemporaryAdjustments();

    const std::vector<std::shared_ptr<Ability>>& abilities() const { return abilities_; }
    // None outside 0 to 2.
    std::shared_ptr<Ability> getAbilityByIndex(std::int32_t index) const;
    std::shared_ptr<Ability> getAbilityByName(const std::string& powerName) const;
    std::shared_ptr<Ability> getAbilityByLabel(const std::string& label) const;
    std::int32_t getAbilityIndexByName(const std::string& powerName) const;

    // Sums over the powers; an idle power adds nothing.
    std::int32_t availableTurns() const;
    std::int32_t minWordLength() const;
    std::int32_t maxWordLength() const;
    double tempDamageAdd() const;
    double tempEnergyAdd() const;
    double tempDamageMultiply() const;
    double tempEnergyMultiply() const;
    double overrideDamageMultiplier() const;
    double overrideEnergyMultiplier() const;
    double vampireHealth() const;
    bool energyShield() const;
    bool replayLastWord() const;
    std::int32_t playRandomTiles() const;
    bool freeReload() const;
    // False takes one activation from each active free-reload power; true does nothing.
    void setFreeReload(bool value);

    // The robot, created from the file's robot class on first read (none when no such class).
    platform::DisplayObjectPtr currentMecha();
    // The robot when one has been made; never makes one.
    const platform::DisplayObjectPtr& madeMecha() const { return currentMecha_; }
    void setCurrentMecha(platform::DisplayObjectPtr robot);
    // The robot's match operations, when it has a robot that offers them.
    MatchRobot* robot();
    // The stage position of the robot's charge point; the origin without one.
    platform::Point weaponChargePoint();

    std::shared_ptr<Character> currentOpponent() const { return currentOpponent_.lock(); }
    std::shared_ptr<MatchHealthBar> activeHealthBar() const { return activeHealthBar_.lock(); }

    const std::vector<std::shared_ptr<Tile>>& lastWordPlayed() const { return lastWordPlayed_; }
    // Stores a copy of each tile, in order.
    void setLastWordPlayed(const std::vector<std::shared_ptr<Tile>>& tiles);

protected:
    void XMLLoaded() override;

private:
    platform::XmlElement playerMecha() const;
    std::string soundLevel(const std::string& stem, double amount, double step,
                           std::int32_t count) const;

    std::vector<std::string> backgroundMusic_;
    std::vector<std::string> actionMusic_;
    std::int32_t currentActionMusic_ = ACTION_MUSIC_UNSET;

    void refreshPowerFlags();
    void eventHitCheck();

    std::vector<std::shared_ptr<Ability>> abilities_;
    bool canDie_ = true;
    bool _hasSoundedHealthWarning = false;
    std::weak_ptr<Character> currentOpponent_;
    std::weak_ptr<MatchHealthBar> activeHealthBar_;
    platform::DisplayObjectPtr currentMecha_;
    std::vector<std::shared_ptr<Tile>> lastWordPlayed_;
};

} // namespace vz
