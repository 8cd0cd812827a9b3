// checkChallenge.php: finds the opponent of a direct challenge (p, a, c, v).
//
// c is a user name or an e-mail address. "OK" when it names a player who takes challenges;
// "EMAIL OK:" and the user name when it is that player's address; otherwise a sentence that
// tells the player why the challenge cannot be made, which the game shows as it stands.

#include "Router.hpp"

#include <optional>

namespace vz::server {

namespace {

const std::string TYPE_SOMETHING = "Please type the user name or e-mail address of your opponent.";
const std::string NOT_YOURSELF = "You cannot challenge yourself.";
const std::string NOT_FOUND = "No player with that user name or e-mail address was found.";
const std::string NOT_TAKING = " is not taking challenges at the moment.";
// An account that takes no online matches at all.
const std::string NO_MATCHES_MODE = "0";

struct Found {
    std::string name;
    std::string mode;
};

std::optional<Found> byName(Services& services, const std::string& name) {
    Database::Lock lock(services.db);
    auto row = lock.prepare("SELECT name, mode FROM accounts WHERE name = ?1");
    row.bind(1, name);
    if (!row.step()) return std::nullopt;
    return Found{row.text(0), row.text(1)};
}

std::optional<Found> byEmail(Services& services, const std::string& email) {
    Database::Lock lock(services.db);
    auto row = lock.prepare("SELECT name, mode FROM accounts WHERE email <> '' AND "
                            "email = ?1 COLLATE NOCASE ORDER BY created, name LIMIT 1");
    row.bind(1, email);
    if (!row.step()) return std::nullopt;
    return Found{row.text(0), row.text(1)};
}

bool sameAccount(Services& services, const std::string& a, const std::string& b) {
    Database::Lock lock(services.db);
    auto row = lock.prepare("SELECT ?1 = ?2 COLLATE NOCASE");
    row.bind(1, a).bind(2, b);
    return row.step() && row.integer(0) == 1;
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
        if (sameAccount(services, found->name, account->name)) return NOT_YOURSELF;
        if (found->mode == NO_MATCHES_MODE) return found->name + NOT_TAKING;
        return named ? "OK" : "EMAIL OK:" + found->name;
    });
}

} // namespace vz::server
