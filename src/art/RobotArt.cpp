#include "art/RobotArt.hpp"

#include "art/RobotBasicArt.hpp"
#include "art/RobotDesign.hpp"
#include "art/RobotZPartsArt.hpp"
#include "art/RobotZanwuArt.hpp"
#include "art/RobotZavizodaArt.hpp"
#include "art/RobotZezazurArt.hpp"

#include <algorithm>
#include <cstdint>

namespace vz::art {

namespace {

struct PilotColour {
    const char* className;
    std::uint32_t colour;
};

// The robots drawn as the plain robot, each in its pilot's colour.
constexpr PilotColour STAND_INS[] = {
    {"vadodoMecha", 0x44CC77},     {"gideondebugMecha", 0x88DDAA}, {"devilMecha", 0xCC2222},
    {"rudodarodaMecha", 0xAA88FF}, {"viviMecha", 0xFF4488},        {"duruvuMecha", 0x3388FF},
    {"sabinemkiiMecha", 0x5599FF}, {"dizadeviMecha", 0xCC66FF},    {"theobardepMecha", 0xDD88FF},
    {"theodoubleMecha", 0xBB44DD}, {"empathMecha", 0xFF6666},      {"rezuvaMecha", 0x33DDFF},
};

std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double x = double((a >> shift) & 0xFF), y = double((b >> shift) & 0xFF);
        return std::uint32_t(std::clamp(x + (y - x) * t, 0.0, 255.0)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Plating in the pilot's colour over steel, lamps in the colour itself.
Palette pilotPalette(std::uint32_t colour) {
    constexpr std::uint32_t STEEL = 0x8C96A0;
    return {mix(STEEL, colour, 0.6),     mix(0x3A424A, colour, 0.35),
            mix(colour, 0xFFFFFF, 0.35), 0x161A1F,
            mix(0xFFFFFF, colour, 0.25), colour};
}

} // namespace

void registerRobotArt() {
    registerBasicMechaArt();
    registerZRobotPartsArt();
    registerZezazurArt();
    registerZanwuArt();
    registerZavizodaArt();
    for (const auto& pilot : STAND_INS)
        defineRobotVariant(pilot.className, "basicMecha", pilotPalette(pilot.colour));
}

} // namespace vz::art
