#pragma once

#include "art/TimelineClip.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// A loot tile the player owns on the data server, and its icon (the art lootIconObject): a bonus
// in percent to one character's damage, health or energy, or to all three, with a rarity, a level
// that can be boosted for credits and a value for which it can be sold.
//
// All tile arithmetic is in 32-bit integers; a result beyond that range stops at its nearest end.
class LootIcon : public art::TimelineClip {
public:
    // The player's tiles in the order of the server's last reply; empty until a load succeeds.
    static inline std::vector<std::shared_ptr<LootIcon>> lootIcons;
    // The icon's width, the column width of the lists that show tiles.
    static constexpr std::int32_t ICON_WIDTH = 110;
    static inline const std::string LOAD_ERROR_DESCRIPTION =
        "There was an error loading this Loot Tile. Please try again later.";

    // Asks the data server for the whole inventory; returns at once. A good reply replaces
    // lootIcons; a refused or failed one keeps the list the player had.
    static void LoadAllFromServer();
    // The first inventory tile with that award id, or none.
    static std::shared_ptr<LootIcon> getLootIconByID(std::int32_t awardID);
    // The summed current bonus, in percent, of the equipped tiles of that character (or of the
    // character its template draws upgrades from) for the stat or for "all".
    static std::int32_t getStatistic(const std::string& characterID, const std::string& stat);
    // Puts this class's shared state back as it starts.
    static void resetShared();

    LootIcon();

    // Fills the record from one item of the server's reply: thirteen fields split on "`". An item
    // of any other shape leaves a tile that carries only the error description.
    void SetValuesFromServerString(const std::string& item);
    // Derives the icon labels, the filter key and the equipped note from the fields.
    void postLoadProcessing();
    // Copies the thirteen fields and the rarity-only switch of another tile, then derives.
    void clone(const LootIcon& other);
    // Redraws the icon on the next frame; several requests before it give one redraw.
    void updateIconAppearance();
    // Shows only the rarity frames from the next redraw on.
    void showRarityOnly(bool flag = true);

    // The bonus now, in percent.
    std::int32_t getCurrentAmount() const;
    // Credits for the next level.
    std::int32_t getUpgradeCost() const;
    // The value at level 0 plus every boost paid so far.
    std::int32_t getCurrentValue() const;
    // Half the value, rounded up.
    std::int32_t getSellValue() const;
    // "MAX" at the highest level, else "level/highest".
    std::string getLevelStatus() const;
    // The description with each "%%" read as the current bonus and "%".
    std::string getDescription() const;

    std::int32_t awardID = 0;
    std::string title;
    // The character id, "_" and the stat ("damage", "health", "energy", "all"), or "credits".
    std::string type;
    // 0 to 5; the slot panels put -1 on their empty slots.
    std::int32_t rarity = 0;
    std::string description;
    std::int32_t levelAmount = 0;
    std::int32_t currentLevel = 0;
    // Empty when not equipped, else the character id, "_" and the slot digit. None on a tile that
    // failed to load: it counts as equipped, so that no bulk sale takes it.
    std::optional<std::string> assigned;

    // The type's character (or "credits"): the base icon's frame.
    std::string baseIconLabel;
    // The base icon label, "_" and the rarity capped at 4; empty on a tile that failed to load.
    std::string filterType;
    // Empty (no note), "equip", "swap", "unequip" or "active".
    std::string actionNoteLarge;
    std::string actionNoteSmall;

private:
    void resetFields();
    void eventRedraw();
    void showRarityParts();
    void showRarityFrames();
    void showIcons();
    void showAmount();
    void showNote();

    std::int32_t amount_ = 0;
    std::int32_t baseValue_ = 0;
    std::int32_t levelDelta_ = 0;
    std::int32_t levelMax_ = 0;
    std::string awardTimestamp_;
    std::string topIconLabel_;
    bool rarityOnly_ = false;
};

} // namespace vz
