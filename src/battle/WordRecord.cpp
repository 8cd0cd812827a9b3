/*
 * Turns a played word, or a verdict on a word, into a request for a server script. The signature
 * is worked out from the fields at the moment of the call, so they must hold their final values
 * before the request is built.
 */
#include "battle/WordRecord.hpp"

#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"

#include <algorithm>
#include <cctype>

namespace vz {

namespace {

constexpr std::size_t DOUBLED_LENGTH = 18;
const std::string DOUBLING_SPELLER = "mel";

} // namespace

std::string WordRecord::playedWord(const std::string& spellerId, const std::string& word) {
    constexpr std::size_t half = DOUBLED_LENGTH / 2;
    // "SOMETHINGSOMETHING" from "mel" becomes "SOMETHING". A doubled word of another length, or
    // from another speller, comes back unchanged, as do 18 letters with unequal halves.
    if (spellerId != DOUBLING_SPELLER || word.size() != DOUBLED_LENGTH) return word;
    if (word.compare(0, half, word, half, half) != 0) return word;
    return word.substr(0, half);
}

std::string WordRecord::signature() const {
    // The score is signed as text, so its form counts: "CAT", "user1" and "120" give
    // "CAT_user1_120_", with the closing underscore included.
    return UserAuthentication::hashPassword(word + "_" + username + "_" + score + "_");
}

platform::URLRequest WordRecord::request() const {
    return UserAuthentication::scriptRequest(UserAuthentication::SCORING_SCRIPT,
                                             {{"w", word},
                                              {"p", username},
                                              {"s", score},
                                              {"h", signature()},
                                              {"a", passwordHash},
                                              {"u", playerSide ? "1" : "0"},
                                              {"m", spellerId},
                                              {"t", targetId},
                                              {"v", std::to_string(Startup::MULTIPLAYER_VERSION)}});
}

platform::URLRequest WordRecord::verdictRequest(const std::string& word, bool isWord) {
    std::string lower = word;
    // Undoes the upper case in which the query window holds the word. The cast to unsigned char
    // matters because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return UserAuthentication::scriptRequest(UserAuthentication::WORD_QUERY_SCRIPT,
                                             {{"w", lower}, {"v", isWord ? "y" : "n"}});
}

} // namespace vz
