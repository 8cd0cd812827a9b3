// credits.php: the product list (l = "YES"), a change of the balance (a, a signed amount) and a
// balance read (neither), of the account given as u and p.
//
// The product list holds nothing private, so it is answered to anyone: a player who is not logged
// in sees the store's prices and is then asked to log in. Balances start at 0; a change that
// would take one below 0 is refused with "FAIL:Insufficient credits." and changes nothing.

#include "Router.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

namespace vz::server {

namespace {

const std::string INSUFFICIENT = "FAIL:Insufficient credits.";
const std::string BAD_AMOUNT = "FAIL:The amount could not be read.";
const std::string TOO_LARGE = "FAIL:The balance cannot grow that large.";

struct Seed {
    std::int64_t id, price, credits, loot;
    const char* icon;
    std::int64_t colour;
};

// The products a new database offers, in the store's order.
constexpr Seed PRODUCTS[] = {
    {1, 99, 1'000'000, 0, "uncommon_credits", 0xCCCCCC},
    {2, 199, 2'500'000, 0, "rare_credits", 0xDDFF55},
    {3, 499, 10'000'000, 0, "epic_credits", 0x44DD33},
    {4, 1999, 50'000'000, 0, "legendary_credits", 0xC71F89},
    {5, 99, 0, 10, "uncommon_loot", 0xCCCCCC},
    {6, 199, 0, 25, "rare_loot", 0xDDFF55},
    {7, 499, 0, 100, "epic_loot", 0x44DD33},
    {8, 1999, 0, 500, "legendary_loot", 0xC71F89},
};

void makeTables(Database& db) {
    Database::Lock lock(db);
    lock.execute("CREATE TABLE IF NOT EXISTS credits ("
                 " name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                 " balance INTEGER NOT NULL)");
    lock.execute("CREATE TABLE IF NOT EXISTS products ("
                 " id INTEGER NOT NULL PRIMARY KEY,"
                 " store_id TEXT NOT NULL,"
                 " price INTEGER NOT NULL,"
                 " credits INTEGER NOT NULL,"
                 " loot INTEGER NOT NULL,"
                 " icon TEXT NOT NULL,"
                 " colour INTEGER NOT NULL)");
    for (const Seed& seed : PRODUCTS) {
        lock.prepare("INSERT OR IGNORE INTO products (id, store_id, price, credits, loot, icon,"
                     " colour) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .bind(1, seed.id)
            .bind(2, "credits" + std::to_string(seed.id))
            .bind(3, seed.price)
            .bind(4, seed.credits)
            .bind(5, seed.loot)
            .bind(6, std::string(seed.icon))
            .bind(7, seed.colour)
            .step();
    }
}

std::string productList(Database& db) {
    Database::Lock lock(db);
    auto rows = lock.prepare(
        "SELECT id, store_id, price, credits, loot, icon, colour FROM products ORDER BY id");
    std::string list;
    while (rows.step()) {
        if (!list.empty()) list += '|';
        list += std::to_string(rows.integer(0)) + ',' + rows.text(1) + ',' +
                std::to_string(rows.integer(2)) + ',' + std::to_string(rows.integer(3)) + ',' +
                std::to_string(rows.integer(4)) + ',' + rows.text(5) + ',' +
                std::to_string(rows.integer(6));
    }
    return list.empty() ? "fail" : list;
}

std::int64_t balanceOf(Database::Lock& lock, const std::string& name) {
    auto row = lock.prepare("SELECT balance FROM credits WHERE name = ?1");
    row.bind(1, name);
    return row.step() ? row.integer(0) : 0;
}

std::optional<std::int32_t> amountOf(const std::string& text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads and writes under one hold of the database, so two changes at once both count.
std::string change(Database& db, const std::string& name, std::int32_t amount) {
    Database::Lock lock(db);
    const std::int64_t balance = balanceOf(lock, name) + amount;
    if (balance < 0) return INSUFFICIENT;
    if (balance > std::numeric_limits<std::int32_t>::max()) return TOO_LARGE;
    lock.prepare("INSERT INTO credits (name, balance) VALUES (?1, ?2)"
                 " ON CONFLICT(name) DO UPDATE SET balance = excluded.balance")
        .bind(1, name)
        .bind(2, balance)
        .step();
    return "OK:" + std::to_string(balance);
}

} // namespace

void addCreditsScript(Router& router, Services& services) {
    makeTables(services.db);
    router.add("credits.php", [&services](const ScriptRequest& request) -> std::string {
        if (request.get("l") == "YES") return productList(services.db);
        auto account = services.accounts.authenticate(request.get("u"), request.get("p"));
        if (!account) return Router::INVALID_CREDENTIALS;
        if (!request.has("a")) {
            Database::Lock lock(services.db);
            return "OK:" + std::to_string(balanceOf(lock, account->name));
        }
        const auto amount = amountOf(request.get("a"));
        if (!amount) return BAD_AMOUNT;
        return change(services.db, account->name, *amount);
    });
}

} // namespace vz::server
