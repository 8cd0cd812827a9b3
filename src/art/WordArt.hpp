#pragma once

namespace vz::art {

// The battle's word widgets: the end panel's played-word entry (wordSummaryButton, the player's
// look on frame 1, the opponent's on "red"), the word-check window (wordQueryWindow) with its two
// answer buttons (wordQueryValidButton, wordQueryInvalidButton), and the tab that opens it
// (wordQueryButton).
void registerWordArt();

} // namespace vz::art
