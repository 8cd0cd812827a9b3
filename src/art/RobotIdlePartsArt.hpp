#pragma once

#include <string>

// The part clips of the robots' art that run by themselves: waves, an idle finger, a casserole,
// drifting dust, EMpath's shield bubble and its talons.
namespace vz::art {

// Looping waves, one drawing a frame: a rag on the Zavizoda robots' ankles and two tentacles on
// their backs.
inline const std::string ANKLE_WAVE = "anklerag_wave_test_404";
inline const std::string TENTACLE_WAVE_NONE = "back_tentacle_offset_NONE_406";
inline const std::string TENTACLE_WAVE_SIX = "back_tentacle_offset_SIX_407";
inline constexpr int ANKLE_WAVE_FRAMES = 14;
inline constexpr int TENTACLE_WAVE_NONE_FRAMES = 20;
inline constexpr int TENTACLE_WAVE_SIX_FRAMES = 24;

// A finger on Vivi's gun hand: it twitches on frames 1 to 3 and riffles on 4 to the last frame.
inline const std::string FAR_FINGER = "far_finger_riffle2_318";
inline constexpr int FAR_FINGER_IDLE_END = 3;
inline constexpr int FAR_FINGER_FRAMES = 24;

// R.E.Z.'s casserole on the skiff: its lid rattles and it steams, frames 31 to 210 at random.
inline const std::string CASSEROLE = "mel_casserole_1193";
inline constexpr int CASSEROLE_FRAMES = 210;

// A dust cloud at Vadodo's feet that rises and fades once, from a random phase, and holds on 180;
// it holds one of the 45 looks of its puff (frames 2 to 46).
inline const std::string DUST_OBJECT = "dustParticleObject_1075";
inline const std::string DUST_PUFF = "dustParticleAnimation_1074";
inline constexpr int DUST_OBJECT_FRAMES = 180;
inline constexpr int DUST_PUFF_FRAMES = 46;

// EMpath's shield bubble: three shells (`slide1` to `slide3`) that rest on frame 2. Playing on
// from there wobbles it back to rest (frame 8); "shedAll" bursts it, flickers its shells from 122
// and holds empty on 232.
inline const std::string SHIELD_BUBBLE = "bubble_471";
inline constexpr int BUBBLE_FLICKER_FRAME = 122;
inline constexpr int BUBBLE_FRAMES = 234;

// EMpath's talon: a claw that flexes, with two armour plates that the shedding walks into.
inline const std::string EMPATH_TALON = "talon_length_465";
inline constexpr int EMPATH_TALON_FRAMES = 40;

void registerRobotIdlePartsArt();

} // namespace vz::art
