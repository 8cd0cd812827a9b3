#pragma once

#include <string>

namespace vz::server::names {

// Whether a user name can be told apart from every other by eye: valid UTF-8, no space at
// either end, and no character that shows nothing or looks like a plain space (control and
// format characters such as zero-width spaces and direction overrides, line and paragraph
// separators, spaces other than U+0020, private-use and unassigned code points).
bool distinguishable(const std::string& name);

// The form under which two names are the same account: compatibility-normalised and case-folded
// over all of Unicode, so that "José", "JOSÉ" and "Jose" with a combining accent meet. Invalid
// UTF-8 folds to itself.
std::string folded(const std::string& name);

bool sameName(const std::string& a, const std::string& b);

} // namespace vz::server::names
