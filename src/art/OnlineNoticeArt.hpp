#pragma once

namespace vz::art {

// The online battle's notices: the other player is to move, and other matches await the player.
void registerOnlineNoticeArt();

} // namespace vz::art
