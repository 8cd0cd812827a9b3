#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace vz {

// Numeric value of a data text: trimmed; decimal or "0x" hexadecimal; empty gives 0, anything else
// not a number.
double parseNumber(std::string_view text);
// The whole part toward zero, wrapped to 32 bits; not-a-number and infinities give 0.
std::int32_t toInt32(double value);
std::uint32_t toUint32(double value);
// The whole part toward zero of a stored, server or computed number as an integer of type T:
// beyond T's range the nearest end, not-a-number 0. Every such number that may be out of range
// converts through here, never with a bare cast.
template <class T> T clampToInteger(double value) {
    static_assert(std::is_integral_v<T>);
    if (std::isnan(value)) return 0;
    // The bounds as doubles: exact for 32 bits; for 64 the upper one rounds up to 2^63, which
    // the comparison below still keeps out of the cast.
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= lowest) return std::numeric_limits<T>::min();
    if (value >= highest) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

} // namespace vz
