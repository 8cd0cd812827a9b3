#pragma once

namespace vz::art {

// Where the battle widgets' parts stand, for the code that sizes them.
namespace widgets {
// The health bar: its bars, their full widths and the frames of its own timeline.
inline constexpr double HEALTH_X = 6, HEALTH_Y = 26, HEALTH_WIDTH = 440, HEALTH_HEIGHT = 22;
inline constexpr double ENERGY_X = 6, ENERGY_Y = 62, ENERGY_WIDTH = 265, ENERGY_HEIGHT = 12;
inline constexpr int HEALTH_BAR_SET_UP = 2, HEALTH_BAR_LAST = 40;
// The power button: the bar's width and height in the art.
inline constexpr double POWER_BAR_X = 6, POWER_BAR_Y = 32, POWER_BAR_WIDTH = 200;
inline constexpr double POWER_BAR_HEIGHT = 18;
} // namespace widgets

// The battle's widgets: the health bar (healthBarClass) with its fills, trail, gain highlight,
// healing-cap marker and background states; the turn clock (countdownTimer); the power button
// (powerButtonClass) with its active indicator (powerButtonActive).
void registerBattleWidgetsArt();

} // namespace vz::art
