/*
 * Checks, reads, extends and saves the record of a match's moves. A stored text goes through
 * readRecord, which parses it and hands it to problemWith; the first problem found is reported and
 * no record is returned. replayStart then picks the move from which a resumed match is shown. The
 * functions keep no state of their own and work only on the record they are given.
 */
#include "battle/MatchRecorder.hpp"

#include "core/DataManager.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace vz {

namespace {

constexpr int BOARD_TILES = 36;
constexpr std::array<std::string_view, 8> KNOWN_ACTIONS = {
    TurnData::ACTION_ATTACK,     TurnData::ACTION_POWER_0,     TurnData::ACTION_POWER_1,
    TurnData::ACTION_POWER_2,    TurnData::ACTION_RELOAD,      TurnData::ACTION_FORFEIT,
    TurnData::ACTION_HEAL_BURST, TurnData::ACTION_ENERGY_BURST};

bool isPower(std::string_view action) {
    return action == TurnData::ACTION_POWER_0 || action == TurnData::ACTION_POWER_1 ||
           action == TurnData::ACTION_POWER_2;
}

// Accepts one to ten digits. The sign is removed before the length test, so a lone minus counts as
// empty and fails.
bool isWholeNumber(std::string_view text, bool allowSign) {
    if (allowSign && !text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || text.size() > 10) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes a comma-separated list such as "0,7,35". An empty list fails, and so does a stray comma,
// because it leaves an empty piece.
bool positionsAreOnBoard(std::string_view data) {
    if (data.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = data.find(',', start);
        // For the last piece end is npos, and substr cuts the oversized count at the end of the
        // text.
        const std::string_view piece = data.substr(start, end - start);
        if (!isWholeNumber(piece, false)) return false;
        int position = 0;
        std::from_chars(piece.data(), piece.data() + piece.size(), position);
        if (position >= BOARD_TILES) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

} // namespace

std::string MatchRecorder::problemWith(const GameData& record, const TagCheck& knownTag) {
    const std::string& configuration = record.startingConfiguration;
    if (!configuration.empty()) {
        if (configuration.size() != BOARD_TILES) return "its starting board is not 36 tiles";
        // An empty TagCheck skips this test and leaves only the length check.
        if (knownTag && !std::all_of(configuration.begin(), configuration.end(), knownTag)) {
            return "its starting board names a tile type the game does not know";
        }
    }
    for (std::size_t index = 0; index < record.gameMoves.size(); ++index) {
        const TurnData& move = record.gameMoves[index];
        // Counted from 1 for the reader, while the index starts at 0.
        const std::string where = "move " + std::to_string(index + 1);
        if (std::find(KNOWN_ACTIONS.begin(), KNOWN_ACTIONS.end(), move.action) ==
            KNOWN_ACTIONS.end()) {
            return where + " has an unknown action '" + move.action + "'";
        }
        if (move.action == TurnData::ACTION_ATTACK && !positionsAreOnBoard(move.actionData)) {
            return where + " names tiles outside the board";
        }
        // Unlike board positions, a seed may be negative.
        if (isPower(move.action) && !isWholeNumber(move.actionData, true)) {
            return where + " has a power seed that is not a number";
        }
    }
    return {};
}

std::optional<GameData> MatchRecorder::readRecord(const std::string& text, std::string& problem,
                                                  const TagCheck& knownTag) {
    GameData record;
    if (!record.deserialize(text)) {
        problem = "it is not a match record";
        return std::nullopt;
    }
    // problemWith returns an empty text for a good record, so this also clears a message left from
    // an earlier call.
    problem = problemWith(record, knownTag);
    if (!problem.empty()) return std::nullopt;
    return record;
}

// The result is a zero-based index. For movers A, B, A, B, B it starts at 4, steps back to 3
// because that move is also B's, and stops there because move 2 is A's. If one player made all the
// moves, it reaches 0.
std::int32_t MatchRecorder::replayStart(const GameData& record, bool online, bool confirmLoss) {
    const auto& moves = record.gameMoves;
    if (!online || moves.empty()) return -1;
    if (!record.winner.empty() && !confirmLoss) return 0;
    const std::string& lastMover = moves.back().playerID;
    std::int32_t start = static_cast<std::int32_t>(moves.size()) - 1;
    while (start > 0 && moves[static_cast<std::size_t>(start) - 1].playerID == lastMover)
        --start;
    return start;
}

void MatchRecorder::append(GameData& record, const std::string& action, const std::string& data,
                           const std::string& letters, const std::string& mover) {
    TurnData move;
    move.action = action;
    move.actionData = data;
    move.newLetters = letters;
    move.playerID = mover;
    record.gameMoves.push_back(std::move(move));
}

void MatchRecorder::store(const GameData& record, DataManager& storage, const std::string& key) {
    // The whole record is written out each time, not just its latest move.
    storage.saveData(key, platform::Value(record.serialize()), false, true);
}

} // namespace vz
