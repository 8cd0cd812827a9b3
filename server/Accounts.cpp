/*
 * Keeps accounts in SQLite and checks logins against a slow salted hash, while making that hash
 * rare. A login reads its row under a short database lock, then tries the in-memory digest of an
 * earlier success; only a miss goes to the slow check, which a back-off per name may refuse first.
 * Creating an account or changing a password hashes before taking the database lock, then fills
 * the same cache. The digests, activity times and failures share one mutex and are keyed by folded
 * name.
 */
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

constexpr std::chrono::minutes ACTIVE_TIME{15};
// Names with a recent failure that are kept before the expired ones are dropped.
constexpr std::size_t FAILURES_KEPT = 10000;
// What a new account starts with: e-mail notices off, random and direct challenges.
const std::string DEFAULT_NOTIFY = "0";
const std::string DEFAULT_MODE = "2";

// Wall-clock seconds since the epoch, for times stored in the database. Back-offs and activity use
// the steady clock instead, which a change of the system time cannot move.
std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Holds one of the few places for a slow hash while it lives.
class Slot {
public:
    explicit Slot(std::counting_semaphore<Accounts::PARALLEL_CHECKS>& slots) : slots_(slots) {
        slots_.acquire();
    }
    // Runs on an exception too, so a hash that fails still gives its place back; otherwise every
    // later slow hash would wait forever.
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<Accounts::PARALLEL_CHECKS>& slots_;
};

} // namespace

Accounts::Accounts(Database& db) : db_(db) {
    // A repeated initialisation answers 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    // A fresh key for each run: the cached digests mean nothing outside this object.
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
    // The names are gathered first, so that no row is updated while the SELECT is still walking
    // the table.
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
    // Not a unique index, because older names may share a folded form; create() keeps new ones
    // apart.
    lock.execute("CREATE INDEX IF NOT EXISTS accounts_by_folded ON accounts (folded)");
    // A challenge by e-mail address looks the address up.
    lock.execute("CREATE INDEX IF NOT EXISTS accounts_email ON accounts "
                 "(email COLLATE NOCASE, created, name)");
}

