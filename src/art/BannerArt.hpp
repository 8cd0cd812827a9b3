#pragma once

namespace vz::art {

// The match start banner, the end-of-match panel, the computer's thought bubble and the
// self-destruct banner.
void registerBannerArt();

} // namespace vz::art
