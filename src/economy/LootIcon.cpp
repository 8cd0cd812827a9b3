#include "economy/LootIcon.hpp"

namespace vz {

void LootIcon::LoadAllFromServer() {
    // The inventory comes with the economy; until then there is nothing to reload.
}

} // namespace vz
