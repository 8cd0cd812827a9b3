// transaction.php: the start of a purchase (form POST of u, p, a price in cents, c credits,
// l loot tiles, i product id, s "PRETRANSACTION"), answered "OK:" and a transaction token; and
// the stand-in card payment page purchaseCredits.html, which the game opens in the browser with
// the token as e.
//
// The amounts sent must be those of the listed product, so a client cannot name its own price.
// The page shows the purchase as the server recorded it (never the amounts in its address) with
// one button; its form POST pays: the purchase is marked paid and its credits are added to the
// account, once, whatever the number of posts. Bought loot tiles become unclaimed loot
// awards when the purchase is paid.

#include "Html.hpp"
#include "LootTable.hpp"
#include "Router.hpp"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sodium.h>

namespace vz::server {

namespace {

const std::string SOURCE = "PRETRANSACTION";
const std::string BAD_REQUEST = "FAIL:The purchase request could not be read.";
const std::string NOT_OFFERED =
    "FAIL:That product is not offered any more. Please open the store again.";
constexpr std::size_t TOKEN_BYTES = 24;

struct Purchase {
    std::string name;
    std::int64_t price = 0, credits = 0, loot = 0;
    bool paid = false;
};

std::optional<std::int64_t> numberOf(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string newToken() {
    unsigned char bytes[TOKEN_BYTES];
    randombytes_buf(bytes, sizeof bytes);
    char hex[TOKEN_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string start(Services& services, const std::string& name, const ScriptRequest& request) {
    const auto price = numberOf(request.get("a"));
    const auto credits = numberOf(request.get("c"));
    const auto loot = numberOf(request.get("l"));
    const auto product = numberOf(request.get("i"));
    if (!price || !credits || !loot || !product || request.get("s") != SOURCE) return BAD_REQUEST;
    Database::Lock lock(services.db);
    {
        auto row = lock.prepare("SELECT 1 FROM products WHERE id = ?1 AND price = ?2 AND"
                                " credits = ?3 AND loot = ?4");
        row.bind(1, *product).bind(2, *price).bind(3, *credits).bind(4, *loot);
        if (!row.step()) return NOT_OFFERED;
    }
    const std::string token = newToken();
    lock.prepare("INSERT INTO transactions (token, name, product, price, credits, loot, paid,"
                 " created) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7)")
        .bind(1, token)
        .bind(2, name)
        .bind(3, *product)
        .bind(4, *price)
        .bind(5, *credits)
        .bind(6, *loot)
        .bind(7, now())
        .step();
    return "OK:" + token;
}

std::optional<Purchase> find(Database::Lock& lock, const std::string& token) {
    auto row =
        lock.prepare("SELECT name, price, credits, loot, paid FROM transactions WHERE token = ?1");
    row.bind(1, token);
    if (!row.step()) return std::nullopt;
    return Purchase{row.text(0), row.integer(1), row.integer(2), row.integer(3),
                    row.integer(4) != 0};
}

// Marks the purchase paid and adds its credits and loot tiles under one hold, so it is paid
// once.
std::optional<Purchase> pay(Database& db, const std::string& token) {
    Database::Lock lock(db);
    auto purchase = find(lock, token);
    if (!purchase || purchase->paid) return purchase;
    lock.prepare("UPDATE transactions SET paid = 1 WHERE token = ?1").bind(1, token).step();
    lock.prepare("INSERT INTO credits (name, balance) VALUES (?1, ?2)"
                 " ON CONFLICT(name) DO UPDATE SET balance = balance + excluded.balance")
        .bind(1, purchase->name)
        .bind(2, purchase->credits)
        .step();
    grantPurchasedLoot(lock, purchase->name, purchase->loot);
    return purchase;
}

std::string dollars(std::int64_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "$%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text;
}

std::string whatIsBought(const Purchase& purchase) {
    std::string what;
    if (purchase.credits != 0) what = std::to_string(purchase.credits) + " credits";
    if (purchase.loot != 0)
        what += (what.empty() ? "" : " and ") + std::to_string(purchase.loot) + " loot tiles";
    return what;
}

std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vocabrazor - " +
           htmlEscaped(title) +
           "</title><style>body{font-family:sans-serif;background:#10151c;color:#eee;"
           "max-width:32em;margin:3em auto}button{font-size:1.2em;padding:.5em 1.5em}"
           "</style></head><body><h1>" +
           htmlEscaped(title) + "</h1>" + body + "</body></html>";
}

std::string paymentPage(Services& services, const ScriptRequest& request) {
    const std::string token = request.get("e");
    if (request.isPost()) {
        const auto purchase = pay(services.db, token);
        if (!purchase) return page("Purchase not found", "<p>This purchase is not known.</p>");
        return page("Payment complete",
                    "<p>Thank you! " + htmlEscaped(whatIsBought(*purchase)) + " for " +
                        htmlEscaped(purchase->name) +
                        ".</p><p>Return to Vocabrazor and select CONTINUE.</p>");
    }
    std::optional<Purchase> purchase;
    {
        Database::Lock lock(services.db);
        purchase = find(lock, token);
    }
    if (!purchase) return page("Purchase not found", "<p>This purchase is not known.</p>");
    if (purchase->paid)
        return page("Already paid", "<p>This purchase is complete. Return to Vocabrazor and "
                                    "select CONTINUE.</p>");
    return page("Complete your purchase",
                "<p>" + htmlEscaped(whatIsBought(*purchase)) + " for " +
                    htmlEscaped(purchase->name) +
                    ".</p><p>This is the local stand-in for the card payment: no card is "
                    "charged.</p><form method=\"post\"><input type=\"hidden\" name=\"e\" value=\"" +
                    htmlEscaped(token) + "\"><button type=\"submit\">Pay " +
                    htmlEscaped(dollars(purchase->price)) + "</button></form>");
}

} // namespace

void addTransactionScript(Router& router, Services& services) {
    {
        Database::Lock lock(services.db);
        lock.execute("CREATE TABLE IF NOT EXISTS transactions ("
                     " token TEXT NOT NULL PRIMARY KEY,"
                     " name TEXT NOT NULL COLLATE NOCASE,"
                     " product INTEGER NOT NULL,"
                     " price INTEGER NOT NULL,"
                     " credits INTEGER NOT NULL,"
                     " loot INTEGER NOT NULL,"
                     " paid INTEGER NOT NULL,"
                     " created INTEGER NOT NULL)");
        createLootTable(lock);
    }
    router.add("transaction.php", [&services](const ScriptRequest& request) -> std::string {
        auto account = services.accounts.authenticate(request.get("u"), request.get("p"));
        if (!account) return Router::INVALID_CREDENTIALS;
        return start(services, account->name, request);
    });
    router.add(
        "purchaseCredits.html",
        [&services](const ScriptRequest& request) { return paymentPage(services, request); },
        Router::HTML);
}

} // namespace vz::server
