#pragma once

namespace vz::art {

// The square buttons (buttonSquare, buttonSquareWide, buttonSquareLootPurchase) with their
// panels, colour masks and store item parts, the click flash (tileFlashEffect), and the small
// button symbols of the info, cutscene, tutorial and dialog controls.
void registerButtonArt();

} // namespace vz::art
