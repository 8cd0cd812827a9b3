#pragma once

#include "art/PartBuilders.hpp"

#include <cstdint>
#include <string>

// The part clips that ride on the pilots' robots and that their scripts drive.
namespace vz::art {

// Vivi's fist: "flutter", "point_start", "point_end", "hand_open", "hand_close", "pop_open",
// each a stretch over its four fingers (`finger1` to `finger4`) that ends held.
inline const std::string VIVI_FIST = "viviFist";
// One finger of the fist: it holds out on frame 20 when paused and back in on 37.
inline const std::string VIVI_FINGER = "viviFinger";
inline constexpr int VIVI_FINGER_FRAMES = 50;
inline constexpr int VIVI_FINGER_OUT = 20;
inline constexpr int VIVI_FINGER_IN = 37;
// The colours of Vivi's fingers, and one finger bone: a rounded bar `width` by `length` filled
// with `fill`, with a band `bandHeight` high at `bandY`. Her fist and her gun grip share them.
inline const Palette VIVI_FINGER_PALETTE{0xFF5A96, 0x8A2050, 0xFFD040,
                                         0x1A1014, 0xFFE6F0, 0xFFF080};
PartDesign viviFingerBone(std::string name, std::uint32_t Palette::*fill, double width,
                          double length, double bandY, double bandHeight);
// Vivi's forearm booster: rests closed on frame 1 (and holds on 5); "openBooster" opens it into
// the "openLoop", which loops back on 96; "closeBooster" closes it and holds on 110.
inline const std::string VIVI_BOOSTER = "viviForearmBooster";
inline constexpr int VIVI_BOOSTER_CLOSED_HOLD = 5;
inline constexpr int VIVI_BOOSTER_OPEN_LOOP = 96;
inline constexpr int VIVI_BOOSTER_FRAMES = 110;
// EMpath's lens: "hero", "die" and one held look per power.
inline const std::string EMPATH_LENS = "empathLens";
// EMpath's wing: "bugHero" (armoured) loops back on 58, "mechaHero" (bare) on 192, "die" holds on
// 211; holds plates.
inline const std::string EMPATH_WING = "empathWing";
inline constexpr int EMPATH_WING_BUG_LOOP = 58;
inline constexpr int EMPATH_WING_MECHA_LOOP = 192;
inline constexpr int EMPATH_WING_FRAMES = 211;
// An armour plate: rests whole; each play sheds one piece and holds; "shedAll" drops the rest.
inline const std::string EMPATH_PLATE = "empathArmourPlate";

// The jets: a flame whose drawing loops frames 2 to 61; Duruvu's on its jet pack, Vivi's on its
// boots.
inline const std::string DURUVU_JET = "duruvuJet";
inline const std::string BOOT_JET = "bootJet";
inline constexpr int JET_FRAMES = 61;

} // namespace vz::art

namespace vz::art {

// Ambient clips in the robots' art. The crowd (`crowd1` to `crowd3`) shifts on its frame 11; the
// light loops frames 2 to 180 from a random phase; the dust line raises dust along its drawing.
inline const std::string DIZADEVI_CROWD = "dizadeviCrowd";
inline const std::string CYCLE_LIGHT = "cycleLightRound";
inline const std::string DUST_LINE = "dustLine";
inline constexpr int CROWD_SHIFT_FRAME = 11;
inline constexpr int CYCLE_LIGHT_FRAMES = 180;
inline constexpr int DUST_LINE_FRAMES = 120;

} // namespace vz::art
