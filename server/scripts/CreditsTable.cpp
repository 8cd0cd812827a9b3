/*
 * Keeps one credits balance per account name, matched without regard to ASCII case; a change is a
 * read, a clamp at zero and a write under the caller's lock.
 */
#include "CreditsTable.hpp"

#include <algorithm>

namespace vz::server {

void createCreditsTable(Database::Lock& lock) {
    lock.execute("CREATE TABLE IF NOT EXISTS credits ("
                 " name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                 " balance INTEGER NOT NULL)");
}

std::int64_t creditsBalance(Database::Lock& lock, const std::string& name) {
    auto row = lock.prepare("SELECT balance FROM credits WHERE name = ?1");
    row.bind(1, name);
    return row.step() ? row.integer(0) : 0;
}

std::int64_t adjustCreditsBalance(Database::Lock& lock, const std::string& name,
                                  std::int64_t change) {
    // A charge above the balance is cut, not refused: 30 with a change of -50 gives 0. A caller
    // that must refuse compares creditsBalance first, as boost does.
    const std::int64_t balance = std::max<std::int64_t>(0, creditsBalance(lock, name) + change);
    lock.prepare("INSERT INTO credits (name, balance) VALUES (?1, ?2) "
                 "ON CONFLICT(name) DO UPDATE SET balance = excluded.balance")
        .bind(1, name)
        .bind(2, balance)
        .step();
    return balance;
}

} // namespace vz::server
