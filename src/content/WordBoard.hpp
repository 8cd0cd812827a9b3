#pragma once

#include "content/Tile.hpp"
#include "platform/movie_clip.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// The row of the word being spelled: a copy of each chosen board tile side by side, named
// "wordTile<index>", scaled down to fit maxWidth, with an optional damage and energy readout
// under each copy. The row is initialized before its first push, length or pop (std::logic_error
// otherwise).
class WordBoard : public platform::MovieClip {
public:
    // The ignored argument stands where callers pass a turn number.
    void Initialize(std::int32_t = 0);
    void PushTile(const Tile& tile, bool showInfo);
    // Removes the copy of the tile's position and every copy after it (from the first copy for
    // none) and answers their board positions in row order.
    std::vector<std::int32_t> PopToTile(const Tile* tile);
    void updateTileModifier(const Tile& tile);
    std::string getTilePositions() const;
    void enableTiles(bool enabled);
    void Realign();
    std::int32_t length() const;
    const std::vector<std::shared_ptr<Tile>>& tileArray() const;

    std::int32_t totalTiles = 0;
    double maxWidth = 400;
    double maxHeight = 76;
    double baseY = 50;
    double curWidth = 0;
    double curHeight = 0;
    double scaleFactor = 1;

private:
    void resize(double lastCopyWidth);
    void checkInitialized() const;

    std::optional<std::vector<std::shared_ptr<Tile>>> tileArray_;
};

} // namespace vz
