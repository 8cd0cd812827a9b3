#include "economy/EconomyClasses.hpp"

#include "economy/CharacterLootPanel.hpp"
#include "economy/CreditsDisplay.hpp"
#include "economy/LootIcon.hpp"
#include "economy/Lootbox.hpp"
#include "platform/library.hpp"

namespace vz {

void registerEconomyClasses() {
    platform::Library::define("creditsDisplay", [] { return std::make_shared<CreditsDisplay>(); });
    platform::Library::define("lootIconObject", [] { return std::make_shared<LootIcon>(); });
    platform::Library::define("lootboxBg_209", [] { return std::make_shared<LootboxTimeline>(); });
    platform::Library::define("lootboxScreen", [] { return std::make_shared<Lootbox>(); });
    platform::Library::define("characterLootPanel",
                              [] { return std::make_shared<CharacterLootPanel>(); });
}

} // namespace vz
