/*
 * Keeps an Elo rating for each player, with wins and losses, in the ratings table. rateResult()
 * reads both standings, moves the same amount from loser to winner and writes both back;
 * createRatingsTable() replays the finished matches through it when the table is new. The order of
 * results matters, since each change depends on the ratings before it. standings() and placeOf()
 * must rank by the same rule, or a player's place would not match the list.
 */
#include "Ratings.hpp"

#include <cmath>
#include <cstdio>

namespace vz::server {

namespace {

constexpr double START_RATING = 1000, K_FACTOR = 32;

Standing standingOf(Database::Lock& lock, const std::string& name) {
    auto row = lock.prepare("SELECT name, rating, wins, losses FROM ratings WHERE name = ?1");
    row.bind(1, name);
    // An unrated player gets a starting standing in memory only; the row is made when keep()
    // writes it.
    if (!row.step()) return {name, START_RATING, 0, 0};
    return {row.text(0), std::stod(row.text(1)), row.integer(2), row.integer(3)};
}

void keep(Database::Lock& lock, const Standing& standing) {
    // The rating keeps every bit as text; the rounded points are what the table is ranked by.
    char rating[32];
    // Seventeen significant digits bring a double back unchanged through std::stod(), so rounding
    // does not build up from match to match.
    std::snprintf(rating, sizeof rating, "%.17g", standing.rating);
    // The key ignores case, so a name in another case updates the same row, and the spelling first
    // stored stays.
    lock.prepare("INSERT INTO ratings (name, rating, points, wins, losses) "
                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(name) DO UPDATE SET "
                 "rating = excluded.rating, points = excluded.points, wins = excluded.wins, "
                 "losses = excluded.losses")
        .bind(1, standing.name)
        .bind(2, std::string(rating))
        .bind(3, static_cast<std::int64_t>(std::lround(standing.rating)))
        .bind(4, standing.wins)
        .bind(5, standing.losses)
        .step();
}

} // namespace

void createRatingsTable(Database::Lock& lock) {
    {
        auto exists = lock.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                   "name = 'ratings'");
        // An existing table is left as it is, so past matches are not counted again at each start.
        if (exists.step()) return;
    }
    // Table and replay succeed or fail together. A table left behind half filled would make the
    // next start skip the replay. A savepoint also works inside a transaction that is already
    // open.
    lock.execute("SAVEPOINT rating");
    try {
        lock.execute("CREATE TABLE ratings ("
                     " name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                     " rating TEXT NOT NULL,"
                     " points INTEGER NOT NULL,"
                     " wins INTEGER NOT NULL,"
                     " losses INTEGER NOT NULL)");
        lock.execute("CREATE INDEX ratings_rank ON ratings (points DESC, wins DESC, name)");
        // The results are gathered first so that the reading statement is closed before
        // rateResult() writes.
        std::vector<std::pair<std::string, std::string>> results;
        {
            auto rows = lock.prepare(
                "SELECT winner, CASE WHEN winner = starting_player THEN second_player "
                "ELSE starting_player END FROM games WHERE winner <> '' AND second_player <> '' "
                "AND (winner = starting_player OR winner = second_player) ORDER BY finished");
            while (rows.step())
                results.emplace_back(rows.text(0), rows.text(1));
        }
        for (const auto& [winner, loser] : results)
            rateResult(lock, winner, loser);
        lock.execute("RELEASE rating");
    } catch (...) {
        // ROLLBACK TO undoes the changes but keeps the savepoint open; RELEASE then removes it.
        lock.execute("ROLLBACK TO rating; RELEASE rating");
        throw;
    }
}

void rateResult(Database::Lock& lock, const std::string& winner, const std::string& loser) {
    Standing won = standingOf(lock, winner);
    Standing lost = standingOf(lock, loser);
    // The winner's expected score, between 0 and 1. Two players at 1000 give 0.5, so 16 points
    // move: 1016 and 984. A winner at 1000 against 1400 has about 0.09 and gains about 29; the
    // other way round the gain is about 3.
    const double expected = 1 / (1 + std::pow(10.0, (lost.rating - won.rating) / 400));
    const double change = K_FACTOR * (1 - expected);
    won.rating += change;
    lost.rating -= change;
    ++won.wins;
    ++lost.losses;
    keep(lock, won);
    keep(lock, lost);
}

std::vector<Standing> standings(Database::Lock& lock, std::int64_t first, std::int64_t count) {
    // The order is that of the ratings_rank index. The unique name settles ties, so pages do not
    // overlap while the table is unchanged.
    auto rows = lock.prepare("SELECT name, rating, wins, losses FROM ratings "
                             "ORDER BY points DESC, wins DESC, name LIMIT ?1 OFFSET ?2");
    rows.bind(1, count).bind(2, first);
    std::vector<Standing> out;
    while (rows.step())
        out.push_back({rows.text(0), std::stod(rows.text(1)), rows.integer(2), rows.integer(3)});
    return out;
}

std::optional<std::int64_t> placeOf(Database::Lock& lock, const std::string& name) {
    std::int64_t points = 0, wins = 0;
    std::string kept;
    {
        auto row = lock.prepare("SELECT points, wins, name FROM ratings WHERE name = ?1");
        row.bind(1, name);
        if (!row.step()) return std::nullopt;
        points = row.integer(0);
        wins = row.integer(1);
        kept = row.text(2);
    }
    // Counts the players ranked ahead, so the first place is 0. With equal points more wins go
    // ahead, and with equal wins the earlier name.
    auto ahead = lock.prepare("SELECT COUNT(*) FROM ratings WHERE points > ?1 OR (points = ?1 AND "
                              "(wins > ?2 OR (wins = ?2 AND name < ?3)))");
    ahead.bind(1, points).bind(2, wins).bind(3, kept);
    return ahead.step() ? ahead.integer(0) : 0;
}

} // namespace vz::server
