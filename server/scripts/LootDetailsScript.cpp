// lootDetails.php: the account's loot tiles and the actions on them, each keyed by award id `a`:
//   (nothing more)        the inventory: "ok" and each tile's item after a "|";
//   g = "YES"             boost one level: "ok", "cost" (balance below the cost) or "fail";
//   x = "YES"             sell for half the tile's value, rounded up: "ok" or "fail";
//   s = "NONE"            unequip: "ok" or "fail";
//   s = character_slot    equip into slot 0 to 2 of the tile's own character, taking the slot
//                         from the tile that held it: "ok" or "fail";
//   b = ids joined by "," sell all of them, none equipped, or none at all: "ok" or "fail".
// The server charges boosts and pays sales into the account's credits balance.

#include "CreditsTable.hpp"
#include "LootTable.hpp"
#include "Router.hpp"

#include <charconv>
#include <set>
#include <vector>

namespace vz::server {

namespace {

const std::string YES = "YES";
const std::string NONE = "NONE";
const std::string OK = "ok";
const std::string FAIL = "fail";
constexpr std::size_t MAX_BULK = 1000;

std::optional<std::int64_t> number(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

std::string inventory(Database::Lock& lock, const std::string& name) {
    std::vector<std::int64_t> ids;
    {
        auto rows =
            lock.prepare("SELECT id FROM loot_awards WHERE name = ?1 AND claimed = 1 ORDER BY id");
        rows.bind(1, name);
        while (rows.step())
            ids.push_back(rows.integer(0));
    }
    // Each tile follows a "|"; without tiles the reply is "ok" alone.
    std::string reply = OK;
    for (const auto id : ids)
        reply += '|' + findLootAward(lock, name, id, true)->item();
    return reply;
}

std::string boost(Database::Lock& lock, const std::string& name, const LootAward& tile) {
    if (tile.level >= tile.levelMax) return FAIL;
    if (creditsBalance(lock, name) < tile.boostCost()) return "cost";
    adjustCreditsBalance(lock, name, -tile.boostCost());
    lock.prepare("UPDATE loot_awards SET level = level + 1 WHERE id = ?1").bind(1, tile.id).step();
    return OK;
}

std::string sell(Database::Lock& lock, const std::string& name, const LootAward& tile) {
    adjustCreditsBalance(lock, name, tile.sellPrice());
    lock.prepare("DELETE FROM loot_awards WHERE id = ?1").bind(1, tile.id).step();
    return OK;
}

std::string assign(Database::Lock& lock, const std::string& name, const LootAward& tile,
                   const std::string& slot) {
    if (slot == NONE) {
        lock.prepare("UPDATE loot_awards SET assigned = '' WHERE id = ?1").bind(1, tile.id).step();
        return OK;
    }
    const std::string character = tile.character();
    const bool ownSlot = !character.empty() && slot.size() == character.size() + 2 &&
                         slot.compare(0, character.size(), character) == 0 &&
                         slot[character.size()] == '_' && slot.back() >= '0' && slot.back() <= '2';
    if (!ownSlot) return FAIL;
    lock.prepare("UPDATE loot_awards SET assigned = '' WHERE name = ?1 AND assigned = ?2")
        .bind(1, name)
        .bind(2, slot)
        .step();
    lock.prepare("UPDATE loot_awards SET assigned = ?1 WHERE id = ?2")
        .bind(1, slot)
        .bind(2, tile.id)
        .step();
    return OK;
}

// Every id must name an unequipped tile of the account, each once; otherwise nothing is sold.
std::string sellAll(Database::Lock& lock, const std::string& name, const std::string& list) {
    std::vector<LootAward> tiles;
    std::set<std::int64_t> seen;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t cut = std::min(list.find(',', start), list.size());
        const auto id = number(list.substr(start, cut - start));
        if (!id || !seen.insert(*id).second || seen.size() > MAX_BULK) return FAIL;
        auto tile = findLootAward(lock, name, *id, true);
        if (!tile || !tile->assigned.empty()) return FAIL;
        tiles.push_back(*tile);
        start = cut + 1;
    }
    for (const auto& tile : tiles)
        sell(lock, name, tile);
    return OK;
}

std::string act(Database::Lock& lock, const std::string& name, const ScriptRequest& request) {
    if (request.has("b")) return sellAll(lock, name, request.get("b"));
    const bool boosting = request.get("g") == YES;
    const bool selling = request.get("x") == YES;
    const bool assigning = request.has("s");
    if (!boosting && !selling && !assigning) return inventory(lock, name);
    const auto id = number(request.get("a"));
    const auto tile = id ? findLootAward(lock, name, *id, true) : std::nullopt;
    if (!tile) return FAIL;
    if (boosting) return boost(lock, name, *tile);
    if (selling) return sell(lock, name, *tile);
    return assign(lock, name, *tile, request.get("s"));
}

} // namespace

void addLootDetailsScript(Router& router, Services& services) {
    {
        Database::Lock lock(services.db);
        createLootTable(lock);
        createCreditsTable(lock);
    }
    router.add("lootDetails.php", [&services](const ScriptRequest& request) -> std::string {
        auto account = services.accounts.authenticate(request.get("u"), request.get("p"));
        if (!account) return Router::INVALID_CREDENTIALS;
        Database::Lock lock(services.db);
        return act(lock, account->name, request);
    });
}

} // namespace vz::server
