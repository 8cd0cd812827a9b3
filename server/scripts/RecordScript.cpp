// record.php: one move of an online match (p, a, d, f, h, i, v, x, z), or the record of a played
// word (w, p, s, h, a, u, m, t, v).
//
// A move is signed over the user name, the password hash, the move, the match id and the
// opponent field, each followed by "_", with the shared salt last. It is taken, and answered
// "OK", only from the player whose turn it is, as the next move of the match (x counts the moves
// before it), with its mover being the sender; a move that names the opponent in f ends the turn,
// and a forfeit (z "1", the move "F") gives the opponent the match. The move "V" claims the
// victory for the player who made the match's last move. Anything else is refused with a reason,
// and the record stays as it was.
//
// A word record is signed over the word, the user name and the score; it is checked and answered
// "OK", and nothing of it is kept.

#include "Games.hpp"
#include "OnlineMatch.hpp"
#include "Router.hpp"
#include "UserNames.hpp"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <mutex>
#include <string_view>

namespace vz::server {

namespace {

const std::string NO_SUCH_MATCH = "That match could not be found.";
// Far more moves that keep the turn than a turn's powers and free reloads take; it keeps one
// player from growing a record without end. The move that ends the turn is always taken.
constexpr std::size_t MOVES_PER_TURN = 64;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (auto at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool onlyOf(const std::string& text, std::string_view allowed, std::size_t longest) {
    return text.size() <= longest && std::all_of(text.begin(), text.end(), [allowed](char c) {
               return allowed.find(c) != std::string_view::npos;
           });
}

// A move's text: letters, data, action and mover joined by ":", none of them able to break the
// record's text form. The mover is checked against the sender's name apart.
bool wellFormedMove(const std::vector<std::string>& parts) {
    static constexpr std::string_view ACTIONS[] = {"A", "0", "1", "2", "R", "F"};
    return parts.size() == 4 && onlyOf(parts[0], "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 36) &&
           onlyOf(parts[1], "0123456789,-", 64) &&
           std::find(std::begin(ACTIONS), std::end(ACTIONS), parts[2]) != std::end(ACTIONS) &&
           parts[3].find_first_of(",;:|`") == std::string::npos;
}

std::optional<std::int64_t> number(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::string move(Services& services, Games& games, const std::string& name,
                 const ScriptRequest& request) {
    const std::string d = request.get("d"), f = request.get("f"), i = request.get("i");
    const std::string signed_ =
        request.get("p") + "_" + request.get("a") + "_" + d + "_" + i + "_" + f + "_";
    if (request.get("h") != online::clientHash(signed_, services.salt))
        return Router::BAD_SIGNATURE;
    const auto id = number(i);
    const auto index = number(request.get("x"));
    if (!id || !index) return NO_SUCH_MATCH;
    const std::lock_guard<std::mutex> one(online::matchChanges());
    const std::int64_t now = Games::nowMs();
    const auto record = games.recordFor(*id, name, now);
    if (!record) return NO_SUCH_MATCH;
    auto fields = Games::headerFields(*record);
    const auto cut = record->find(';');
    const std::vector<std::string> moves =
        cut == std::string::npos ? std::vector<std::string>{} : split(record->substr(cut + 1), ';');
    if (fields[Games::HAS_STARTED] != "1") return "That match has not started.";
    if (!fields[Games::WINNER].empty()) return "That match is over.";
    if (static_cast<std::size_t>(*index) != moves.size())
        return "The match has " + std::to_string(moves.size()) + " moves, not " +
               std::to_string(*index) + ".";
    const std::string opponent = names::sameName(fields[Games::STARTING_PLAYER], name)
                                     ? fields[Games::SECOND_PLAYER]
                                     : fields[Games::STARTING_PLAYER];
    std::string appended;
    if (d == "V") {
        const bool madeLastMove =
            !moves.empty() && names::sameName(split(moves.back(), ':').back(), name);
        if (!madeLastMove) return "Only the player who made the last move may claim the match.";
        fields[Games::WINNER] = name;
    } else {
        const auto parts = split(d, ':');
        if (!names::sameName(fields[Games::CURRENT_TURN], name)) return "It is not your turn.";
        if (!wellFormedMove(parts) || !names::sameName(parts[3], name))
            return "That move is not valid.";
        const bool forfeit = request.get("z") == "1";
        if (forfeit != (parts[2] == "F")) return "That move is not valid.";
        const auto turnStart = std::find_if(moves.rbegin(), moves.rend(), [&](const auto& made) {
            return !names::sameName(split(made, ':').back(), name);
        });
        if (f.empty() && !forfeit &&
            static_cast<std::size_t>(turnStart - moves.rbegin()) >= MOVES_PER_TURN)
            return "That turn has too many moves.";
        if (!f.empty()) {
            if (!names::sameName(f, opponent)) return "That move is not valid.";
            fields[Games::CURRENT_TURN] = opponent;
        }
        if (forfeit) {
            fields[Games::CURRENT_TURN] = opponent;
            fields[Games::WINNER] = opponent;
        }
        appended = ";" + d;
    }
    const std::string kept = Games::joinFields(fields) +
                             (cut == std::string::npos ? "" : record->substr(cut)) + appended;
    // The clock starts again for the player to move; a move within a turn leaves it running.
    std::int64_t left = 0;
    const std::string& field = fields[Games::ACTION_TIMEOUT];
    std::from_chars(field.data(), field.data() + field.size(), left);
    const bool turnChanged = !names::sameName(fields[Games::CURRENT_TURN], name);
    const std::int64_t deadline =
        turnChanged ? now + online::TURN_TIME_MS : now + std::max<std::int64_t>(left, 0);
    return games.replace(*id, kept, deadline) ? "OK" : NO_SUCH_MATCH;
}

std::string word(Services& services, const ScriptRequest& request) {
    const std::string signed_ =
        request.get("w") + "_" + request.get("p") + "_" + request.get("s") + "_";
    if (request.get("h") != online::clientHash(signed_, services.salt))
        return Router::BAD_SIGNATURE;
    return "OK";
}

} // namespace

void addRecordScript(Router& router, Services& services) {
    auto games = std::make_shared<Games>(services.db);
    router.add("record.php", [&services, games](const ScriptRequest& request) -> std::string {
        if (!Router::versionAccepted(request.get("v"))) return Router::BAD_VERSION;
        // Both forms carry the user name as p and the password hash as a.
        auto account = services.accounts.authenticate(request.get("p"), request.get("a"));
        if (!account) return Router::INVALID_CREDENTIALS;
        if (request.has("w")) return word(services, request);
        const std::string reply = move(services, *games, account->name, request);
        if (reply != "OK" && reply != Router::BAD_SIGNATURE)
            std::cerr << "vocabrazor-server: record.php refused a move of " << account->name << ": "
                      << reply << '\n';
        return reply;
    });
}

} // namespace vz::server
