/*
 * Parses a pattern into an ordered list of ranges, each accepting or excluding, and checks
 * characters against it.
 */
#include "platform/text_restrict.hpp"

#include "platform/utf8.hpp"

#include <string>

namespace vz::platform {

TextRestrict::TextRestrict(std::string_view pattern) {
    std::u32string chars;
    std::vector<bool> escaped;
    for (size_t pos = 0; pos < pattern.size();) {
        char32_t c = nextCodePoint(pattern, pos);
        // A backslash at the very end has nothing to escape and stands for itself.
        bool isEscape = c == U'\\' && pos < pattern.size();
        if (isEscape) c = nextCodePoint(pattern, pos);
        chars.push_back(c);
        escaped.push_back(isEscape);
    }
    // The loop below meets this same "^" and flips accept, so the entries after it exclude.
    acceptAll_ = !chars.empty() && chars[0] == U'^' && !escaped[0];
    bool accept = true;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'^' && !escaped[i]) {
            accept = !accept;
            continue;
        }
        char32_t first = chars[i], last = first;
        // A hyphen with nothing after it is an ordinary character: "A-" gives two entries.
        if (i + 2 < chars.size() && chars[i + 1] == U'-' && !escaped[i + 1]) {
            last = chars[i + 2];
            i += 2;
        }
        if (first > last) std::swap(first, last);
        entries_.push_back({first, last, accept});
    }
}

bool TextRestrict::accepts(char32_t c) const {
    bool ok = acceptAll_;
    for (const auto& e : entries_) {
        if (c >= e.first && c <= e.last) ok = e.accept;
    }
    return ok;
}

std::optional<char32_t> TextRestrict::admit(char32_t c) const {
    if (accepts(c)) return c;
    // Only ASCII letters swap case, 32 apart.
    char32_t other = c >= U'a' && c <= U'z' ? c - 32 : c >= U'A' && c <= U'Z' ? c + 32 : c;
    if (other != c && accepts(other)) return other;
    return std::nullopt;
}

} // namespace vz::platform
