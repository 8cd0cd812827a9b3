#pragma once

namespace vz::art {

// The rows of the scrolling lists (the databank, the lobby, the leaderboard): the section header
// row multiplayerGameEntryHeader (its text field headerText) and the list row
// multiplayerGameEntry (opponentName, battleStatus, battleTimer); both draw their band as the part
// bgClip, designed 640 wide, which a list may stretch to its own width. Also the databank's own
// screen clip, databankMenuObject, which the databank fills itself.
void registerListRowArt();

// The designed sizes of the two rows.
inline constexpr double LIST_ROW_WIDTH = 640;
inline constexpr double LIST_HEADER_HEIGHT = 60;
inline constexpr double LIST_ENTRY_HEIGHT = 76;

} // namespace vz::art
