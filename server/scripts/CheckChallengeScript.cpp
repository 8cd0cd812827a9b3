// checkChallenge.php: finds the opponent of a direct challenge (p, a, c, v).
//
// c is a user name or an e-mail address. "OK" when it names a player who takes challenges;
// "EMAIL OK:" and the user name when it is that player's address; otherwise a sentence that
// tells the player why the challenge cannot be made, which the game shows as it stands.

#include "OnlineMatch.hpp"
#include "Router.hpp"
#include "UserNames.hpp"

#include <optional>

namespace vz::server {

namespace {

const std::string TYPE_SOMETHING = "Please type the user name or e-mail address of your opponent.";
const std::string NOT_YOURSELF = "You cannot challenge yourself.";
const std::string NOT_FOUND = "No player with that user name or e-mail address was found.";
const std::string NOT_TAKING = " is not taking challenges at the moment.";

struct Found {
    std::string name;
    std::string mode;
};

std::optional<Found> byName(Services& services, const std::string& name) {
    const auto player = online::player(services.db, name);
    if (!player) return std::nullopt;
    return Found{player->name, player->mode};
}

std::optional<Found> byEmail(Services& services, const std::string& email) {
    Database::Lock lock(services.db);
    auto row = lock.prepare("SELECT name, mode FROM accounts WHERE email <> '' AND "
                            "email = ?1 COLLATE NOCASE ORDER BY created, name LIMIT 1");
    row.bind(1, email);
    if (!row.step()) return std::nullopt;
    return Found{row.text(0), row.text(1)};
}

} // namespace

void addCheckChallengeScript(Router& router, Services& services) {
    router.add("checkChallenge.php", [&services](const ScriptRequest& request) -> std::string {
        if (!Router::versionAccepted(request.get("v"))) return Router::BAD_VERSION;
        auto account = services.accounts.authenticate(request.get("p"), request.get("a"));
        if (!account) return Router::INVALID_CREDENTIALS;
        const std::string typed = request.get("c");
        if (typed.empty()) return TYPE_SOMETHING;
        const auto named = byName(services, typed);
        const auto found = named ? named : byEmail(services, typed);
        if (!found) return NOT_FOUND;
        if (names::sameName(found->name, account->name)) return NOT_YOURSELF;
        if (found->mode == online::NO_MATCHES_MODE) return found->name + NOT_TAKING;
        return named ? "OK" : "EMAIL OK:" + found->name;
    });
}

} // namespace vz::server
