// getGames.php: the player's lists of matches (p, a, v), or one match record (p, a, g, v).
//
// The lists: "OK;", the headers of the active matches joined by ";", "|", and the headers of the
// finished ones joined by ";". A player without an active match gets one empty active header, so
// the client can tell "no active battles" from a broken reply. One match: "OK;" and its whole
// record, for a match the player plays in.

#include "Games.hpp"
#include "Router.hpp"

#include <charconv>

namespace vz::server {

namespace {

// The finished matches a list shows.
constexpr std::size_t FINISHED_SHOWN = 25;
const std::string NO_SUCH_MATCH = "That match could not be found.";

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += ';';
        out += parts[i];
    }
    return out;
}

std::optional<std::int64_t> matchId(const std::string& text) {
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
    return id;
}

} // namespace

void addGetGamesScript(Router& router, Services& services) {
    auto games = std::make_shared<Games>(services.db);
    router.add("getGames.php", [&services, games](const ScriptRequest& request) -> std::string {
        if (!Router::versionAccepted(request.get("v"))) return Router::BAD_VERSION;
        auto account = services.accounts.authenticate(request.get("p"), request.get("a"));
        if (!account) return Router::INVALID_CREDENTIALS;
        const std::int64_t now = Games::nowMs();
        if (request.has("g")) {
            const auto id = matchId(request.get("g"));
            const auto record = id ? games->recordFor(*id, account->name, now) : std::nullopt;
            return record ? "OK;" + *record : NO_SUCH_MATCH;
        }
        return "OK;" + joined(games->activeHeaders(account->name, now)) + "|" +
               joined(games->finishedHeaders(account->name, FINISHED_SHOWN));
    });
}

} // namespace vz::server
