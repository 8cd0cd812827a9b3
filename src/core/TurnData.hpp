#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vz {

// A match record that cannot be written: a field holds one of the separators of its text form,
// which would shift every later field when the text is read back.
class RecordFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// One move of a match record. Its text is "newLetters:actionData:action:playerID"; nothing is
// escaped, so no field may hold ",", ";" or ":" (an attack's actionData holds ",").
class TurnData {
public:
    static constexpr std::string_view ACTION_RELOAD = "R";
    // actionData: the word's board positions in spelling order, joined by ",".
    static constexpr std::string_view ACTION_ATTACK = "A";
    // A power code is the power's index among its character's three; actionData is its seed.
    static constexpr std::string_view ACTION_POWER_0 = "0";
    static constexpr std::string_view ACTION_POWER_1 = "1";
    static constexpr std::string_view ACTION_POWER_2 = "2";
    static constexpr std::string_view ACTION_FORFEIT = "F";
    // Bursts carry actionData "0".
    static constexpr std::string_view ACTION_HEAL_BURST = "H";
    static constexpr std::string_view ACTION_ENERGY_BURST = "E";

    // Throws RecordFormatError when a field holds a separator.
    std::string serialize() const;
    // Sets the four fields from the pieces between ":"; missing pieces leave their field empty,
    // further pieces are ignored. Never fails: an empty or unknown move is kept as it stands, for
    // the replay to skip.
    void deserialize(std::string_view text);

    // The record's integer form, also a power move's seed: leading white space, an optional sign
    // and digits; what follows (a fraction included) is cut off; no digits give 0; values beyond
    // 32 bits are clamped.
    static std::int32_t readInteger(std::string_view text);

    bool operator==(const TurnData&) const = default;

    // The board's letters after the move.
    std::string newLetters;
    std::string actionData;
    std::string action;
    // Online: the user name of the mover; local matches: empty.
    std::string playerID;
};

} // namespace vz
