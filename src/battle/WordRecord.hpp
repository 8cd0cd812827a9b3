#pragma once

#include "platform/http.hpp"

#include <string>

namespace vz {

// The signed record of one played word that feeds the data server's word statistics, and the
// player's verdict on a word. Both go out without their replies being read.
struct WordRecord {
    std::string word;
    std::string username;
    // The damage as decimal text, no grouping.
    std::string score;
    std::string passwordHash;
    // The player's own word (true) or the opponent's.
    bool playerSide = true;
    std::string spellerId;
    std::string targetId;

    // A word rebuilt from a stored record by the character "mel" can hold its letters twice:
    // 18 letters whose two halves are equal stand for the first 9.
    static std::string playedWord(const std::string& spellerId, const std::string& word);

    // SHA-1 (hex) of "word_username_score_" followed by the shared salt.
    std::string signature() const;
    // record.php with w, p, s, h, a, u, m, t, v in that order.
    platform::URLRequest request() const;

    // wordQuery.php with w, the word in lower case, and v, "y" for a word, "n" for none.
    static platform::URLRequest verdictRequest(const std::string& word, bool isWord);
};

} // namespace vz
