#pragma once

#include <array>
#include <string>

namespace vz {

// The loot box. For now it holds only the rarity scale that the loot tiles share with it.
class Lootbox {
public:
    // Indexed by rarity 0 to 5: the frame label of each rarity, and its caption.
    static inline const std::array<std::string, 6> rarityNames = {"standard", "uncommon",  "rare",
                                                                  "epic",     "legendary", "plaid"};
    static inline const std::array<std::string, 6> rarityDisplayNames = {
        "STANDARD", "UNCOMMON", "RARE", "EPIC", "LEGENDARY", "LUDICROUS"};
};

} // namespace vz
