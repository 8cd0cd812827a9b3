// wordQuery.php: a player's verdict (v "y" or "n") on whether a word (w, in lower case) should
// count as a word. The client does not read the reply; the verdicts are counted per word for
// whoever keeps the word lists.

#include "Router.hpp"

#include <algorithm>

namespace vz::server {

namespace {

// The longest word a board can spell.
constexpr std::size_t LONGEST_WORD = 36;

bool plainWord(const std::string& word) {
    return !word.empty() && word.size() <= LONGEST_WORD &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

void addWordQueryScript(Router& router, Services& services) {
    {
        Database::Lock lock(services.db);
        lock.execute("CREATE TABLE IF NOT EXISTS word_verdicts ("
                     " word TEXT NOT NULL PRIMARY KEY,"
                     " valid INTEGER NOT NULL DEFAULT 0,"
                     " invalid INTEGER NOT NULL DEFAULT 0)");
    }
    router.add("wordQuery.php", [&services](const ScriptRequest& request) -> std::string {
        const std::string word = request.get("w"), verdict = request.get("v");
        if (!plainWord(word) || (verdict != "y" && verdict != "n")) return "invalid request";
        Database::Lock lock(services.db);
        lock.prepare(verdict == "y" ? "INSERT INTO word_verdicts (word, valid) VALUES (?1, 1) "
                                      "ON CONFLICT(word) DO UPDATE SET valid = valid + 1"
                                    : "INSERT INTO word_verdicts (word, invalid) VALUES (?1, 1) "
                                      "ON CONFLICT(word) DO UPDATE SET invalid = invalid + 1")
            .bind(1, word)
            .step();
        return "OK";
    });
}

} // namespace vz::server
