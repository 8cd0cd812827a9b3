#pragma once

#include "core/GameData.hpp"
#include "platform/display_object.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vz {

class ButtonClass;
class GravatarImage;

// What a lobby row says of one match, from the local player's side ("me").
struct MatchCaption {
    std::string text;
    // The field's own colour when none.
    std::optional<std::uint32_t> colour;
};

// The status line of a match row in the active or the finished list.
MatchCaption battleStatus(const GameData& match, const std::string& me, bool finished);
// The time left to act in an active row: under a minute, minutes, hours or days.
MatchCaption timeLeftCaption(std::int32_t milliseconds);
// Whether the local player's challenge still waits for the opponent's answer.
bool awaitingResponse(const GameData& match, const std::string& me);

inline const std::string DEFEAT_CAPTION = "DEFEAT!";

// A row of the lobby's list: a plain button holding the match row clip (multiplayerGameEntry),
// keyed by the match id, with the players, the status, the time left, both characters' icons
// and the opponent's avatar. Laid out for a row `width` wide.
struct MatchRow {
    std::shared_ptr<ButtonClass> button;
    std::shared_ptr<GravatarImage> avatar;
    std::string status;
};
MatchRow makeMatchRow(const GameData& match, const std::string& me, bool finished, double width);

// A section header row (multiplayerGameEntryHeader) reading the text, keyed and filtered as given,
// its band stretched to the width.
std::shared_ptr<ButtonClass> makeHeaderRow(const std::string& text, const std::string& key,
                                           const std::string& filter, double width);

// Stretches a row clip's band (its part bgClip) to the width.
void stretchBand(platform::DisplayObjectContainer& clip, double width);

} // namespace vz
