#pragma once

#include "Database.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace vz::server {

// What the online match scripts share: the client's signature, the checks that keep a value from
// breaking the record's text form, and account look-ups.
namespace online {

// The client's hash: lower-case hex SHA-1 over the low byte of each UTF-16 unit of the text
// followed by the salt.
std::string clientHash(const std::string& text, const std::string& salt);

// A value that may stand in one header field: not empty, at most `longest` bytes, printable ASCII
// without the record's separators , ; : | and `.
bool fieldValue(const std::string& text, std::size_t longest = 64);

// The account of that name (in any case), as it was written when it was made, with its e-mail
// and challenge mode.
struct Player {
    std::string name;
    std::string email;
    std::string mode;
};
// The challenge mode of an account that takes no online matches.
inline const std::string NO_MATCHES_MODE = "0";
std::optional<Player> player(Database& db, const std::string& name);

// The blocks kept by block.php and read by newGame.php; made when the database has none.
void makeBlocksTable(Database& db);
// Whether `blocker` has blocked `blocked` (names in any case).
bool blocks(Database& db, const std::string& blocker, const std::string& blocked);

// How long a player has to answer a challenge or to make a turn's moves, in milliseconds. The
// lobby shows what is left; nothing ends a match when it runs out.
inline constexpr std::int64_t TURN_TIME_MS = 7LL * 24 * 60 * 60 * 1000;

// Held by every script that reads a match's record and writes it back, so that two requests
// cannot both change the record as it was.
std::mutex& matchChanges();

// 36 random letters, drawn with the frequencies of English word games.
std::string randomLetters();
// A random text that an accepting player must send back.
std::string randomToken();

} // namespace online

} // namespace vz::server
