#pragma once

namespace vz::art {

// The speech window (DialogWindow): a horizontal strip with a text and a name field for each side,
// the two bars that take the speakers' hues, their shadows and the clip that takes taps.
void registerDialogArt();

} // namespace vz::art
