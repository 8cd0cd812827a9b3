/*
 * Works on text held in memory and keeps nothing between calls, so every result depends on the
 * arguments alone.
 */
#include "core/StringUtils.hpp"

#include <cctype>

namespace vz {

std::string StringUtils::trim(std::optional<std::string_view> text) {
    if (!text) return {};
    constexpr std::string_view whiteSpace = " \t\n\r\v\f";
    const auto first = text->find_first_not_of(whiteSpace);
    // Text made only of white space ends here; without this return, substr would be given npos as
    // its start and throw.
    if (first == std::string_view::npos) return {};
    const auto last = text->find_last_not_of(whiteSpace);
    return std::string(text->substr(first, last - first + 1));
}

std::string StringUtils::toUpper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string StringUtils::toLower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> StringUtils::split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // At the last piece, at is npos and the oversized count is cut to the end of the text.
        // "a," gives "a" and "", and an empty text gives one empty piece.
        parts.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

bool StringUtils::containsVowel(std::string_view text) {
    return text.find_first_of("aeiouy") != std::string_view::npos;
}

} // namespace vz
