/*
 * Chooses the words, tint and icon of the champion select's start button from plain values, with
 * no state of its own.
 */
#include "frontend/ChampionCaptions.hpp"

#include "content/XMLHandler.hpp"
#include "ui/SquareButton.hpp"

#include <array>

namespace vz {

namespace {

constexpr std::array<const char*, 9> DIFFICULTIES = {
    "LEVEL 1: EASY",         "LEVEL 2: MODERATE",    "LEVEL 3: CHALLENGING",
    "LEVEL 4: AGGRAVATING",  "LEVEL 5: VEXING",      "LEVEL 6: INFURIATING",
    "LEVEL 7: EXASPERATING", "LEVEL 8: INTOLERABLE", "LEVEL 9: ENTIRELY UNFAIR"};

} // namespace

std::string difficultyCaption(std::int32_t victories) {
    // A negative count can only come from damaged storage: it reads as none.
    if (victories < 0) victories = 0;
    // The count is the index: 0 gives "LEVEL 1: EASY" and 8 the last entry, "LEVEL 9: ENTIRELY
    // UNFAIR".
    if (victories < static_cast<std::int32_t>(DIFFICULTIES.size())) return DIFFICULTIES[victories];
    // Widened before the 1 is added, so the largest 32-bit count cannot overflow. 9 victories read
    // "LEVEL 10: IT'S OVER 9!!!".
    return "LEVEL " + std::to_string(static_cast<std::int64_t>(victories) + 1) + ": IT'S OVER 9!!!";
}

StartCaption campaignStartCaption(bool activated, const platform::Value& storedLevel,
                                  const platform::Value& storedVictories) {
    if (!activated) return {"LOCKED", "TAP FOR UNLOCK CONDITIONS", caption::RED, "lock"};
    // A stored -1 means no campaign in progress, just like null, while a stored 0 still resumes.
    const bool resume = !storedLevel.isNull() && storedLevel.asNumber(-1) != -1;
    const auto victories = clampToInteger<std::int32_t>(storedVictories.asNumber(0));
    return {resume ? "RESUME GAME" : "NEW GAME", difficultyCaption(victories), caption::GREEN,
            "star"};
}

StartCaption onlineStartCaption(bool accepting) {
    if (accepting) return {"BEGIN", "BATTLE", caption::GREEN, "star"};
    return {"ISSUE", "CHALLENGE", caption::GREEN, "check"};
}

} // namespace vz
