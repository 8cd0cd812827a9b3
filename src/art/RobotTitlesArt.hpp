#pragma once

#include <array>
#include <cstdint>

namespace vz::art {

// The champion select's title clips: one per playable character and one for "turbot". Each
// plays in, holds on its info button (added on `infoFrame`) and, once tapped, plays on to its
// last pose on `stopFrame`, its last frame.
struct TitleClipLayout {
    const char* className;
    int infoFrame;
    int stopFrame;
    int shakeFrame; // 0: none
    double shakeStrength;
    std::uint32_t colour; // the pilot's colour
    std::uint32_t trim;
    int points; // the emblem's points
};

inline constexpr std::array<TitleClipLayout, 9> TITLE_CLIPS = {{
    {"viviMecha_title", 65, 108, 27, 6, 0xFF5A96, 0xFFD040, 5},
    {"vadodoMecha_title", 14, 37, 0, 0, 0x4FB878, 0xE8D45A, 6},
    {"zavizodaMecha_title", 72, 180, 0, 0, 0x99CC33, 0x3A4A10, 8},
    {"melMecha_title", 94, 114, 0, 0, 0x66FFCC, 0x1C6A58, 7},
    {"duruvuMecha_title", 63, 96, 0, 0, 0x3A86F0, 0xFFD23A, 4},
    {"rezuvaMecha_title", 43, 85, 0, 0, 0x30C8E8, 0xFF8AD0, 3},
    {"dizadeviMecha_title", 15, 35, 0, 0, 0xB060F0, 0xFFD040, 9},
    {"turbotMecha_title", 38, 60, 0, 0, 0xFF9933, 0x33CCFF, 10},
    {"zanwuMecha_title", 34, 71, 0, 0, 0xFF9933, 0x402010, 12},
}};

// Where a title puts its info button: under the champion's name, clear of the title bar's back
// button and of its wide tap area.
inline constexpr double TITLE_INFO_X = 160, TITLE_INFO_Y = 62;

// The turbot title's own music track clip.
inline constexpr const char* TITLE_MUSIC_TRACK = "turbotMecha_title.musicTrack";

void registerTitleClipsArt();

} // namespace vz::art
