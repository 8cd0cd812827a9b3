#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz::art {

// One stretch of the modifier overlay `tileModifiers_9`: its frames, the labels that head it (its
// own look's name and the core data's modifier ids drawn in that look) and how it ends.
struct ModifierStretch {
    std::vector<std::string> labels;
    int first;
    int last;
    bool loops; // plays again from its first label on its last frame; otherwise holds there
    std::uint32_t color;
};

// The overlay's stretches in timeline order. Frame 1 (held, hidden) stands for no modifier.
const std::vector<ModifierStretch>& modifierStretches();

// Frames the overlay's scripts name: the exploding stretch jumps on ENTER_EXPLOSION to one of
// the frames after it, lays its explosions on EXPLODE and holds on EXPLODED.
inline constexpr int OVERLAY_ENTER_EXPLOSION = 498;
inline constexpr int OVERLAY_EXPLODE = 507;
inline constexpr int OVERLAY_EXPLODED = 508;

// A self-running loop that starts at a random frame: on frame 1 it plays from
// floor(r * spread) + 2, and its last frame plays again from "loopPoint".
struct RandomLoop {
    const char* className;
    int spread;
    int lastFrame;
};
inline constexpr RandomLoop PARTICLE_LOOPS[] = {
    {"healParticleAnimation_1066", 25, 31},
    {"prosodyParticleAnimation_1083", 15, 20},
    {"prosodyLossAnimation_1081", 9, 13},
};

// Registers the overlay, the looks that animate themselves inside it (`modifierVirus_11`,
// `tileModifierBrokenBacklight_12`, `tileModifierBrokenTop_13`, `tileModifierPowerSurge`) and
// the particles' inner loops.
void registerTileModifierArt();
// The particles' inner loops alone.
void registerParticleLoopArt();

} // namespace vz::art
