#pragma once

#include "platform/text_field.hpp"
#include "platform/text_format.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz::art {

// How a text part of the art looks: its font, size, colour and alignment, and its box.
struct CaptionStyle {
    std::string font = "Aldrich";
    double size = 20;
    std::uint32_t color = 0xFFFFFF;
    platform::TextFormatAlign align = platform::TextFormatAlign::Center;
    double x = 0, y = 0, width = 200, height = 30;
    // A dark halo that keeps the text legible over busy art.
    bool halo = false;
};

// A one-line text field for the code to caption: not selectable, its default format and box
// taken from the style.
std::shared_ptr<platform::TextField> captionField(const CaptionStyle& style);

} // namespace vz::art
