// leaderboard.php: the global and the personal ranking of the online players (u).
//
// "OK;", the global table, "~", the personal table. A table is rows joined by ";", a row the
// fields rating, user name, wins, losses and rank joined by ":". Ratings are Elo ratings over the
// finished matches in the order they finished, from 1000, kept as each match ends. The global
// table holds the best players; the personal one the player and those ranked next to them, and
// nothing for a player who has not finished a match. No credential is asked: the rankings are
// public.

#include "Games.hpp"
#include "Ratings.hpp"
#include "Router.hpp"

#include <cmath>

namespace vz::server {

namespace {

constexpr std::int64_t GLOBAL_ROWS = 50;
constexpr std::int64_t PERSONAL_REACH = 5;

std::string rows(const std::vector<Standing>& table, std::int64_t first) {
    std::string out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Standing& s = table[i];
        if (i > 0) out += ';';
        for (const std::string& field : {std::to_string(std::lround(s.rating)), s.name,
                                         std::to_string(s.wins), std::to_string(s.losses)}) {
            out += field;
            out += ':';
        }
        out += std::to_string(first + static_cast<std::int64_t>(i) + 1);
    }
    return out;
}

} // namespace

void addLeaderboardScript(Router& router, Services& services) {
    // The matches' table comes first: the ratings are made from it.
    Games{services.db};
    router.add("leaderboard.php", [&services](const ScriptRequest& request) -> std::string {
        Database::Lock lock(services.db);
        std::string personal;
        const std::string player = request.get("u");
        if (const auto place = player.empty() ? std::nullopt : placeOf(lock, player)) {
            const std::int64_t first = std::max<std::int64_t>(*place - PERSONAL_REACH, 0);
            personal = rows(standings(lock, first, *place + PERSONAL_REACH + 1 - first), first);
        }
        return "OK;" + rows(standings(lock, 0, GLOBAL_ROWS), 0) + "~" + personal;
    });
}

} // namespace vz::server
