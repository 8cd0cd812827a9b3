#pragma once

#include "ui/SquareButton.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

// One look of a menu button: what setup of SquareButton takes.
struct MenuCaption {
    const char* title;
    const char* subtitle;
    std::uint32_t tint;
    const char* icon;
};

inline void applyCaption(SquareButton* button, const MenuCaption& caption) {
    if (button) button->setup(caption.title, caption.subtitle, caption.tint, caption.icon);
}

} // namespace vz
