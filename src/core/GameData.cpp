/*
 * Writes a match record as one line of text and reads it back, both driven by a single table that
 * pairs each header field with its member and its fallback. Writer and reader walk the same rows,
 * so the row order is the stored format: moving a row makes older texts read into the wrong
 * members. Reading cuts at ";" first and then cuts the first piece at ",", fills the record
 * whatever the text holds, and judges only at the end whether it can be played. The side accessors
 * share one comparison of the session's user name with the starting player.
 */
#include "core/GameData.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <variant>

namespace vz {

namespace {

using Member = std::variant<std::string GameData::*, std::int32_t GameData::*, double GameData::*>;

// One row of the header table. Its index in the table is also the index of its piece in the text.
struct HeaderField {
    const char* name;
    Member member;
    // What the field reads when the header stops before `piecesNeeded` pieces.
    std::string_view fallback;
    // Must be greater than the row's index, since the reader uses it as the bounds check before
    // taking that piece. The upgrade rows ask for 20, so a header of 18 pieces gives 1 for all
    // three, even though a piece for the first is there.
    std::size_t piecesNeeded;
};

// The header in the order of the text form. The three upgrade fields fall back together.
const std::array<HeaderField, 20> headerFields{{
    {"startingPlayer", &GameData::startingPlayer, "", 1},
    {"secondPlayer", &GameData::secondPlayer, "", 2},
    {"startingConfiguration", &GameData::startingConfiguration, "", 3},
    {"startingLetters", &GameData::startingLetters, "", 4},
    {"seasoning", &GameData::seasoning, "", 5},
    {"gameID", &GameData::gameID, "", 6},
    {"startingMecha", &GameData::startingMecha, "", 7},
    {"secondMecha", &GameData::secondMecha, "", 8},
    {"hasStarted", &GameData::hasStarted, "", 9},
    {"currentTurn", &GameData::currentTurn, "", 10},
    {"winner", &GameData::winner, "", 11},
    {"startingEmail", &GameData::startingEmail, "", 12},
    {"secondEmail", &GameData::secondEmail, "", 13},
    {"defeatAcknowledged", &GameData::defeatAcknowledged, "", 14},
    {"actionTimeout", &GameData::actionTimeout, "-1", 15},
    {"healthFactor", &GameData::healthFactor, "1", 16},
    {"stageID", &GameData::stageID, "univercity", 17},
    {"playerUpgradeDamage", &GameData::playerUpgradeDamage, "1", 20},
    {"playerUpgradeHealth", &GameData::playerUpgradeHealth, "1", 20},
    {"playerUpgradeEnergy", &GameData::playerUpgradeEnergy, "1", 20},
}};

// Fewer header pieces than this never come from a writer.
constexpr std::size_t minimumHeaderPieces = 13;
constexpr std::size_t boardSize = 36;
// Replaces a piece that is present but unreadable; an absent piece takes the table's "1", which
// reads as the same value.
constexpr double defaultHealthFactor = 1;

// Keeps empty pieces and returns at least one piece even for empty text, so callers may use
// front() and size() - 1 unchecked: "a,,b" gives "a", "" and "b". The pieces are views into the
// text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (auto end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// A decimal real with optional leading white space and sign; anything after it is cut off. Only
// finite values count: a health factor of "nan" or "1e999" would break the match.
std::optional<double> readReal(std::string_view text) {
    const auto at = text.find_first_not_of(" \t\n\r\v\f");
    if (at == std::string_view::npos) return std::nullopt;
    text.remove_prefix(at);
    // from_chars takes a minus sign but no plus, so a plus is dropped first. A lone "+" leaves an
    // empty range, which from_chars reports as an error.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts the words "inf" and "nan" without an error, hence the separate finite
    // test.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

void writeReal(std::string& out, double value) {
    // The message can name the field outright because healthFactor is the only double in the
    // header table; a second one would need its name passed in.
    if (!std::isfinite(value)) {
        throw RecordFormatError("match record field healthFactor is not a finite number");
    }
    // Shortest text that reads back to the same value; whole numbers have no decimal point.
    std::array<char, 32> buffer{};
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code need not be looked at.
    out.append(buffer.data(),
               std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr);
}

// Accepts codes 33 to 126, so a space fails; bytes beyond ASCII fail whether char is signed or
// not.
bool isTileTag(char c) {
    return c > ' ' && c <= '~';
}
bool isLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// Returns one of the two references it was given, so callers must pass members of the record and
// not temporaries. A name that matches neither player also gets the second side.
const std::string& side(std::string_view sessionUsername, const GameData& record,
                        const std::string& startingSide, const std::string& secondSide) {
    return sessionUsername == record.startingPlayer ? startingSide : secondSide;
}

} // namespace

std::string GameData::serialize() const {
    std::string out;
    for (const HeaderField& field : headerFields) {
        // The address comparison finds the first row, so the loop must take the rows by reference,
        // not by copy.
        if (&field != &headerFields.front()) out += ',';
        std::visit(
            [&](auto member) {
                const auto& value = this->*member;
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    // Checked before writing because a stray comma would shift every later field
                    // by one place on reading, and a ";" would start the moves too early.
                    if (value.find_first_of(",;:") != std::string::npos) {
                        throw RecordFormatError("match record field " + std::string(field.name) +
                                                " holds a separator");
                    }
                    out += value;
                } else if constexpr (std::is_same_v<Value, std::int32_t>) {
                    out += std::to_string(value);
                } else {
                    writeReal(out, value);
                }
            },
            field.member);
    }
    // The separator goes before each move, so a record without moves ends with its header and
    // reads back with an empty move list.
    for (const TurnData& move : gameMoves) {
        out += ';';
        out += move.serialize();
    }
    return out;
}

// Overwrites the members before the verdict is known, so a caller that must keep its old record
// when the answer is false has to read into another object.
bool GameData::deserialize(std::string_view text) {
    const auto records = split(text, ';');
    const auto header = split(records.front(), ',');
    for (std::size_t k = 0; k < headerFields.size(); ++k) {
        const HeaderField& field = headerFields[k];
        // With 17 pieces, everything up to stageID comes from the text and the three upgrades read
        // as 1, not as the 0 a new record starts with.
        const std::string_view piece =
            header.size() >= field.piecesNeeded ? header[k] : field.fallback;
        std::visit(
            [&](auto member) {
                auto& value = this->*member;
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    value.assign(piece);
                } else if constexpr (std::is_same_v<Value, std::int32_t>) {
                    value = TurnData::readInteger(piece);
                } else {
                    value = readReal(piece).value_or(defaultHealthFactor);
                }
            },
            field.member);
    }
    gameMoves.clear();
    // There is at least the header piece, so the subtraction cannot wrap below zero.
    gameMoves.reserve(records.size() - 1);
    for (std::size_t i = 1; i < records.size(); ++i) {
        gameMoves.emplace_back().deserialize(records[i]);
    }
    const bool configurationOk =
        startingConfiguration.empty() || (startingConfiguration.size() == boardSize &&
                                          std::ranges::all_of(startingConfiguration, isTileTag));
    const bool lettersOk =
        startingLetters.size() <= boardSize && std::ranges::all_of(startingLetters, isLetter);
    // Thirteen pieces reach through secondEmail, so a header lacking only the later fields, which
    // have usable fallbacks, can still be played.
    return header.size() >= minimumHeaderPieces && configurationOk && lettersOk;
}

