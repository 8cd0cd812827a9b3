/*
 * Gives the match scripts their value checks, account and block look-ups, a shared mutex and
 * random texts. Each database helper takes a Lock for its own statement, which joins the thread's
 * session if there is one. The random texts come from libsodium, which expects sodium_init() to
 * have run first.
 */
#include "OnlineMatch.hpp"

#include "UserNames.hpp"
#include "platform/crypto.hpp"

#include <algorithm>
#include <array>
#include <sodium.h>
#include <string_view>

namespace vz::server::online {

namespace {

// Letters and their weights, 98 in all.
constexpr std::string_view LETTER_POOL = "EEEEEEEEEEEEAAAAAAAAAIIIIIIIIIOOOOOOOONNNNNNRRRRRRTTTTTT"
                                         "LLLLSSSSUUUUDDDDGGGBBCCMMPPFFHHVVWWYYKJXQZ";

} // namespace

std::string clientHash(const std::string& text, const std::string& salt) {
    return platform::sha1Hex(text + salt);
}

bool fieldValue(const std::string& text, std::size_t longest) {
    if (text.empty() || text.size() > longest) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Bytes of 0x80 and above fail whether char is signed or not: they are negative in one
        // case and too large in the other.
        return c >= 0x20 && c < 0x7F && std::string_view(",;:|`").find(c) == std::string_view::npos;
    });
}

std::optional<Player> player(Database& db, const std::string& name) {
    Database::Lock lock(db);
    // Several accounts may fold to the same name; the one spelt exactly as asked sorts first.
    auto row = lock.prepare(
        "SELECT name, email, mode FROM accounts WHERE folded = ?1 ORDER BY name = ?2 DESC LIMIT 1");
    row.bind(1, names::folded(name)).bind(2, name);
    if (!row.step()) return std::nullopt;
    return Player{row.text(0), row.text(1), row.text(2)};
}

void makeBlocksTable(Database& db) {
    Database::Lock lock(db);
    lock.execute("CREATE TABLE IF NOT EXISTS blocks ("
                 " blocker TEXT NOT NULL COLLATE NOCASE,"
                 " blocked TEXT NOT NULL COLLATE NOCASE,"
                 " PRIMARY KEY (blocker, blocked))");
}

bool blocks(Database& db, const std::string& blocker, const std::string& blocked) {
    Database::Lock lock(db);
    auto row = lock.prepare("SELECT 1 FROM blocks WHERE blocker = ?1 AND blocked = ?2");
    row.bind(1, blocker).bind(2, blocked);
    return row.step();
}

std::mutex& matchChanges() {
    // One mutex serves the whole process, made on the first call. It does not hold off another
    // process.
    static std::mutex changes;
    return changes;
}

std::string randomLetters() {
    std::string letters;
    for (int i = 0; i < 36; ++i)
        letters += LETTER_POOL[randombytes_uniform(static_cast<std::uint32_t>(LETTER_POOL.size()))];
    return letters;
}

std::string randomToken() {
    std::array<unsigned char, 12> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // Two digits for each of the 12 bytes, and one place for the closing zero that
    // sodium_bin2hex() writes.
    std::array<char, bytes.size() * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return hex.data();
}

} // namespace vz::server::online
