#pragma once

namespace vz::art {

// Registers the character icons ("<id>Mecha_icon" and their "_damage" forms, 100 x 100 from the
// origin), the icon pieces (iconBorder, iconBorderMultiplier, iconBackground,
// iconBackgroundMask), the databank character, city and achievement cards and the achievement
// notice.
void registerCharacterArt();

} // namespace vz::art
