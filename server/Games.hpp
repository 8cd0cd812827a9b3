#pragma once

#include "Database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vz::server {

// The online matches. Each is kept as the client's record text (the twenty header fields joined
// by ",", then ";" and each move), beside the columns that the scripts search by: its two
// players, whose turn it is, whether it has started, its winner, and when its turn runs out. The
// columns are always read from the record's own header, so the two never disagree. A match
// between two players is rated as it finishes (see Ratings.hpp).
//
// The header fields the server reads: 0 starting player, 1 second player (empty while a random
// challenge has no opponent), 5 match id, 8 has started ("0" while a challenge awaits its
// answer), 9 whose turn, 10 winner (empty while the match runs), 14 milliseconds left to act.
class Games {
public:
    static constexpr int STARTING_PLAYER = 0, SECOND_PLAYER = 1, GAME_ID = 5, HAS_STARTED = 8,
                         CURRENT_TURN = 9, WINNER = 10, ACTION_TIMEOUT = 14;
    static constexpr int HEADER_FIELDS = 20;

    // Makes the table when the database has none.
    explicit Games(Database& db);

    // Adds a match and answers its id, which replaces the record's own. `deadline` is when its
    // turn runs out, in milliseconds since the epoch (0: never).
    std::int64_t add(const std::string& record, std::int64_t deadline = 0);
    // Replaces the record of a match; answers false when there is none of that id.
    bool replace(std::int64_t id, const std::string& record, std::int64_t deadline = 0);

    // The whole record of a match that the player (by name, in any case) plays in, its time left
    // brought up to `now`; none for another player's match or an unknown id.
    std::optional<std::string> recordFor(std::int64_t id, const std::string& player,
                                         std::int64_t now);
    // The headers of the player's matches without a winner, the player's turn first, the newest
    // first within each, and of those with a winner, the latest finished first (at most `limit`).
    std::vector<std::string> activeHeaders(const std::string& player, std::int64_t now);
    std::vector<std::string> finishedHeaders(const std::string& player, std::size_t limit);
    // How many of the player's matches without a winner wait for the player to move or to answer.
    std::int64_t awaitingCount(const std::string& player);

    // The header of a record, cut into its fields (at least HEADER_FIELDS of them), and back.
    static std::vector<std::string> headerFields(const std::string& record);
    static std::string joinFields(const std::vector<std::string>& fields);
    // The record with its header's time left set from a deadline; unchanged without one.
    static std::string withTimeLeft(const std::string& record, std::int64_t deadline,
                                    std::int64_t now);

    static std::int64_t nowMs();

private:
    Database& db_;
};

} // namespace vz::server
