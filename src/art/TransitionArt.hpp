#pragma once

#include "platform/sprite.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz::art {

// Registers the clips of the changes of screen: "transAnimation" and the cutscene movies.
//
// "transAnimation" is the cover of every change of screen: two blast doors close over the whole
// visible area on frames 1 to 11, stay shut with the lock lit on frames 12 and 13 ("readyState" on
// 13, the held picture) and open again from "loadComplete" (14) to frame 25. The covering script's
// frame (12) carries no label, so no jump ever enters it again.
void registerTransitionArt();

// A flat captioned panel of the screens that the router swaps (champion plates, match outcomes):
// a rounded plate tinted `colour`, its title in Audiowide and an optional subtitle below.
std::shared_ptr<platform::Sprite> captionedPanel(const std::string& name, const std::string& title,
                                                 const std::string& subtitle, std::uint32_t colour,
                                                 double width = 300, double height = 90);

} // namespace vz::art
