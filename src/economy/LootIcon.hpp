#pragma once

namespace vz {

// The player's loot tiles.
class LootIcon {
public:
    // Asks the data server for the player's loot tiles; returns at once.
    static void LoadAllFromServer();
};

} // namespace vz
