// decline.php: the challenged player (u, p) declines the challenge of match g, with the protocol
// version v. The challenge is dropped; answered "OK:" and a line for the player.

#include "OnlineMatch.hpp"
#include "Router.hpp"

#include <charconv>
#include <mutex>

namespace vz::server {

void addDeclineScript(Router& router, Services& services) {
    router.add("decline.php", [&services](const ScriptRequest& request) -> std::string {
        if (!Router::versionAccepted(request.get("v"))) return Router::BAD_VERSION;
        auto account = services.accounts.authenticate(request.get("u"), request.get("p"));
        if (!account) return Router::INVALID_CREDENTIALS;
        const std::string g = request.get("g");
        std::int64_t id = 0;
        const auto [end, error] = std::from_chars(g.data(), g.data() + g.size(), id);
        if (error != std::errc() || end != g.data() + g.size())
            return "That challenge is no longer open.";
        const std::lock_guard<std::mutex> one(online::matchChanges());
        Database::Lock lock(services.db);
        lock.prepare("DELETE FROM games WHERE id = ?1 AND started = 0 AND winner = '' AND "
                     "second_player = ?2")
            .bind(1, id)
            .bind(2, account->name)
            .step();
        if (lock.changes() == 0) return "That challenge is no longer open.";
        return std::string("OK:The challenge has been declined.");
    });
}

} // namespace vz::server
