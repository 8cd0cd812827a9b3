/*
 * Cuts a recorded word's list of positions into a queue and hands them out from the front, one per
 * call, until none is left.
 */
#include "battle/Replay.hpp"

#include "core/TurnData.hpp"

namespace vz {

namespace {
constexpr int BOARD_TILES = 36;
}

double Replay::submitDelay(std::size_t letters) {
    if (letters <= 3) return 1000;
    return letters == 4 ? 2000 : 3000;
}

void Replay::beginWord(const std::string& positions) {
    tiles_.clear();
    std::size_t start = 0;
    while (start < positions.size()) {
        // The last piece has no comma, so its end is the text's end. "3,40,7" leaves 3 and 7, as
        // 40 is off the board.
        const std::size_t end = std::min(positions.find(',', start), positions.size());
        const std::int32_t position = TurnData::readInteger(positions.substr(start, end - start));
        if (position >= 0 && position < BOARD_TILES) tiles_.push_back(position);
        start = end + 1;
    }
}

std::optional<std::int32_t> Replay::nextTile() {
    if (tiles_.empty()) return std::nullopt;
    const std::int32_t position = tiles_.front();
    tiles_.pop_front();
    return position;
}

} // namespace vz
