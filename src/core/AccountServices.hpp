#pragma once

#include <functional>

namespace vz::account {

// What a log-in, a log-out and the status poll ask of the poll itself, the credits wallet and the
// loot inventory.
// The wallet and the loot live above these services: the economy installs what they do when it
// registers, and until then each does nothing.

struct WalletHooks {
    std::function<void()> sendPendingCredits;
    std::function<void()> refreshCredits;
    std::function<void()> replaceWallet;
    std::function<void()> forgetLoot;
    std::function<void()> refreshCounter;
    std::function<void()> hideAd;
};
void setWalletHooks(WalletHooks wallet);

// Drops the status poll, so that the next multiplayerActive starts a fresh one.
void dropStatusPoll();
// Stops the status poll's timer.
void stopStatusPoll();
// Runs the status poll's tick once: a poll that exists sends its next request at once.
void tickStatusPoll();

// The wallet in use reads its balance again, and the credits counter shown is refreshed.
void refreshCredits();
// The wallet in use sends the credit changes it holds back, now that the data server answers.
void sendPendingCredits();
// The credits counter shown, if any, shows the wallet's balance and the loot count again.
void refreshCounter();
// A new wallet takes the place of the one in use.
void replaceWallet();

// Dismisses the wallet's rewarded-video content that is ready; otherwise nothing.
void hideAd();

// The player's list of loot tiles is emptied and the count of waiting loot is unknown again.
void forgetLoot();

} // namespace vz::account
