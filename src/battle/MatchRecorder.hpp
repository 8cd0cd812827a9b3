#pragma once

#include "core/GameData.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vz {

class DataManager;

// The battle's side of the match record: the moves as they are made, the check a record from
// outside passes before it touches the board, and where a resumed record's replay begins. Plain
// logic: the screen applies what it reads.
class MatchRecorder {
public:
    // Whether a starting-configuration tag names a tile type; none accepts every tag.
    using TagCheck = std::function<bool(char)>;

    // What is wrong with a record from storage, a peer or the server, in plain words, or empty
    // when every move may be applied: word positions outside 0..35 or not numbers, a power seed
    // that is not a number, an action this game does not make, a starting configuration that is
    // not 36 known tags.
    static std::string problemWith(const GameData& record, const TagCheck& knownTag = {});

    // Reads and checks a stored text; a record that cannot be played gives none, with the reason.
    static std::optional<GameData> readRecord(const std::string& text, std::string& problem,
                                              const TagCheck& knownTag = {});

    // The first move the replay shows: the start of the last mover's final run of
    // moves, the first move when the record has a winner (unless a loss is being confirmed), or
    // -1 for no replay (local matches, or no moves).
    static std::int32_t replayStart(const GameData& record, bool online, bool confirmLoss);

    // Appends one move.
    static void append(GameData& record, const std::string& action, const std::string& data,
                       const std::string& letters, const std::string& mover);
    // Writes the record's text under the key, device-local false, uploaded at once.
    static void store(const GameData& record, DataManager& storage, const std::string& key);
};

} // namespace vz
