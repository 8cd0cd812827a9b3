#pragma once

#include "platform/value.hpp"

#include <cstdint>
#include <string>

namespace vz {

// What the champion select's start button says for the chosen character.
struct StartCaption {
    std::string title;
    std::string subtitle;
    std::uint32_t tint;
    std::string icon;
};

// The campaign's difficulty line for a number of completed campaigns: the level shown is always
// one more than that number.
std::string difficultyCaption(std::int32_t victories);

// The campaign start button: locked, or new or resumed at the stored mission index, with the
// difficulty from the stored victories (both null when nothing is stored).
StartCaption campaignStartCaption(bool activated, const platform::Value& storedLevel,
                                  const platform::Value& storedVictories);

// The online start button: issuing a challenge or accepting one.
StartCaption onlineStartCaption(bool accepting);

} // namespace vz