bool Accounts::isPasswordHash(const std::string& text) {
    return text.size() == 40 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string Accounts::credentialOf(const std::string& name, const std::string& hash) {
    // A request that runs again to write keeps the credential it made the first time.
    thread_local std::pair<Tag, std::string> last;
    // The hash below draws a new salt on each call, so without this a rerun would pay twice and
    // get a different string. The tag covers the name as well as the password hash, so another
    // account with the same password does not match.
    const Tag tag = tagOf(names::folded(name) + '\n' + hash);
    if (!last.second.empty() && sodium_memcmp(last.first.data(), tag.data(), tag.size()) == 0)
        return last.second;
    char out[crypto_pwhash_STRBYTES];
    {
        const Slot slot(checks_);
        if (crypto_pwhash_str(out, hash.data(), hash.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            throw std::runtime_error("out of memory while hashing a credential");
    }
    last = {tag, out};
    return out;
}

// A keyed 32-byte digest, so the cache holds no password hash as the client sent it. It is fast,
// unlike the stored credential.
Accounts::Tag Accounts::tagOf(const std::string& hash) const {
    Tag tag{};
    crypto_generichash(tag.data(), tag.size(), reinterpret_cast<const unsigned char*>(hash.data()),
                       hash.size(), cacheKey_.data(), cacheKey_.size());
    return tag;
}

// Replaces any digest held for the name, so after a password change the former one no longer
// matches the cache and has to face the slow check.
void Accounts::remember(const std::string& name, const std::string& hash) {
    std::lock_guard lock(cacheMutex_);
    verified_[names::folded(name)] = tagOf(hash);
    seen_[names::folded(name)] = Clock::now();
}

// Expects a key that is already folded. A hit also renews the activity time, which is how a
// polling client stays counted as active.
bool Accounts::knownCredential(const std::string& key, const std::string& hash) {
    std::lock_guard lock(cacheMutex_);
    auto found = verified_.find(key);
    if (found == verified_.end() ||
        sodium_memcmp(found->second.data(), tagOf(hash).data(), found->second.size()) != 0)
        return false;
    seen_[key] = Clock::now();
    return true;
}

bool Accounts::slowCheck(const std::string& key, const std::string& credential,
                         const std::string& hash) {
    {
        std::lock_guard lock(cacheMutex_);
        auto found = failures_.find(key);
        // A refusal here neither runs the hash nor counts as a further failure, so trying early
        // does not lengthen the wait.
        if (found != failures_.end() && Clock::now() < found->second.until) return false;
    }
    bool passed = false;
    {
        // The cache mutex is not held here, so logins that the cache can answer go on during the
        // slow hash.
        const Slot slot(checks_);
        passed = crypto_pwhash_str_verify(credential.c_str(), hash.data(), hash.size()) == 0;
    }
    std::lock_guard lock(cacheMutex_);
    if (passed) {
        failures_.erase(key);
        return true;
    }
    const auto now = Clock::now();
    // Only entries whose back-off is over are dropped, so a name still waiting stays refused. A
    // dropped name starts again from the first back-off.
    if (failures_.size() >= FAILURES_KEPT)
        std::erase_if(failures_, [now](const auto& entry) { return entry.second.until <= now; });
    Failures& failures = failures_[key];
    // The cap keeps the shift at 29 or less, so the product cannot overflow. Failures 1, 2 and 3
    // give 250, 500 and 1000 ms; the 7th gives 16000 ms, and the 8th would give 32000 ms but is
    // held to 30000.
    failures.count = std::min(failures.count + 1, 30);
    failures.until = now + std::min<Clock::duration>(FIRST_BACK_OFF * (1LL << (failures.count - 1)),
                                                     LONGEST_BACK_OFF);
    return false;
}

std::optional<Account> Accounts::authenticate(const std::string& name, const std::string& hash) {
    if (!isPasswordHash(hash)) return std::nullopt;
    std::optional<Account> account;
    std::string credential;
    {
        Database::Lock lock(db_);
        // Names made before they were compared beyond ASCII may share a folded form; the one
        // written exactly so comes first.
        auto row = lock.prepare("SELECT name, email, notify, mode, credential FROM accounts "
                                "WHERE folded = ?1 ORDER BY name = ?2 DESC, created LIMIT 1");
        row.bind(1, names::folded(name)).bind(2, name);
        if (row.step()) {
            account = Account{row.text(0), row.text(1), row.text(2), row.text(3)};
            // Copied out, so that the slow check can run after the lock is gone.
            credential = row.text(4);
        }
    }
    const std::string key = names::folded(account ? account->name : name);
    // Comes before the back-off, so wrong guesses by someone else do not shut out a client whose
    // credential is cached.
    if (account && knownCredential(key, hash)) return account;
    // The decoy is a real credential of random bytes, so verifying against it takes the same work
    // as for an existing account.
    std::call_once(decoyMade_, [this] {
        std::array<char, 40> random{};
        randombytes_buf(random.data(), random.size());
        decoy_ = credentialOf("", std::string(random.data(), random.size()));
    });
    // The slow check must stay on the left: testing the account first would skip the hash for an
    // unknown name and answer sooner. The test on the right still refuses such a name whatever the
    // check says.
    if (!slowCheck(key, account ? credential : decoy_, hash) || !account) return std::nullopt;
    remember(account->name, hash);
    return account;
}

Accounts::Created Accounts::create(const std::string& name, const std::string& email,
                                   const std::string& hash) {
    // Hashed before the name is looked up, so a taken name costs a slow hash too.
    const std::string credential = credentialOf(name, hash);
    {
        Database::Lock lock(db_);
        // Test and insertion are one statement, so no other writer can slip in between. NOT EXISTS
        // catches names equal once folded, ON CONFLICT those equal under the key's own collation;
        // either way no row is added. A new account starts with the same time in created and seen.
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
    const std::string credential = hash ? credentialOf(name, *hash) : std::string();
    {
        Database::Lock lock(db_);
        // An empty optional binds as NULL, and COALESCE then keeps the column. The row is matched
        // on name, which ignores case for ASCII only, not on the folded form that authenticate()
        // searches.
        lock.prepare("UPDATE accounts SET credential = COALESCE(?1, credential), "
                     "email = COALESCE(?2, email), notify = COALESCE(?3, notify), "
                     "mode = COALESCE(?4, mode) WHERE name = ?5")
            .bind(1, hash ? std::optional(credential) : std::nullopt)
            .bind(2, email)
            .bind(3, notify)
            .bind(4, mode)
            .bind(5, name)
            .step();
    }
    if (hash) remember(name, *hash);
}

std::int64_t Accounts::registeredCount() {
    Database::Lock lock(db_);
    auto row = lock.prepare("SELECT COUNT(*) FROM accounts");
    return row.step() ? row.integer(0) : 0;
}

// Accounts just created or given a new password count as well, since remember() stamps them. Names
// are never removed from the map, so each call walks all those seen in this run.
std::int64_t Accounts::activeCount() {
    const auto since = Clock::now() - ACTIVE_TIME;
    std::lock_guard lock(cacheMutex_);
    return std::count_if(seen_.begin(), seen_.end(),
                         [since](const auto& entry) { return entry.second >= since; });
}

} // namespace vz::server
