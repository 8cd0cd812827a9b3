/*
 * Keeps each match as one text record in the games table and copies the header fields that queries
 * need into columns. add() and replace() cut the columns from the same record they store, then
 * rate the match on the same Lock if this write is what finishes it. The readers select rows by
 * column and cut or patch the record text on its way out, leaving the stored row alone. No
 * transaction is opened here, so the statements of one call stand or fall together only inside a
 * caller's write session.
 */
#include "Games.hpp"

#include "Ratings.hpp"

#include <algorithm>
#include <chrono>

namespace vz::server {

namespace {

struct Columns {
    std::string startingPlayer, secondPlayer, currentTurn, winner;
    std::int64_t started = 0;
};

// headerFields() pads a short header, so the fixed indexes below stay in range even for an empty
// record.
Columns columnsOf(const std::string& record) {
    const auto fields = Games::headerFields(record);
    // Any text but "0" or an empty field counts as started.
    return {fields[Games::STARTING_PLAYER], fields[Games::SECOND_PLAYER],
            fields[Games::CURRENT_TURN], fields[Games::WINNER],
            fields[Games::HAS_STARTED] == "0" || fields[Games::HAS_STARTED].empty() ? 0 : 1};
}

// The record with its match id field set to the id.
std::string withId(const std::string& record, std::int64_t id) {
    // Only the header is rebuilt; from the first ";" on, the text is copied as it stands, so
    // commas in the moves do no harm. With id 7, "ann,bob;m1" becomes "ann,bob,,,,7", fourteen
    // more commas for the padded fields, then ";m1".
    const auto cut = record.find(';');
    auto fields = Games::headerFields(record);
    fields[Games::GAME_ID] = std::to_string(id);
    return Games::joinFields(fields) + (cut == std::string::npos ? "" : record.substr(cut));
}

// Without a ";" find() answers npos, and substr() then takes the whole record.
std::string headerOf(const std::string& record) {
    return record.substr(0, record.find(';'));
}

// Rates a match that has just finished, when it was played between two players.
void rateFinished(Database::Lock& lock, std::int64_t id) {
    std::string winner, loser;
    {
        // The columns compare without regard to case, so the winner "ANN" matches the starting
        // player "Ann". A winner who is neither player, or a missing opponent, gives no row and
        // the match goes unrated. The block ends this read before rateResult() writes on the same
        // connection.
        auto row = lock.prepare(
            "SELECT winner, CASE WHEN winner = starting_player THEN second_player "
            "ELSE starting_player END FROM games WHERE id = ?1 AND winner <> '' AND "
            "second_player <> '' AND (winner = starting_player OR winner = second_player)");
        row.bind(1, id);
        if (!row.step()) return;
        winner = row.text(0);
        loser = row.text(1);
    }
    rateResult(lock, winner, loser);
}

} // namespace

Games::Games(Database& db) : db_(db) {
    Database::Lock lock(db_);
    // NOCASE on the name columns makes each "=" in the queries below ignore ASCII case. The
    // finished column is a rising counter, not a time, and is NULL while the match runs.
    lock.execute("CREATE TABLE IF NOT EXISTS games ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " record TEXT NOT NULL,"
                 " starting_player TEXT NOT NULL COLLATE NOCASE,"
                 " second_player TEXT NOT NULL COLLATE NOCASE,"
                 " current_turn TEXT NOT NULL COLLATE NOCASE,"
                 " started INTEGER NOT NULL,"
                 " winner TEXT NOT NULL COLLATE NOCASE,"
                 " deadline INTEGER NOT NULL,"
                 " finished INTEGER)");
    lock.execute("CREATE INDEX IF NOT EXISTS games_starting ON games (starting_player)");
    lock.execute("CREATE INDEX IF NOT EXISTS games_second ON games (second_player)");
    // The poll's count of matches awaiting a player, and the order of finishing.
    lock.execute("CREATE INDEX IF NOT EXISTS games_turn ON games (current_turn, winner)");
    lock.execute("CREATE INDEX IF NOT EXISTS games_finished ON games (finished)");
    // This must follow the games table: when the ratings table is new, it is filled from the
    // finished matches found there.
    createRatingsTable(lock);
}

// The wall clock is used because deadlines are stored in the database and must keep their meaning
// after a restart, which a steady clock would not give.
std::int64_t Games::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<std::string> Games::headerFields(const std::string& record) {
    std::vector<std::string> fields;
    const std::string header = headerOf(record);
    std::string::size_type start = 0;
    for (auto comma = header.find(','); comma != std::string::npos;
         comma = header.find(',', start)) {
        fields.push_back(header.substr(start, comma - start));
        start = comma + 1;
    }
    // The piece after the last comma has no comma to end it, so it is added here; an empty header
    // thus gives one empty field before padding. Fields beyond HEADER_FIELDS are kept, so
    // joinFields() can give them back.
    fields.push_back(header.substr(start));
    if (fields.size() < HEADER_FIELDS) fields.resize(HEADER_FIELDS);
    return fields;
}

std::string Games::joinFields(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += fields[i];
    }
    return out;
}

std::string Games::withTimeLeft(const std::string& record, std::int64_t deadline,
                                std::int64_t now) {
    if (deadline <= 0) return record;
    auto fields = headerFields(record);
    // Time already run out is written as 0: a deadline of 5000 gives "2000" at 3000 and "0" at
    // 9000.
    fields[ACTION_TIMEOUT] = std::to_string(std::max<std::int64_t>(deadline - now, 0));
    const auto cut = record.find(';');
    return joinFields(fields) + (cut == std::string::npos ? "" : record.substr(cut));
}

