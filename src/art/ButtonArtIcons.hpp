#pragma once

#include "platform/graphics.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::art {

// The colours a pictogram is drawn in: its body, the outline and the marks drawn over the body,
// and two touches of colour (gold for coins and cups, glow for the emblem's visor).
struct IconInk {
    std::uint32_t fill;
    std::uint32_t line;
    std::uint32_t gold;
    std::uint32_t glow;
    double alpha = 1;
};

// The ink of the pictograms on the buttons, and of their drop shadows.
IconInk iconInk();
IconInk shadowInk();

using IconDrawing = void (*)(platform::Graphics&, const IconInk&);

// The frame labels of the buttons' icons, of the store products' rarities and of their item types,
// in frame order.
std::vector<std::string> iconLabels();
std::vector<std::string> rarityLabels();
std::vector<std::string> itemTypeLabels();

// The pictogram of a button's icon label, drawn about (0, 0) within 24 units each way; none for
// a label without a pictogram.
IconDrawing iconDrawing(std::string_view label);

// The item icons and rarity frames of store products, by their frame labels; none for an unknown
// label. Drawn about (0, 0) within 26 units each way.
IconDrawing itemTypeDrawing(std::string_view type);
void drawRarityBase(platform::Graphics& g, std::uint32_t rarityColour);
void drawRarityTop(platform::Graphics& g, std::uint32_t rarityColour);
// The colour of a rarity; 0 for an unknown one.
std::uint32_t rarityColour(std::string_view rarity);

// The drawn controls of the cutscene player, about (0, 0) within 24 units each way.
void drawCloseGlyph(platform::Graphics& g, const IconInk& ink);
void drawRotateGlyph(platform::Graphics& g, const IconInk& ink);

} // namespace vz::art
