#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vz::platform {

// The characters a user may type into an input field, in the platform's restrict syntax: single
// characters and ranges ("A-Za-z0-9"); "^" switches between accepting and excluding what follows
// ("^0-9": anything but digits; "A-Z^Q": capitals but Q); "\\" takes the next character as it is
// ("\\-", "\\^", "\\\\"). A pattern that begins with "^" starts from every character accepted,
// otherwise from none. Later entries win over earlier ones.
class TextRestrict {
public:
    explicit TextRestrict(std::string_view pattern);

    bool accepts(char32_t c) const;
    // The character as it is typed in: itself, the other case of a letter when only that is
    // accepted, or none.
    std::optional<char32_t> admit(char32_t c) const;

private:
    struct Entry {
        char32_t first, last;
        bool accept;
    };
    bool acceptAll_ = false;
    std::vector<Entry> entries_;
};

} // namespace vz::platform
