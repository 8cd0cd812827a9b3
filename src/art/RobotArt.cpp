#include "art/RobotArt.hpp"

#include "art/RobotBasicArt.hpp"
#include "art/RobotDesign.hpp"
#include "art/RobotPilotArt.hpp"
#include "art/RobotTitlesArt.hpp"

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
    {"auxexisMecha", 0xFFDD55},  {"melMecha", 0x66FFCC},          {"zanwuMecha", 0xFF9933},
    {"zavizodaMecha", 0x99CC33}, {"darkzavizodaMecha", 0x667722},
};

std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double x = double((a >> shift) & 0xFF), y = double((b >> shift) & 0xFF);
        return std::uint32_t(std::clamp(x + (y - x) * t, 0.0, 255.0)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Plating in the pilot's colour over steel, lamps in the colour itself.
Palette standInPalette(std::uint32_t colour) {
    constexpr std::uint32_t STEEL = 0x8C96A0;
    return {mix(STEEL, colour, 0.6),     mix(0x3A424A, colour, 0.35),
            mix(colour, 0xFFFFFF, 0.35), 0x161A1F,
            mix(0xFFFFFF, colour, 0.25), colour};
}

} // namespace

void registerRobotArt() {
    registerBasicMechaArt();
    registerRobotPartClipsArt();
    registerVadodoArt();
    registerViviArt();
    registerDuruvuArt();
    registerDizadeviArt();
    registerEmpathArt();
    registerRezuvaArt();
    registerTitleClipsArt();
    for (const auto& pilot : STAND_INS)
        defineRobotVariant(pilot.className, "basicMecha", standInPalette(pilot.colour));
}

} // namespace vz::art