std::int64_t Games::add(const std::string& record, std::int64_t deadline) {
    const Columns columns = columnsOf(record);
    Database::Lock lock(db_);
    // A match added with a winner takes the next place in the order of finishing: 5 when the
    // highest so far is 4, and 1 when none has finished, since MAX is then NULL.
    auto insert = lock.prepare(
        "INSERT INTO games (record, starting_player, second_player, current_turn, started, "
        "winner, deadline, finished) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
        "CASE WHEN ?6 = '' THEN NULL ELSE (SELECT COALESCE(MAX(finished), 0) + 1 FROM games) END)"
        " RETURNING id");
    insert.bind(1, record)
        .bind(2, columns.startingPlayer)
        .bind(3, columns.secondPlayer)
        .bind(4, columns.currentTurn)
        .bind(5, columns.started)
        .bind(6, columns.winner)
        .bind(7, deadline);
    insert.step();
    const std::int64_t id = insert.integer(0);
    // Stepping on until no row is left lets SQLite complete the insert; a statement left on its
    // row would stay open on this connection.
    while (insert.step()) {
    }
    // The id exists only after the insert, so the record is written a second time with the id in
    // its header.
    lock.prepare("UPDATE games SET record = ?1 WHERE id = ?2")
        .bind(1, withId(record, id))
        .bind(2, id)
        .step();
    // The row must be in place first, because rateFinished() reads the players back from it.
    if (!columns.winner.empty()) rateFinished(lock, id);
    return id;
}

bool Games::replace(std::int64_t id, const std::string& record, std::int64_t deadline) {
    const Columns columns = columnsOf(record);
    Database::Lock lock(db_);
    bool running = false;
    {
        // Whether the match was still running must be read before the update, which overwrites
        // finished. An unknown id leaves here with nothing written.
        auto row = lock.prepare("SELECT finished IS NULL FROM games WHERE id = ?1");
        row.bind(1, id);
        if (!row.step()) return false;
        running = row.integer(0) != 0;
    }
    // An empty winner sets finished to NULL, a match that already had a place keeps it, and one
    // that finishes now takes the highest place plus one. Replacing a finished record therefore
    // does not move it in finishedHeaders().
    lock.prepare("UPDATE games SET record = ?1, starting_player = ?2, second_player = ?3, "
                 "current_turn = ?4, started = ?5, winner = ?6, deadline = ?7, "
                 "finished = CASE WHEN ?6 = '' THEN NULL WHEN finished IS NOT NULL THEN finished "
                 "ELSE (SELECT COALESCE(MAX(finished), 0) + 1 FROM games) END WHERE id = ?8")
        .bind(1, withId(record, id))
        .bind(2, columns.startingPlayer)
        .bind(3, columns.secondPlayer)
        .bind(4, columns.currentTurn)
        .bind(5, columns.started)
        .bind(6, columns.winner)
        .bind(7, deadline)
        .bind(8, id)
        .step();
    // Only the step from running to finished is rated, so sending a finished record again does not
    // count the result twice.
    if (running && !columns.winner.empty()) rateFinished(lock, id);
    return true;
}

std::optional<std::string> Games::recordFor(std::int64_t id, const std::string& player,
                                            std::int64_t now) {
    Database::Lock lock(db_);
    auto row = lock.prepare("SELECT record, deadline FROM games WHERE id = ?1 AND "
                            "(starting_player = ?2 OR second_player = ?2)");
    row.bind(1, id).bind(2, player);
    if (!row.step()) return std::nullopt;
    return withTimeLeft(row.text(0), row.integer(1), now);
}

std::vector<std::string> Games::activeHeaders(const std::string& player, std::int64_t now) {
    Database::Lock lock(db_);
    // The bracketed test is 1 only for a started match on the player's turn. A challenge that
    // awaits the player's answer sorts with the rest, by id.
    auto rows = lock.prepare("SELECT record, deadline FROM games WHERE winner = '' AND "
                             "(starting_player = ?1 OR second_player = ?1) "
                             "ORDER BY (started = 1 AND current_turn = ?1) DESC, id DESC");
    rows.bind(1, player);
    std::vector<std::string> headers;
    while (rows.step())
        headers.push_back(headerOf(withTimeLeft(rows.text(0), rows.integer(1), now)));
    return headers;
}

std::vector<std::string> Games::finishedHeaders(const std::string& player, std::size_t limit) {
    Database::Lock lock(db_);
    // The time left is not brought up to date here; the header goes out as it was stored.
    auto rows = lock.prepare("SELECT record FROM games WHERE winner <> '' AND "
                             "(starting_player = ?1 OR second_player = ?1) "
                             "ORDER BY finished DESC LIMIT ?2");
    rows.bind(1, player).bind(2, static_cast<std::int64_t>(limit));
    std::vector<std::string> headers;
    while (rows.step())
        headers.push_back(headerOf(rows.text(0)));
    return headers;
}

std::int64_t Games::awaitingCount(const std::string& player) {
    Database::Lock lock(db_);
    // There is no test of started, unlike in the order of activeHeaders(), so challenges awaiting
    // the player's answer are counted too.
    auto row = lock.prepare("SELECT COUNT(*) FROM games WHERE winner = '' AND current_turn = ?1 "
                            "AND (starting_player = ?1 OR second_player = ?1)");
    row.bind(1, player);
    return row.step() ? row.integer(0) : 0;
}

} // namespace vz::server
