#pragma once

#include "core/TurnData.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The record of one match: twenty header fields and its moves. Its one text form is what saves,
// the data server, online moves and replays exchange:
//   the header fields in order joined by ",", then ";" and the text of each move.
// Nothing is escaped, so no text field may hold ",", ";" or ":".
class GameData {
public:
    // Throws RecordFormatError when a field holds a separator or the health factor is not finite.
    std::string serialize() const;

    // Replaces every header field and the whole move list from a text form. The text comes from
    // outside (a save, a peer, the server), so reading never fails and never trusts it: numbers
    // are read with TurnData::readInteger, a health factor that is empty or not a finite number
    // reads as 1, a header short of fields 13 to 19 takes their fallbacks, and every move is kept
    // as it stands. Answers whether the record can be played: false when the header has fewer
    // than thirteen fields, when `startingConfiguration` is neither empty (local records) nor 36
    // tile tags of one printable character each, or when `startingLetters` is more than 36
    // letters or holds anything but A to Z. The fields then hold what could be read.
    [[nodiscard]] bool deserialize(std::string_view text);

    // The local player's side is the starting side when the session's user name equals
    // `startingPlayer`, else the second side. For online records only.
    const std::string& playerUsername(std::string_view sessionUsername) const;
    const std::string& enemyUsername(std::string_view sessionUsername) const;
    const std::string& playerMechaID(std::string_view sessionUsername) const;
    const std::string& enemyMechaID(std::string_view sessionUsername) const;
    const std::string& playerEmail(std::string_view sessionUsername) const;
    const std::string& enemyEmail(std::string_view sessionUsername) const;

    bool operator==(const GameData&) const = default;

    // Storage key of the running skirmish, or of the running campaign match with the character id
    // appended.
    static inline const std::string SKIRMISH_KEY = "LOCAL_CURRENT_DATA_SKIRMISH";
    static inline const std::string CAMPAIGN_KEY = "LOCAL_CURRENT_DATA_";
    static std::string storageKey(bool skirmish, const std::string& characterID);

    // Online: the challenger's user name; skirmish: the player's character id; campaign: empty.
    std::string startingPlayer;
    // Online: the challenged user name; skirmish: the opponent's character id.
    std::string secondPlayer;
    // Online: 36 tile tags, one per board position; local records leave it empty.
    std::string startingConfiguration;
    // The playable tiles' letters at the start, in position order.
    std::string startingLetters;
    // Set by the server in a challenge; accepting sends it back unchanged.
    std::string seasoning;
    std::int32_t gameID = 0;
    std::string startingMecha;
    std::string secondMecha;
    // "0" while a challenge awaits acceptance.
    std::string hasStarted;
    std::string currentTurn;
    std::string winner;
    std::string startingEmail;
    std::string secondEmail;
    // Carried through for the server; the game does not interpret it.
    std::string defeatAcknowledged;
    // Online: milliseconds left to act.
    std::int32_t actionTimeout = -1;
    double healthFactor = 1;
    std::string stageID = "univercity";
    // Percent bonuses of the player's equipped loot, fixed when a local match starts.
    std::int32_t playerUpgradeDamage = 0;
    std::int32_t playerUpgradeHealth = 0;
    std::int32_t playerUpgradeEnergy = 0;

    // Both sides' moves in play order; writers append.
    std::vector<TurnData> gameMoves;
};

} // namespace vz
