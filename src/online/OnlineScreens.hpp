#pragma once

#include "platform/display_object.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

class ScrollablePane;

// What the lobby and the leaderboard share.

// An opaque black layer over the visible area, the screen's own backdrop.
platform::DisplayObjectPtr makeScreenBackdrop();

// The list of a full-screen menu: as wide as the visible area, as high as what the title bar
// leaves of it, just below the bar at the area's left edge.
std::shared_ptr<ScrollablePane> makeScreenList();

} // namespace vz
