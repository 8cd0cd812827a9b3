// block.php: the player (u, p) blocks another (b), with the protocol version v.
//
// A blocked player's challenges no longer reach the player: the ones waiting for an answer are
// dropped, and later ones are dropped when issued. Answered "OK:" and a line for the player.

#include "OnlineMatch.hpp"
#include "Router.hpp"

#include <mutex>

namespace vz::server {

void addBlockScript(Router& router, Services& services) {
    online::makeBlocksTable(services.db);
    router.add("block.php", [&services](const ScriptRequest& request) -> std::string {
        if (!Router::versionAccepted(request.get("v"))) return Router::BAD_VERSION;
        auto account = services.accounts.authenticate(request.get("u"), request.get("p"));
        if (!account) return Router::INVALID_CREDENTIALS;
        const auto blocked = online::player(services.db, request.get("b"));
        if (!blocked || blocked->name == account->name) return "That player could not be found.";
        const std::lock_guard<std::mutex> one(online::matchChanges());
        Database::Lock lock(services.db);
        lock.prepare("INSERT OR IGNORE INTO blocks (blocker, blocked) VALUES (?1, ?2)")
            .bind(1, account->name)
            .bind(2, blocked->name)
            .step();
        lock.prepare("DELETE FROM games WHERE started = 0 AND winner = '' AND "
                     "starting_player = ?1 AND second_player = ?2")
            .bind(1, blocked->name)
            .bind(2, account->name)
            .step();
        return "OK:" + blocked->name + " can no longer challenge you.";
    });
}

} // namespace vz::server
