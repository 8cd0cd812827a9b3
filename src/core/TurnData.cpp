/*
 * Turns one move into its colon-separated text and back, and reads the integers of such records.
 * Writing is strict and throws before any text is built, while reading accepts whatever it gets.
 */
#include "core/TurnData.hpp"

#include "core/NumberRules.hpp"

#include <algorithm>
#include <limits>

namespace vz {

namespace {

void requireNo(std::string_view separators, std::string_view text, std::string_view field) {
    if (text.find_first_of(separators) != std::string_view::npos) {
        throw RecordFormatError("match move field " + std::string(field) + " holds a separator");
    }
}

} // namespace

std::string TurnData::serialize() const {
    requireNo(",;:", newLetters, "newLetters");
    // A comma is allowed here alone, since it joins an attack's board positions.
    requireNo(";:", actionData, "actionData");
    requireNo(",;:", action, "action");
    requireNo(",;:", playerID, "playerID");
    return newLetters + ":" + actionData + ":" + action + ":" + playerID;
}

void TurnData::deserialize(std::string_view text) {
    std::string* fields[] = {&newLetters, &actionData, &action, &playerID};
    std::size_t start = 0;
    bool pieceLeft = true;
    for (std::string* field : fields) {
        // Fields past the last piece are cleared, so nothing of an earlier move survives:
        // "ab:1,2:A" leaves playerID empty.
        if (!pieceLeft) {
            field->clear();
            continue;
        }
        const auto end = text.find(':', start);
        field->assign(text.substr(start, end - start));
        pieceLeft = end != std::string_view::npos;
        // After the last piece this wraps to 0, but pieceLeft is then false and start is not used
        // again.
        start = end + 1;
    }
}

std::int32_t TurnData::readInteger(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t\n\r\v\f");
    if (at == std::string_view::npos) return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Capping at 2147483648 on each digit keeps long digit runs from overflowing 64 bits, yet
        // still lets -2147483648 through exactly.
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), limit);
    }
    return clampToInteger<std::int32_t>(static_cast<double>(negative ? -magnitude : magnitude));
}

} // namespace vz
