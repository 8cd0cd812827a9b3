#pragma once

namespace vz::art {

// The online lobby's clips: the screens' own clips multiplayerMenuObject and
// leaderboardMenuObject (the code fills them), the row of three square buttons newMpGameButtons
// (newGameSpecific, newGameRandom, leaderboards), the challenge dialog challengeSpecificUser (its
// entry field challengeSearch), the result panel endGameInfo (bg, winningPlayer, losingPlayer and
// the placeholders winIcon and loseIcon), the leaderboard's table row leaderboardEntry (rank, elo,
// leaderName, record and its background bg with the labels "header" and "player"), the arena panel
// multiplayerStageInfo (bg, cityName, description, startingHealth, prevButton, nextButton; labels
// "extend" on frame 1 and "accept" on frame 10) and the generic robot icon basicMecha_icon.
void registerLobbyArt();

} // namespace vz::art
