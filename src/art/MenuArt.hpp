#pragma once

namespace vz::art {

// The screen furniture: the title bar (titleBarObject) with its strip parts, the credits counter
// drawn into it (creditsDisplay), the pointer (reticleCursor) and the plain black square
// (blackMask); the code classes of the bar, the counter and the pointer are registered under the
// same names.
void registerMenuArt();

} // namespace vz::art
