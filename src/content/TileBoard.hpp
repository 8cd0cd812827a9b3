#pragma once

#include "art/TimelineClip.hpp"
#include "content/Character.hpp"
#include "content/Tile.hpp"
#include "content/TileModifier.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class GameMain;
class WordBoard;

// The 6 x 6 board of a match (or of an arena preview). Positions run 0 to 35 row by row; the tile
// at a position is the child "tile<position>". Every random choice is one pick of the seeded
// generator, in a fixed number and order, so that a stored match replays to the same board.
class TileBoard : public art::TimelineClip {
public:
    static constexpr int COLUMNS = 6;
    static constexpr int TILE_COUNT = 36;

    // Drawn by the board art "tileboardClass".
    TileBoard();

    void initialize();
    // An arena preview: letters emptied; a click toggles a tile's vacancy (or its type).
    void characterSelectSetup(bool toggleVacancy = false);
    // Types the board from a 36-tag layout, keeping modifiers. A layout of another length, or one
    // naming an unknown tag, throws std::invalid_argument before any tile changes.
    void setTileTypesFromSaveGame(const std::string& layout);
    std::string getAllTileTypes() const;
    void setLetter(const std::string& letter, std::int32_t value, const std::string& tag,
                   int position, bool onlyIfVacant);
    void setAllLetters(const std::string& letters, const GameMain& game);
    std::string GetAllLetters(const std::vector<std::int32_t>& owners = {0, 2},
                              bool includeVacant = false, bool mimicAsNeutral = false) const;
    std::string GetTileLetter(int position, bool forPlayer) const;
    const std::shared_ptr<Tile>& GetTile(int position) const;
    void SetVacant(int position, bool vacant);
    std::string mustBeginWith() const;
    bool canPlayTile(const Tile& tile) const;
    void enableTiles(bool enabled);
    // Attaches the modifier (or none) to the tile and to its copy in the linked word row; throws
    // std::logic_error when no row is linked.
    void updateTileModifier(Tile& tile, std::shared_ptr<TileModifier> modifier);
    void updateModifiers();
    void cancelUsedTileModifiers(Character& speller);
    void resetTileModifiers();
    bool ownedTilesExist() const;
    std::vector<std::shared_ptr<Tile>> selectRandomUnusedTiles(int count = 1);
    void modifyUseableTiles(const std::string& modifierID, int count,
                            const std::shared_ptr<Character>& user,
                            const std::shared_ptr<Character>& target, bool unownedOnly = false,
                            const std::string& letters = "");
    void modifyOwnedTiles(const std::string& modifierID, int count,
                          const std::shared_ptr<Character>& user,
                          const std::shared_ptr<Character>& target);
    void modifyUsedTiles(const std::string& modifierID, const std::shared_ptr<Character>& user,
                         const std::shared_ptr<Character>& target);
    void convertNormalToSpecial(int count, const std::vector<std::string>& fromTags,
                                const std::vector<std::string>& toTags);
    void captureAdjacentTile(const std::shared_ptr<Character>& character);

    const std::vector<std::shared_ptr<Tile>>& tileArray() const { return tileArray_; }
    std::shared_ptr<WordBoard> linkedWordboard;
    bool currentEnableStatus = false;

private:
    using Tiles = std::vector<std::shared_ptr<Tile>>;
    // The candidates in position order; with count -1 each gets a modifier during the scan. Then
    // min(count, candidates) picks, each taking its candidate out and giving it a modifier.
    void placeOnCandidates(const std::string& modifierID, int count,
                           const std::shared_ptr<Character>& user,
                           const std::shared_ptr<Character>& target,
                           const std::function<bool(const Tile&)>& isCandidate);
    void placeModifier(Tile& tile, const std::string& modifierID,
                       const std::shared_ptr<Character>& user,
                       const std::shared_ptr<Character>& target);
    void eventPreviewClick(platform::Event& event);

    Tiles tileArray_;
    bool toggleVacancy_ = false;
};

} // namespace vz
