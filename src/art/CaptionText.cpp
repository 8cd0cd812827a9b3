/*
 * Turns a caption style into a ready text field: font, size, colour and alignment become its
 * default format, then the box is set and, if asked for, a glow filter is added.
 */
#include "art/CaptionText.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t HALO_COLOR = 0x000000;

} // namespace

std::shared_ptr<pf::TextField> captionField(const CaptionStyle& style) {
    auto field = std::make_shared<pf::TextField>();
    pf::TextFormat format;
    format.font = style.font;
    format.size = style.size;
    format.color = style.color;
    format.align = style.align;
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    field->setPosition(style.x, style.y);
    field->setWidth(style.width);
    field->setHeight(style.height);
    if (style.halo) {
        pf::GlowFilter halo;
        halo.color = HALO_COLOR;
        halo.alpha = 0.85;
        // One value for both axes spreads the halo evenly around the letters.
        halo.blurX = halo.blurY = 5;
        halo.strength = 3;
        field->setFilters({halo});
    }
    return field;
}

} // namespace vz::art
