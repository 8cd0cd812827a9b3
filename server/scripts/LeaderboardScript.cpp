// leaderboard.php: the global and the personal ranking of the online players (u).
//
// "OK;", the global table, "~", the personal table. A table is rows joined by ";", a row the
// fields rating, user name, wins, losses and rank joined by ":". Ratings are Elo ratings over the
// finished matches in the order they finished, from 1000, so nothing but the matches is kept.
// The global table holds the best players; the personal one the player and those ranked next to
// them, and nothing for a player who has not finished a match. No credential is asked: the
// rankings are public.

#include "Games.hpp"
#include "Router.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace vz::server {

namespace {

constexpr double START_RATING = 1000, K_FACTOR = 32;
constexpr std::size_t GLOBAL_ROWS = 50;
constexpr std::size_t PERSONAL_REACH = 5;

struct Standing {
    std::string name;
    double rating = START_RATING;
    int wins = 0, losses = 0;
};

std::string folded(const std::string& name) {
    std::string out = name;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c < 0x80 ? std::tolower(c) : c; });
    return out;
}

// Best first; equal ratings by more wins, then by name, so the order never changes by chance.
std::vector<Standing> standings(const std::vector<Games::Result>& results) {
    std::map<std::string, Standing> byName;
    const auto at = [&byName](const std::string& name) -> Standing& {
        auto& standing = byName[folded(name)];
        if (standing.name.empty()) standing.name = name;
        return standing;
    };
    for (const auto& result : results) {
        Standing& winner = at(result.winner);
        Standing& loser = at(result.loser);
        const double expected = 1 / (1 + std::pow(10.0, (loser.rating - winner.rating) / 400));
        const double change = K_FACTOR * (1 - expected);
        winner.rating += change;
        loser.rating -= change;
        ++winner.wins;
        ++loser.losses;
    }
    std::vector<Standing> out;
    for (auto& [key, standing] : byName)
        out.push_back(std::move(standing));
    std::sort(out.begin(), out.end(), [](const Standing& a, const Standing& b) {
        const long ra = std::lround(a.rating), rb = std::lround(b.rating);
        if (ra != rb) return ra > rb;
        if (a.wins != b.wins) return a.wins > b.wins;
        return folded(a.name) < folded(b.name);
    });
    return out;
}

std::string rows(const std::vector<Standing>& table, std::size_t first, std::size_t last) {
    std::string out;
    for (std::size_t i = first; i < last; ++i) {
        const Standing& s = table[i];
        if (i > first) out += ';';
        for (const std::string& field : {std::to_string(std::lround(s.rating)), s.name,
                                         std::to_string(s.wins), std::to_string(s.losses)}) {
            out += field;
            out += ':';
        }
        out += std::to_string(i + 1);
    }
    return out;
}

} // namespace

void addLeaderboardScript(Router& router, Services& services) {
    auto games = std::make_shared<Games>(services.db);
    router.add("leaderboard.php", [games](const ScriptRequest& request) -> std::string {
        const auto table = standings(games->results());
        const std::string player = folded(request.get("u"));
        std::string personal;
        const auto own = std::find_if(table.begin(), table.end(), [&](const Standing& s) {
            return !player.empty() && folded(s.name) == player;
        });
        if (own != table.end()) {
            const auto at = static_cast<std::size_t>(own - table.begin());
            personal = rows(table, at > PERSONAL_REACH ? at - PERSONAL_REACH : 0,
                            std::min(table.size(), at + PERSONAL_REACH + 1));
        }
        return "OK;" + rows(table, 0, std::min(table.size(), GLOBAL_ROWS)) + "~" + personal;
    });
}

} // namespace vz::server
