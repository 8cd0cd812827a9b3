// newGame.php: issue a challenge (p, a, m, c, u, e, s, v; u only for a named opponent) or accept
// one (p, a, m, i, h, v).
//
// Issuing keeps a new match whose record the challenger's choices fill: the character, the 36
// tile tags of the board, the health factor and the arena, with 36 letters drawn here and a token
// that the accepting player must send back. A challenge to a random opponent is given to the
// oldest random challenge of another player that waits for one, and is kept itself only when
// none waits. A challenge to a player who blocked the challenger is dropped. Every issue that
// passes the checks is answered "OK"; the client counts any reply but the refusals as issued.
//
// Accepting, by the challenged player with the token, starts the match: the accepting player's
// character is set, and the challenger is to move first. The reply is "OK;" and the record.

#include "Games.hpp"
#include "OnlineMatch.hpp"
#include "Router.hpp"

#include <charconv>
#include <cmath>
#include <mutex>

namespace vz::server {

namespace {

const std::string NOT_OPEN = "That challenge is no longer open.";
const std::string BAD_CHALLENGE = "The challenge could not be made.";
const std::string STARTED = "1";
const std::string ALREADY_CHALLENGED = "You have already challenged that player.";
const std::string ALREADY_WAITING = "Your challenge is still waiting for an opponent.";
// A match needs one challenge: more between one pair, or more waiting for anyone, only fill the
// lobby.
constexpr std::int64_t CHALLENGES_PER_PAIR = 1;

bool tileTags(const std::string& tags) {
    return tags.size() == 36 && online::fieldValue(tags, 36);
}

bool healthFactor(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
           value > 0 && value <= 100;
}

std::optional<std::int64_t> matchId(const std::string& text) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
    return id;
}

// The oldest random challenge of another player that waits for an opponent, with neither having
// blocked the other.
std::optional<std::pair<std::int64_t, std::string>>
waitingRandomChallenge(Services& services, const std::string& name) {
    std::vector<std::pair<std::int64_t, std::string>> waiting;
    {
        Database::Lock lock(services.db);
        auto rows = lock.prepare("SELECT id, starting_player FROM games WHERE second_player = '' "
                                 "AND started = 0 AND winner = '' AND starting_player <> ?1 "
                                 "ORDER BY id");
        rows.bind(1, name);
        while (rows.step())
            waiting.emplace_back(rows.integer(0), rows.text(1));
    }
    for (const auto& [id, challenger] : waiting) {
        if (!online::blocks(services.db, challenger, name) &&
            !online::blocks(services.db, name, challenger))
            return std::make_pair(id, challenger);
    }
    return std::nullopt;
}

// The challenger's challenges that wait for an answer from the opponent ("" for anyone).
std::int64_t openChallenges(Services& services, const std::string& challenger,
                            const std::string& opponent) {
    Database::Lock lock(services.db);
    auto row = lock.prepare("SELECT COUNT(*) FROM games WHERE starting_player = ?1 AND "
                            "second_player = ?2 AND started = 0 AND winner = ''");
    row.bind(1, challenger).bind(2, opponent);
    return row.step() ? row.integer(0) : 0;
}

std::string issue(Services& services, Games& games, const online::Player& challenger,
                  const ScriptRequest& request) {
    const std::string character = request.get("m"), tags = request.get("c"),
                      factor = request.get("e"), arena = request.get("s");
    if (!online::fieldValue(character) || !tileTags(tags) || !healthFactor(factor) ||
        !online::fieldValue(arena))
        return BAD_CHALLENGE;
    std::optional<online::Player> opponent;
    if (request.has("u")) {
        opponent = online::player(services.db, request.get("u"));
        if (!opponent || opponent->name == challenger.name) return BAD_CHALLENGE;
        // A rematch comes here without checkChallenge.php, so the mode is checked here too.
        if (opponent->mode == online::NO_MATCHES_MODE)
            return opponent->name + " is not taking challenges at the moment.";
        // A blocked challenger is not told.
        if (online::blocks(services.db, opponent->name, challenger.name)) return "OK";
        if (openChallenges(services, challenger.name, opponent->name) >= CHALLENGES_PER_PAIR)
            return ALREADY_CHALLENGED;
    } else if (openChallenges(services, challenger.name, "") >= CHALLENGES_PER_PAIR) {
        return ALREADY_WAITING;
    } else if (const auto waiting = waitingRandomChallenge(services, challenger.name)) {
        if (const auto held = games.recordFor(waiting->first, waiting->second, Games::nowMs())) {
            auto fields = Games::headerFields(*held);
            fields[Games::SECOND_PLAYER] = challenger.name;
            fields[Games::CURRENT_TURN] = challenger.name;
            fields[12] = challenger.email;
            const auto cut = held->find(';');
            games.replace(waiting->first,
                          Games::joinFields(fields) +
                              (cut == std::string::npos ? "" : held->substr(cut)),
                          Games::nowMs() + online::TURN_TIME_MS);
            return "OK";
        }
    }
    // The header in the record's field order; the match id is set when it is kept.
    const std::string second = opponent ? opponent->name : "";
    const std::vector<std::string> fields{challenger.name,
                                          second,
                                          tags,
                                          online::randomLetters(),
                                          online::randomToken(),
                                          "0",
                                          character,
                                          "",
                                          "0",
                                          second,
                                          "",
                                          challenger.email,
                                          opponent ? opponent->email : "",
                                          "",
                                          "-1",
                                          factor,
                                          arena,
                                          "0",
                                          "0",
                                          "0"};
    games.add(Games::joinFields(fields), Games::nowMs() + online::TURN_TIME_MS);
    return "OK";
}

std::string accept(Games& games, const online::Player& player, const ScriptRequest& request) {
    const auto id = matchId(request.get("i"));
    const std::string character = request.get("m");
    if (!id || !online::fieldValue(character)) return NOT_OPEN;
    const auto record = games.recordFor(*id, player.name, 0);
    if (!record) return NOT_OPEN;
    auto fields = Games::headerFields(*record);
    const bool challenged =
        !fields[Games::SECOND_PLAYER].empty() && player.name == fields[Games::SECOND_PLAYER];
    if (!challenged || fields[Games::HAS_STARTED] != "0" || !fields[Games::WINNER].empty() ||
        fields[4].empty() || request.get("h") != fields[4])
        return NOT_OPEN;
    fields[7] = character;
    fields[Games::HAS_STARTED] = STARTED;
    fields[Games::CURRENT_TURN] = fields[Games::STARTING_PLAYER];
    const auto cut = record->find(';');
    const std::string started =
        Games::joinFields(fields) + (cut == std::string::npos ? "" : record->substr(cut));
    if (!games.replace(*id, started, Games::nowMs() + online::TURN_TIME_MS)) return NOT_OPEN;
    return "OK;" + games.recordFor(*id, player.name, Games::nowMs()).value_or(started);
}

} // namespace

void addNewGameScript(Router& router, Services& services) {
    online::makeBlocksTable(services.db);
    auto games = std::make_shared<Games>(services.db);
    router.add("newGame.php", [&services, games](const ScriptRequest& request) -> std::string {
        if (!Router::versionAccepted(request.get("v"))) return Router::BAD_VERSION;
        auto account = services.accounts.authenticate(request.get("p"), request.get("a"));
        if (!account) return Router::INVALID_CREDENTIALS;
        const std::lock_guard<std::mutex> one(online::matchChanges());
        const auto player = online::player(services.db, account->name);
        if (!player) return Router::INVALID_CREDENTIALS;
        return request.has("i") ? accept(*games, *player, request)
                                : issue(services, *games, *player, request);
    });
}

} // namespace vz::server
