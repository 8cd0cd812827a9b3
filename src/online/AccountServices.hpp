#pragma once

namespace vz::account {

// What a log-in, a log-out and the status poll ask of the poll itself, the credits wallet and the
// loot inventory.
// Each goes through what those services offer today.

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
// A new wallet takes the place of the one in use.
void replaceWallet();

// The player's list of loot tiles is emptied and the count of waiting loot is unknown again.
void forgetLoot();

} // namespace vz::account
