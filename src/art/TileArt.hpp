#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz::art {

// The stop frames of the tile clip's labels (every tile type id, "normal" and "empty").
struct TileFrame {
    std::string label;
    int first;
    int last;
};
const std::vector<TileFrame>& tileFrames();

// The one-shot clips that modifiers play on their tile when they end.
const std::vector<std::string>& tileExitAnimations();

// Registers the tile clip (tileTemplate), its modifier overlay (tileModifiers_9), the board
// (tileboardClass), the word row's readout (tileInfoDisplay), the refusal mark (tileXEffect) and
// the exit animations.
void registerTileArt();

} // namespace vz::art
