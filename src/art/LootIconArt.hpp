#pragma once

namespace vz::art {

// Registers the loot tile icon lootIconObject (110 x 110 from its origin) and its pieces:
// lootIconBase (a frame per character id and "credits"), lootIconStat ("damage", "health",
// "energy", "all"), lootIconRarityBase (a frame per rarity key and "empty"), lootIconRarityTop
// (a frame per rarity key) and lootIconAction (frame 1 blank; "equip", "swap", "unequip",
// "active").
void registerLootIconArt();

} // namespace vz::art
