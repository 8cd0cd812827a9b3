#include "Accounts.hpp"

#include "UserNames.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sodium.h>
#include <stdexcept>
#include <vector>

namespace vz::server {

namespace {

constexpr std::int64_t ACTIVE_SECONDS = 15 * 60;
// What a new account starts with: e-mail notices off, random and direct challenges.
const std::string DEFAULT_NOTIFY = "0";
const std::string DEFAULT_MODE = "2";

std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The map's key: the name as SQLite's NOCASE compares it.
std::string folded(const std::string& name) {
    std::string out = name;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c < 0x80 ? std::tolower(c) : c; });
    return out;
}

} // namespace

Accounts::Accounts(Database& db) : db_(db) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    randombytes_buf(cacheKey_.data(), cacheKey_.size());
    Database::Lock lock(db_);
    lock.execute("CREATE TABLE IF NOT EXISTS accounts ("
                 " name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                 " email TEXT NOT NULL,"
                 " credential TEXT NOT NULL,"
                 " notify TEXT NOT NULL,"
                 " mode TEXT NOT NULL,"
                 " created INTEGER NOT NULL,"
                 " seen INTEGER NOT NULL,"
                 " folded TEXT)");
    // Databases made before names were compared beyond ASCII get their folded names now.
    if (!lock.prepare("SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'folded'").step())
        lock.execute("ALTER TABLE accounts ADD COLUMN folded TEXT");
    std::vector<std::string> unfolded;
    {
        auto rows = lock.prepare("SELECT name FROM accounts WHERE folded IS NULL");
        while (rows.step())
            unfolded.push_back(rows.text(0));
    }
    for (const auto& name : unfolded)
        lock.prepare("UPDATE accounts SET folded = ?1 WHERE name = ?2")
            .bind(1, names::folded(name))
            .bind(2, name)
            .step();
    lock.execute("CREATE INDEX IF NOT EXISTS accounts_by_folded ON accounts (folded)");
}

bool Accounts::isPasswordHash(const std::string& text) {
    return text.size() == 40 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string Accounts::credentialOf(const std::string& hash) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, hash.data(), hash.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a credential");
    return out;
}

Accounts::Tag Accounts::tagOf(const std::string& hash) const {
    Tag tag{};
    crypto_generichash(tag.data(), tag.size(), reinterpret_cast<const unsigned char*>(hash.data()),
                       hash.size(), cacheKey_.data(), cacheKey_.size());
    return tag;
}

void Accounts::remember(const std::string& name, const std::string& hash) {
    std::lock_guard lock(cacheMutex_);
    verified_[folded(name)] = tagOf(hash);
}

void Accounts::seen(const std::string& name) {
    Database::Lock lock(db_);
    lock.prepare("UPDATE accounts SET seen = ?1 WHERE name = ?2")
        .bind(1, now())
        .bind(2, name)
        .step();
}

std::optional<Account> Accounts::authenticate(const std::string& name, const std::string& hash) {
    if (!isPasswordHash(hash)) return std::nullopt;
    Account account;
    std::string credential;
    {
        Database::Lock lock(db_);
        // Names made before they were compared beyond ASCII may share a folded form; the one
        // written exactly so comes first.
        auto row = lock.prepare("SELECT name, email, notify, mode, credential FROM accounts "
                                "WHERE folded = ?1 ORDER BY name = ?2 DESC, created LIMIT 1");
        row.bind(1, names::folded(name)).bind(2, name);
        if (!row.step()) return std::nullopt;
        account = {row.text(0), row.text(1), row.text(2), row.text(3)};
        credential = row.text(4);
    }
    bool known = false;
    {
        std::lock_guard lock(cacheMutex_);
        auto found = verified_.find(folded(account.name));
        known = found != verified_.end() &&
                sodium_memcmp(found->second.data(), tagOf(hash).data(), found->second.size()) == 0;
    }
    if (!known) {
        if (crypto_pwhash_str_verify(credential.c_str(), hash.data(), hash.size()) != 0)
            return std::nullopt;
        remember(account.name, hash);
    }
    seen(account.name);
    return account;
}

Accounts::Created Accounts::create(const std::string& name, const std::string& email,
                                   const std::string& hash) {
    const std::string credential = credentialOf(hash);
    {
        Database::Lock lock(db_);
        lock.prepare("INSERT INTO accounts "
                     "(name, email, credential, notify, mode, created, seen, folded) "
                     "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?6, ?7 "
                     "WHERE NOT EXISTS (SELECT 1 FROM accounts WHERE folded = ?7) "
                     "ON CONFLICT(name) DO NOTHING")
            .bind(1, name)
            .bind(2, email)
            .bind(3, credential)
            .bind(4, DEFAULT_NOTIFY)
            .bind(5, DEFAULT_MODE)
            .bind(6, now())
            .bind(7, names::folded(name))
            .step();
        if (lock.changes() == 0) return Created::Taken;
    }
    remember(name, hash);
    return Created::Created;
}

void Accounts::change(const std::string& name, const std::optional<std::string>& hash,
                      const std::optional<std::string>& email,
                      const std::optional<std::string>& notify,
                      const std::optional<std::string>& mode) {
    const std::string credential = hash ? credentialOf(*hash) : std::string();
    {
        Database::Lock lock(db_);
        lock.execute("BEGIN IMMEDIATE");
        try {
            const auto set = [&](const char* sql, const std::string& value) {
                lock.prepare(sql).bind(1, value).bind(2, name).step();
            };
            if (hash) set("UPDATE accounts SET credential = ?1 WHERE name = ?2", credential);
            if (email) set("UPDATE accounts SET email = ?1 WHERE name = ?2", *email);
            if (notify) set("UPDATE accounts SET notify = ?1 WHERE name = ?2", *notify);
            if (mode) set("UPDATE accounts SET mode = ?1 WHERE name = ?2", *mode);
            lock.execute("COMMIT");
        } catch (...) {
            lock.execute("ROLLBACK");
            throw;
        }
    }
    if (hash) {
        std::lock_guard lock(cacheMutex_);
        verified_[folded(name)] = tagOf(*hash);
    }
}

std::int64_t Accounts::registeredCount() {
    Database::Lock lock(db_);
    auto row = lock.prepare("SELECT COUNT(*) FROM accounts");
    return row.step() ? row.integer(0) : 0;
}

std::int64_t Accounts::activeCount() {
    Database::Lock lock(db_);
    auto row = lock.prepare("SELECT COUNT(*) FROM accounts WHERE seen >= ?1");
    row.bind(1, now() - ACTIVE_SECONDS);
    return row.step() ? row.integer(0) : 0;
}

} // namespace vz::server
