#pragma once

#include <string_view>

namespace vz::art {

// The label of the pointer's resting frame, where its press animation ends.
inline constexpr std::string_view POINTER_END_LABEL = "endAnimation";

// The screen furniture: the title bar (titleBarObject) with its strip parts, the credits counter
// drawn into it (creditsDisplay), the pointer (reticleCursor) and the plain black square
// (blackMask).
void registerMenuArt();

} // namespace vz::art
