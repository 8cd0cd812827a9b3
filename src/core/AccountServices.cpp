/*
 * Forwards account requests to the status poll and to one replaceable set of wallet and loot
 * callbacks. The set lives in a function-local static, built on first use, and empty callbacks are
 * skipped.
 */
#include "core/AccountServices.hpp"

#include "core/StatusPoll.hpp"

#include <utility>

namespace vz::account {

namespace {

WalletHooks& hooks() {
    static WalletHooks installed;
    return installed;
}

void run(const std::function<void()>& hook) {
    if (hook) hook();
}

} // namespace

void setWalletHooks(WalletHooks wallet) {
    // The whole set is replaced, so a hook left empty here does nothing afterwards.
    hooks() = std::move(wallet);
}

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
    run(hooks().sendPendingCredits);
}

void refreshCredits() {
    run(hooks().refreshCredits);
}

void refreshCounter() {
    run(hooks().refreshCounter);
}

void replaceWallet() {
    run(hooks().replaceWallet);
}

void hideAd() {
    run(hooks().hideAd);
}

void forgetLoot() {
    run(hooks().forgetLoot);
}

} // namespace vz::account
