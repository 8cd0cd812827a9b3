#pragma once

#include "content/Mission.hpp"
#include "content/XMLHandler.hpp"
#include "platform/display_object.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vz {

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
    // Scales this side's health; callers multiply tile damage to this side by it.
    double healthFactor = 1;
    double curHealth = 0;
    // Health never rises above it.
    double maxHealingLevel = std::numeric_limits<double>::quiet_NaN();
    bool canDie = true;
    // While set, the word row shows per-tile damage and energy.
    bool displayExtendedInfo = false;
    // While set, the side may spell with the other side's tiles.
    bool canUseEnemyTiles = false;

    // Applies a change of health (negative is damage) and gives the new health.
    double adjustHealth(double change);
    // The factor this side takes for a damage type: the `modifier` of the `intrinsics`/`damage`
    // entry of that `type`, 1 when there is none or it is empty.
    double intrinsicModifier(const std::string& intrinsicToCheck) const;

protected:
    void XMLLoaded() override;

private:
    XmlElement playerMecha() const;
    std::string soundLevel(const std::string& stem, double amount, double step,
                           std::int32_t count) const;

    std::vector<std::string> backgroundMusic_;
    std::vector<std::string> actionMusic_;
    std::int32_t currentActionMusic_ = ACTION_MUSIC_UNSET;
};

} // namespace vz
