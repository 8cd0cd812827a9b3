/*
 * Converts between UTF-32 strings and UTF-8, one code point at a time.
 */
#pragma once

#include "platform/utf8.hpp"

#include <string>
#include <string_view>

namespace vz::platform {

// Appends a code point as UTF-8; surrogates, NUL and values beyond U+10FFFF become U+FFFD.
inline void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0) cp = replacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte carries the top bits and each following byte six more: U+00E9 becomes C3
        // A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Replaces the same code points as appendUtf8, so a NUL comes out as the three bytes of U+FFFD and
// the result has no embedded zero byte.
inline std::string toUtf8(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars)
        appendUtf8(out, c);
    return out;
}

inline std::u32string fromUtf8(std::string_view text) {
    std::u32string out;
    // Decoding a code point moves pos past its bytes, which ends the loop.
    for (size_t pos = 0; pos < text.size();)
        out.push_back(nextCodePoint(text, pos));
    return out;
}

} // namespace vz::platform
