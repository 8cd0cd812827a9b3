#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// Text helpers for tile tags, friend-picker entries, server replies and the computer opponent's
// word choice.
class StringUtils {
public:
    StringUtils() = delete;

    // The text without white space (space, tab, line feed, carriage return, vertical tab, form
    // feed) at either end; an absent text gives the empty text.
    static std::string trim(std::optional<std::string_view> text);
    // True when the text holds one of a, e, i, o, u, y. Lower case only: callers lower-case first.
    static bool containsVowel(std::string_view text);
    // The text with its ASCII letters in upper or lower case; other bytes as they are.
    static std::string toUpper(std::string text);
    static std::string toLower(std::string text);
    // The pieces between the separators, empty ones kept: "a,,b" gives "a", "", "b".
    static std::vector<std::string> split(std::string_view text, char separator);
};

} // namespace vz
