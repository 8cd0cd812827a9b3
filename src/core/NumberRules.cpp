/*
 * Turns data text into doubles and wraps doubles to 32-bit integers. Failure travels as a value,
 * not an exception: unreadable text gives not-a-number, which the integer conversions then turn
 * into 0.
 */
#include "core/NumberRules.hpp"

#include "core/StringUtils.hpp"

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace vz {

double parseNumber(std::string_view text) {
    const std::string trimmed = StringUtils::trim(text);
    // The view now points into the local copy, which lives until the function returns.
    text = trimmed;
    if (text.empty()) return 0;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    bool negative = false;
    std::string_view body = text;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // A bare "0x" is too short for this branch; the decimal reader then stops at the "x" and the
    // result is not a number.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double value = 0;
        for (char c : body.substr(2)) {
            int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                    : -1;
            if (digit < 0) return nan;
            // Summing in a double keeps long digit runs from overflowing, though beyond 2^53 the
            // low digits are rounded.
            value = value * 16 + digit;
        }
        return negative ? -value : value;
    }
    // One sign has already been taken, and from_chars would accept a further minus, so "--5" has
    // to be refused here.
    if (body.empty() || body.front() == '+' || body.front() == '-') return nan;
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || end != body.data() + body.size()) {
        return nan;
    }
    return negative ? -value : value;
}

std::uint32_t toUint32(double value) {
    if (!std::isfinite(value)) return 0;
    double whole = std::trunc(value);
    double wrapped = std::fmod(whole, 4294967296.0);
    // fmod keeps the sign of its input, so negatives are lifted into range before the cast: -1
    // becomes 4294967295, which toInt32 turns back into -1.
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::uint32_t>(wrapped);
}

std::int32_t toInt32(double value) {
    return static_cast<std::int32_t>(toUint32(value));
}

} // namespace vz
