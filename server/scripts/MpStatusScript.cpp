// mpStatus.php: the account status poll (p, a, d) and the move count of one online match
// (p, a, g, v, d).
//
// The poll is answered "fail" for credentials that do not match. When the account copy of the
// game's storage was last written by another device, the device is sent that copy once (the reply
// is the copy's JSON text, which begins with "{"), so that it can reload an account that is in use
// elsewhere; otherwise the reply is the counts, separated by "`": online matches awaiting the
// player, the news flag and the loot awards waiting to be claimed.
//
// The move count answers the number of moves of the match as a decimal number: 0 for a match the
// player does not play in.

#include "Games.hpp"
#include "LootTable.hpp"
#include "Router.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <sodium.h>
#include <stdexcept>

namespace vz::server {

namespace {

const std::string FAIL = "fail";

std::string digestOf(const std::string& text) {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr,
                       0);
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return hex.data();
}

// The account copy that another device wrote and this one has not been sent yet, or none.
// What each device was sent is kept by the copy's digest; a new copy forgets the older ones.
std::optional<std::string> copyFromElsewhere(Services& services, const std::string& name,
                                             const std::string& device) {
    Database::Lock lock(services.db);
    std::string data;
    {
        auto row = lock.prepare("SELECT data, device FROM cloud_saves WHERE name = ?1");
        row.bind(1, name);
        if (!row.step()) return std::nullopt;
        // A copy that a forced load left has no writer; one this device wrote is its own.
        const std::string writer = row.text(1);
        if (writer.empty() || writer == device) return std::nullopt;
        data = row.text(0);
    }
    const std::string digest = digestOf(data);
    {
        auto seen = lock.prepare("SELECT 1 FROM status_sent WHERE name = ?1 AND device = ?2 "
                                 "AND digest = ?3");
        seen.bind(1, name).bind(2, device).bind(3, digest);
        if (seen.step()) return std::nullopt;
    }
    lock.prepare("DELETE FROM status_sent WHERE name = ?1 AND digest <> ?2")
        .bind(1, name)
        .bind(2, digest)
        .step();
    lock.prepare("INSERT OR REPLACE INTO status_sent (name, device, digest) VALUES (?1, ?2, ?3)")
        .bind(1, name)
        .bind(2, device)
        .bind(3, digest)
        .step();
    return data;
}

// News is not kept by this server yet. The loot count includes a free award that has come due.
std::string counts(Services& services, Games& games, const std::string& player) {
    const std::string awaiting = std::to_string(games.awaitingCount(player));
    const std::string news = "0";
    Database::Lock lock(services.db);
    grantFreeLootAward(lock, player, std::time(nullptr));
    const std::string loot = std::to_string(unclaimedLootCount(lock, player));
    return awaiting + "`" + news + "`" + loot;
}

std::string poll(Services& services, Games& games, const ScriptRequest& request) {
    auto account = services.accounts.authenticate(request.get("p"), request.get("a"));
    if (!account) return FAIL;
    if (auto copy = copyFromElsewhere(services, account->name, request.get("d"))) return *copy;
    return counts(services, games, account->name);
}

// A match the player does not play in, or an id that is no number, has no moves.
std::string moveCount(Services& services, Games& games, const ScriptRequest& request) {
    if (!Router::versionAccepted(request.get("v"))) return Router::BAD_VERSION;
    auto account = services.accounts.authenticate(request.get("p"), request.get("a"));
    if (!account) return Router::INVALID_CREDENTIALS;
    const std::string g = request.get("g");
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(g.data(), g.data() + g.size(), id);
    if (error != std::errc() || end != g.data() + g.size()) return "0";
    const auto record = games.recordFor(id, account->name, 0);
    if (!record) return "0";
    const auto moves = record->find(';');
    return std::to_string(
        moves == std::string::npos ? 0 : std::count(record->begin() + moves, record->end(), ';'));
}

} // namespace

void addMpStatusScript(Router& router, Services& services) {
    {
        Database::Lock lock(services.db);
        lock.execute("CREATE TABLE IF NOT EXISTS status_sent ("
                     " name TEXT NOT NULL COLLATE NOCASE,"
                     " device TEXT NOT NULL,"
                     " digest TEXT NOT NULL,"
                     " PRIMARY KEY (name, device))");
    }
    auto games = std::make_shared<Games>(services.db);
    router.add("mpStatus.php", [&services, games](const ScriptRequest& request) -> std::string {
        return request.has("g") ? moveCount(services, *games, request)
                                : poll(services, *games, request);
    });
}

} // namespace vz::server
