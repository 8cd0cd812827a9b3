/*
 * Passes requests from the account code on to the status poll, the wallet and the loot list, and
 * keeps no state of its own. Wallet calls do nothing while Startup::CURRENT_IAP is null.
 */
#include "online/AccountServices.hpp"

#include "economy/CreditsDisplay.hpp"
#include "economy/IAP.hpp"
#include "economy/LootIcon.hpp"
#include "online/StatusPoll.hpp"
#include "shell/Startup.hpp"

#include <memory>

namespace vz::account {

void dropStatusPoll() {
    StatusPoll::drop();
}

void stopStatusPoll() {
    StatusPoll::stopTimer();
}

void tickStatusPoll() {
    StatusPoll::tick();
}

void sendPendingCredits() {
    if (auto& wallet = Startup::CURRENT_IAP) wallet->adjustCredits(0);
}

void refreshCredits() {
    if (auto& wallet = Startup::CURRENT_IAP) wallet->getCredits(true);
    // The counter is held weakly, so one already destroyed is skipped.
    if (auto display = CreditsDisplay::activeCreditsDisplay.lock()) display->eventUpdateCredits();
}

void replaceWallet() {
    Startup::CURRENT_IAP = std::make_shared<IAP>();
}

void forgetLoot() {
    LootIcon::lootIcons.clear();
    Startup::CURRENT_LOOT_AVAILABLE = -1;
}

} // namespace vz::account
