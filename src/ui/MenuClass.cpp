/*
 * Hands the clip class name to TimelineClip and detaches on request.
 */
#include "ui/MenuClass.hpp"

namespace vz {

MenuClass::MenuClass(const std::string& className) : TimelineClip(className) {}

void MenuClass::closeMenu() {
    if (auto* parent = this->parent()) parent->removeChild(this);
}

} // namespace vz
