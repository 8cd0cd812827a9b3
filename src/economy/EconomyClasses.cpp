/*
 * Registers makers for the economy's clips with the platform library and fills in the hooks
 * through which other services reach the wallet, the loot and the credits counter. The hooks look
 * up the current wallet and the active counter on every call, so they go on working after the
 * wallet is replaced. Where there is no wallet or no counter, those lookups simply do nothing.
 */
#include "economy/EconomyClasses.hpp"

#include "core/AccountServices.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "economy/CharacterLootPanel.hpp"
#include "economy/CreditsDisplay.hpp"
#include "economy/IAP.hpp"
#include "economy/LootIcon.hpp"
#include "economy/Lootbox.hpp"
#include "help/HelpSystem.hpp"
#include "platform/library.hpp"

namespace vz {

namespace {

void refreshActiveCounter() {
    if (auto counter = CreditsDisplay::activeCreditsDisplay.lock()) counter->eventUpdateCredits();
}

} // namespace

void registerEconomyClasses() {
    platform::Library::define("creditsDisplay", [] { return std::make_shared<CreditsDisplay>(); });
    platform::Library::define("lootIconObject", [] { return std::make_shared<LootIcon>(); });
    platform::Library::define("lootboxBg_209", [] { return std::make_shared<LootboxTimeline>(); });
    platform::Library::define("lootboxScreen", [] { return std::make_shared<Lootbox>(); });
    platform::Library::define("characterLootPanel",
                              [] { return std::make_shared<CharacterLootPanel>(); });

    // The services below reach the wallet, the loot and the credits counter through these.
    account::setWalletHooks({
        .sendPendingCredits =
            [] {
                if (auto& wallet = Startup::CURRENT_IAP) wallet->adjustCredits(0);
            },
        .refreshCredits =
            [] {
                if (auto& wallet = Startup::CURRENT_IAP) wallet->getCredits(true);
                // The counter is redrawn at once, without waiting for the answer to the balance
                // request made just above.
                refreshActiveCounter();
            },
        .replaceWallet = [] { Startup::CURRENT_IAP = std::make_shared<IAP>(); },
        .forgetLoot =
            [] {
                LootIcon::lootIcons.clear();
                // The tiles and the stored count are dropped together, so that no old count
                // outlives the tiles it was made for.
                Startup::CURRENT_LOOT_AVAILABLE = -1;
            },
        .refreshCounter = refreshActiveCounter,
        .hideAd =
            [] {
                if (Startup::CURRENT_IAP) Startup::CURRENT_IAP->hideAd();
            },
    });
    DataManager::reloadLoot = [] { LootIcon::LoadAllFromServer(); };
    HelpSystem::creditsCounter = []() -> std::shared_ptr<platform::DisplayObjectContainer> {
        return CreditsDisplay::activeCreditsDisplay.lock();
    };
}

} // namespace vz
