#pragma once

#include <array>
#include <cstdint>

namespace vz::art {

struct ShotLook {
    const char* className;
    int frames;
    std::uint32_t glow; // the muzzle flare's colour
};

// The shot clips and their timeline lengths. Their particles carry most of the look; each clip
// adds a muzzle flare at its origin that fades over the first frames.
inline constexpr std::array<ShotLook, 15> SHOT_LOOKS = {{
    {"weaponEffectCannon", 60, 0xFFAA33},
    {"weaponEffectDarkBlast", 34, 0xFF2244},
    {"weaponEffectStreakBlast", 34, 0x3399FF},
    {"weaponEffectNotes", 112, 0x33FFCC},
    {"weaponEffectDarkNotes", 112, 0xAA33FF},
    {"weaponEffectFireBeam", 60, 0xFF7722},
    {"weaponEffectFlamethrower", 60, 0xFF9922},
    {"weaponEffectHealCloud", 60, 0x33FF66},
    {"weaponEffectImpact", 60, 0x3366FF},
    {"weaponEffectPrismBeam", 60, 0xFFFFFF},
    {"weaponEffectRailgun", 60, 0x33CCFF},
    {"weaponEffectRing", 60, 0xCC66FF},
    {"weaponEffectScratch", 60, 0xFF3366},
    {"weaponEffectShock", 60, 0x66CCFF},
    {"weaponEffectHelix", 60, 0xFF0099},
}};

inline constexpr int LASER_BLAST_FRAMES = 23;

// Registers the shot clips, `laserBlast` (a tall beam that the factory squeezes to the shot's
// strength), its twin `laserBlast_692` that R.E.Z.'s art places, and the railgun's rings.
void registerShotArt();

} // namespace vz::art
