#include "economy/EconomyClasses.hpp"

#include "economy/CreditsDisplay.hpp"
#include "economy/LootIcon.hpp"
#include "platform/library.hpp"

namespace vz {

void registerEconomyClasses() {
    platform::Library::define("creditsDisplay", [] { return std::make_shared<CreditsDisplay>(); });
    platform::Library::define("lootIconObject", [] { return std::make_shared<LootIcon>(); });
}

} // namespace vz
