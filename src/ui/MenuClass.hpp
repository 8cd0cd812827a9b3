#pragma once

#include "art/TimelineClip.hpp"

#include <string>

namespace vz {

// The base of the overlay menus: a pre-drawn clip that can take itself off the screen.
class MenuClass : public art::TimelineClip {
public:
    // The menu drawn by the art registered under a clip class name.
    explicit MenuClass(const std::string& className);

protected:
    // Removes the menu from its parent; a menu without a parent stays as it is.
    void closeMenu();
};

} // namespace vz
