#pragma once

#include "Database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vz::server {

// The leaderboard's standings, kept as each match between two players ends: Elo ratings from
// 1000 over the finished matches in the order they finished. Best first; equal rounded ratings
// by more wins, then by name, so the order never changes by chance.
struct Standing {
    std::string name;
    double rating = 0;
    std::int64_t wins = 0, losses = 0;
};

// Makes the table; a database that has none yet rates its finished matches into it.
void createRatingsTable(Database::Lock& lock);
void rateResult(Database::Lock& lock, const std::string& winner, const std::string& loser);

// `count` standings from the one at `first` (counting from 0).
std::vector<Standing> standings(Database::Lock& lock, std::int64_t first, std::int64_t count);
// Where the player (by name, in any case) stands, counting from 0; none for a player who has not
// finished a match.
std::optional<std::int64_t> placeOf(Database::Lock& lock, const std::string& name);

} // namespace vz::server
