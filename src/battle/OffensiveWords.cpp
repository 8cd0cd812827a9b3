/*
 * Holds a fixed word table and hands it out as a list of strings, which the computer opponent's
 * word choice is checked against.
 */
#include "battle/OffensiveWords.hpp"

#include <array>

namespace vz {

namespace {

// Entries must be lower case. Because whole words are compared, a plural or other inflected form
// is matched only if it has its own entry. The element count is deduced from the list, so words
// can be added without changing a size.
constexpr std::array WORDS = {
    "fuck",     "fucks",     "fucked",   "fucking", "fucker",   "fuckers",  "motherfucker",
    "shit",     "shits",     "shitting", "shitty",  "bullshit", "crap",     "piss",
    "pisses",   "pissed",    "pissing",  "bitch",   "bitches",  "bitched",  "bitching",
    "bastard",  "bastards",  "ass",      "asses",   "asshole",  "assholes", "arse",
    "arses",    "arsehole",  "dick",     "dicks",   "dickhead", "cock",     "cocks",
    "cunt",     "cunts",     "twat",     "twats",   "prick",    "pricks",   "wank",
    "wanked",   "wanking",   "wanker",   "wankers", "dildo",    "dildos",   "pussy",
    "pussies",  "tit",       "tits",     "boobs",   "slut",     "sluts",    "slutty",
    "whore",    "whores",    "whoring",  "boner",   "boners",   "cum",      "cumming",
    "jizz",     "orgasm",    "porn",     "horny",   "blowjob",  "blowjobs", "rape",
    "rapes",    "raped",     "raping",   "rapist",  "rapists",  "bugger",   "buggers",
    "scumbag",  "douchebag", "skank",    "skanks",  "fag",      "fags",     "faggot",
    "faggots",  "dyke",      "dykes",    "homo",    "homos",    "retard",   "retards",
    "retarded", "nigger",    "niggers",  "nigga",   "niggas",   "chink",    "chinks",
    "gook",     "gooks",     "spic",     "spics",   "wetback",  "wetbacks", "kike",
    "kikes",    "kraut",     "krauts",   "honky",   "coon",     "coons",    "jap",
    "japs",     "paki",      "pakis",    "raghead", "ragheads", "tranny",   "trannies",
    "wop",      "dago",      "tosser",   "fuck",    "fucks",
};

} // namespace

// Each call builds a new vector that belongs to the caller, with a string made from each entry.
// Table order and repeated words are kept.
std::vector<std::string> buildOffensiveWordList() {
    return {WORDS.begin(), WORDS.end()};
}

} // namespace vz
