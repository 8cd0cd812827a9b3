#pragma once

#include <array>
#include <cstdint>

// The art of the screen effects: the full-screen colour flashes and the notice banners shown
// over the battle.
namespace vz::art {

struct FlashColour {
    const char* className;
    std::uint32_t rgb;
};

// One flash design drawn in seven colours; "flashWhite" is the design, the others its variants.
inline constexpr std::array<FlashColour, 7> FLASH_COLOURS = {{
    {"flashBlack", 0x000000},
    {"flashGreen", 0x33FF33},
    {"flashPurple", 0x9933FF},
    {"flashRed", 0xFF1A1A},
    {"flashTeal", 0x00E0D0},
    {"flashWhite", 0xFFFFFF},
    {"flashYellow", 0xFFE633},
}};

// The banners' band in the banner's own coordinates: its centre's height and its height.
inline constexpr double NOTICE_BAND_CENTRE_Y = 48, NOTICE_BAND_HEIGHT = 88;

// Registers the flashes (a fading fill far larger than any visible area), the main menu's
// "fadeIn" (the same fill in black) and the banners
// "abilityNotifier", "abilityNotifierFast" and "damageNotifier" (a laser band with the holders
// `titleText` and `descriptionText`, each holding the text field `coreText`).
void registerEffectClipsArt();

} // namespace vz::art
