#pragma once

namespace vz::art {

// Registers the art of the loot screens: the loot box screen lootboxScreen (theBox, lootReceived,
// rewardTitle, rewardRarity, rewardDescription) and its box timeline lootboxBg_209 (105 frames:
// "loadCycle" on 14, "standard" on 58); the UPGRADES filter bar lootFilterClip and the rarity
// filter icon lootFilterIcon (a frame per rarity key); the bulk-sale menu lootBulkSellMenu
// (sellText, sellButton, cancelButton); the UPGRADE INFO title lootEquipTitle (title,
// description); and the champion select's slot panel characterLootPanel (upgradeIcon0 to 2).
void registerLootScreensArt();

} // namespace vz::art
