#pragma once

#include <string>
#include <vector>

namespace vz {

// The words the computer opponent never plays: lower case, whole words, a few listed twice.
std::vector<std::string> buildOffensiveWordList();
// Whether the word, in any letter case, equals an entry of the list.
bool isOffensiveWord(const std::vector<std::string>& list, const std::string& word);

} // namespace vz
