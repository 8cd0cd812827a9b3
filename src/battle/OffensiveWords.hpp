#pragma once

#include <string>
#include <vector>

namespace vz {

// The words the computer opponent never plays (it compares whole words in any letter case):
// lower case, a few listed twice.
std::vector<std::string> buildOffensiveWordList();

} // namespace vz
