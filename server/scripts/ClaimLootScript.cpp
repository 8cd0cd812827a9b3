// claimLoot.php: the loot box. Without `a` it answers the next waiting award as seven fields
// joined by "`" (a mark, the rarity, title, type, amount, description and award id), or "0" when
// none waits; a free award is granted first when one is due. With `a` it claims that award:
// "ok", or "fail" when the account has no such waiting award. A credits award pays its amount
// into the balance on its claim and does not stay as a tile.

#include "CreditsTable.hpp"
#include "LootTable.hpp"
#include "Router.hpp"

#include <charconv>
#include <ctime>

namespace vz::server {

namespace {

const std::string CREDITS = "credits";

std::optional<std::int64_t> awardId(const std::string& text) {
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
    return id;
}

std::string nextAward(Database::Lock& lock, const std::string& name) {
    grantFreeLootAward(lock, name, std::time(nullptr));
    const auto award = oldestUnclaimedLoot(lock, name);
    if (!award) return "0";
    const char tick = '`';
    return "award" + std::string(1, tick) + std::to_string(award->rarity) + tick + award->title +
           tick + award->type + tick + std::to_string(award->amount) + tick + award->description +
           tick + std::to_string(award->id);
}

std::string claim(Database::Lock& lock, const std::string& name, const std::string& text) {
    const auto id = awardId(text);
    if (!id) return "fail";
    const auto award = findLootAward(lock, name, *id, false);
    if (!award) return "fail";
    if (award->type == CREDITS) {
        adjustCreditsBalance(lock, name, award->amount);
        lock.prepare("DELETE FROM loot_awards WHERE id = ?1").bind(1, *id).step();
    } else {
        lock.prepare("UPDATE loot_awards SET claimed = 1 WHERE id = ?1").bind(1, *id).step();
    }
    return "ok";
}

} // namespace

void addClaimLootScript(Router& router, Services& services) {
    {
        Database::Lock lock(services.db);
        createLootTable(lock);
        createCreditsTable(lock);
    }
    router.add("claimLoot.php", [&services](const ScriptRequest& request) -> std::string {
        auto account = services.accounts.authenticate(request.get("u"), request.get("p"));
        if (!account) return Router::INVALID_CREDENTIALS;
        Database::Lock lock(services.db);
        if (request.has("a")) return claim(lock, account->name, request.get("a"));
        return nextAward(lock, account->name);
    });
}

} // namespace vz::server