// The conditional binds more loosely than "+", so the id is appended only to the campaign key; a
// skirmish ignores it.
std::string GameData::storageKey(bool skirmish, const std::string& characterID) {
    return skirmish ? SKIRMISH_KEY : CAMPAIGN_KEY + characterID;
}

const std::string& GameData::playerUsername(std::string_view sessionUsername) const {
    return side(sessionUsername, *this, startingPlayer, secondPlayer);
}

// Passes the two sides in the opposite order to playerUsername, so for the same session name the
// two answer with opposite sides. The other enemy accessors do likewise.
const std::string& GameData::enemyUsername(std::string_view sessionUsername) const {
    return side(sessionUsername, *this, secondPlayer, startingPlayer);
}

const std::string& GameData::playerMechaID(std::string_view sessionUsername) const {
    return side(sessionUsername, *this, startingMecha, secondMecha);
}

const std::string& GameData::enemyMechaID(std::string_view sessionUsername) const {
    return side(sessionUsername, *this, secondMecha, startingMecha);
}

const std::string& GameData::playerEmail(std::string_view sessionUsername) const {
    return side(sessionUsername, *this, startingEmail, secondEmail);
}

const std::string& GameData::enemyEmail(std::string_view sessionUsername) const {
    return side(sessionUsername, *this, secondEmail, startingEmail);
}

} // namespace vz
