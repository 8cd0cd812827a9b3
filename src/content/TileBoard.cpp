/*
 * Keeps the board's tiles in one vector whose index is the board position, and lets a match read,
 * retype, letter and modify them. initialize has to run first, since the other methods index or
 * walk that vector. A tile's owner is a number: -1 stays inactive, 0 is neutral, 1 and 2 are the
 * two sides, with 2 the player's. A vacant tile is treated as one already used in the word.
 * Modifiers placed by id pass through placeModifier and updateTileModifier, which also brings the
 * copy in the linked word row up to date.
 */
#include "content/TileBoard.hpp"

#include "content/Character.hpp"
#include "content/GameMain.hpp"
#include "content/WordBoard.hpp"
#include "core/GameScreen.hpp"
#include "core/PseudoRandom.hpp"
#include "core/StringUtils.hpp"
#include "platform/library.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

// One pick: takes the chosen entry out of the list and answers it. The list is never empty.
template <class T> T takePick(std::vector<T>& list) {
    // The erase keeps the remaining entries in order, so the same sequence of picks selects the
    // same entries again. Swapping with the last entry would be quicker but would change what
    // later picks mean.
    const auto index = PseudoRandom::pick(list.size());
    T picked = list[index];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return picked;
}

// Both numbers must be 0, so a tile whose mimicCompleteOwner names a side does not count as
// neutral even while its own owner is 0.
bool neutralApartFromMimic(const Tile& tile) {
    return tile.owner() == 0 && tile.mimicCompleteOwner == 0;
}

} // namespace

TileBoard::TileBoard() : TimelineClip("tileboardClass") {}

void TileBoard::initialize() {
    // A second call starts afresh: old tiles still attached here are detached before the vector
    // lets go of them, or they would stay on display under the new ones.
    for (const auto& tile : tileArray_) {
        if (tile->parent() == this) removeChild(tile.get());
    }
    tileArray_.clear();
    // The board is square, so COLUMNS bounds the rows too. Row 2, column 3 gives position 2 * 6 +
    // 3 = 15, which becomes the tile's name, its currentPosition and its index in the vector; the
    // three must agree.
    for (int row = 0; row < COLUMNS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const int position = row * COLUMNS + column;
            auto tile = pf::Library::create<Tile>("tileTemplate");
            if (!tile) throw std::logic_error("the tile template is not registered");
            tile->setName("tile" + std::to_string(position));
            tile->currentPosition = position;
            tile->setPosition(column * Tile::TILE_SIZE, row * Tile::TILE_SIZE);
            tile->setLetter(std::to_string(position), 0);
            addChild(tile);
            tileArray_.push_back(tile);
        }
    }
}

// Call after initialize: the listeners go on the tiles that exist now, and a later initialize
// makes new tiles without them. The flag is stored because it is read at each click.
void TileBoard::characterSelectSetup(bool toggleVacancy) {
    toggleVacancy_ = toggleVacancy;
    for (const auto& tile : tileArray_) {
        tile->setLetter("");
        tile->SetFrame();
        tile->addEventListener(ButtonClass::BUTTON_CLICK, this, &TileBoard::eventPreviewClick);
    }
}

void TileBoard::eventPreviewClick(pf::Event& event) {
    auto* tile = dynamic_cast<Tile*>(event.currentTarget());
    if (!tile) return;
    if (toggleVacancy_) {
        tile->cycleTileVacancy();
    } else {
        tile->cycleTileType();
    }
}

void TileBoard::setTileTypesFromSaveGame(const std::string& layout) {
    if (layout.size() != TILE_COUNT) {
        throw std::invalid_argument("a board layout has 36 tags, not " +
                                    std::to_string(layout.size()));
    }
    // A dry run: the lookup results are dropped, and an unknown tag throws here, before the loop
    // below has changed the first tile.
    for (char tag : layout)
        Tile::findTypeElement("tile", "tag", std::string(1, tag));
    for (int position = 0; position < TILE_COUNT; ++position) {
        Tile& tile = *tileArray_.at(position);
        tile.isVacant = false;
        tile.hint.clear();
        tile.hintColor = 0;
        tile.setByTag(std::string(1, layout[position]));
    }
}

// Joins the tags in position order, the order setTileTypesFromSaveGame reads. The result can be
// loaded back as long as each tag is one character.
std::string TileBoard::getAllTileTypes() const {
    std::string tags;
    for (const auto& tile : tileArray_)
        tags += tile->tag;
    return tags;
}

// A position outside 0 to 35 throws std::out_of_range from at().
void TileBoard::setLetter(const std::string& letter, std::int32_t value, const std::string& tag,
                          int position, bool onlyIfVacant) {
    Tile& tile = *tileArray_.at(position);
    // This comes before the vacancy test, so a tile without an id gets its type even when its
    // letter is then left alone.
    if (!tile.id) tile.setByTag(tag);
    if (onlyIfVacant && !tile.isVacant) return;
    tile.isVacant = false;
    tile.setLetter(letter, value);
}

// An empty string leaves the board as it is; a string that is too short blanks the tiles it does
// not reach, with value 0.
void TileBoard::setAllLetters(const std::string& letters, const GameMain& game) {
    if (letters.empty()) return;
    size_t next = 0;
    for (const auto& tile : tileArray_) {
        // A skipped tile uses up no letter. With "AB" and only tile 0 skipped, tile 1 gets A, tile
        // 2 gets B and the rest are emptied.
        if (tile->owner() < 0 && tile->mimicCompleteOwner < 0) continue;
        const std::string letter = next < letters.size() ? letters.substr(next, 1) : "";
        ++next;
        tile->setLetter(letter, letter.empty() ? 0 : game.GetLetterValue(letter));
    }
}

// Letters come in position order, but filtered tiles leave no gap, so an index into the result is
// not a board position.
std::string TileBoard::GetAllLetters(const std::vector<std::int32_t>& owners, bool includeVacant,
                                     bool mimicAsNeutral) const {
    std::string letters;
    for (const auto& tile : tileArray_) {
        // With mimicAsNeutral, a tile that has a mimicCompleteID is matched as owner 0, whoever
        // owns it.
        const std::int32_t owner =
            mimicAsNeutral && !tile->mimicCompleteID.empty() ? 0 : tile->owner();
        if (std::find(owners.begin(), owners.end(), owner) == owners.end()) continue;
        if (tile->isVacant && !includeVacant) continue;
        letters += StringUtils::toUpper(tile->currentLetter);
    }
    return letters;
}

// "!" means the side cannot use the tile: it is vacant, or its owner is neither 0 nor that side.
// For the player, owner 1 and owner -1 both give "!".
std::string TileBoard::GetTileLetter(int position, bool forPlayer) const {
    const Tile& tile = *tileArray_.at(position);
    const std::int32_t side = forPlayer ? 2 : 1;
    if (tile.isVacant || (tile.owner() != 0 && tile.owner() != side)) return "!";
    return tile.currentLetter;
}

const std::shared_ptr<Tile>& TileBoard::GetTile(int position) const {
    return tileArray_.at(position);
}

void TileBoard::SetVacant(int position, bool vacant) {
    Tile& tile = *tileArray_.at(position);
    tile.isVacant = vacant;
    tile.SetFrame();
}

// The lowest position wins when several unused tiles carry such a modifier; an empty answer means
// there is no demand.
std::string TileBoard::mustBeginWith() const {
    for (const auto& tile : tileArray_) {
        const auto& modifier = tile->currentTileModifier();
        if (!tile->isVacant && modifier && modifier->mustUseInFirstSlot) return tile->currentLetter;
    }
    return "";
}

// The first-slot rule holds only until a tile is vacant, because the first slot is then taken. The
// scan must not stop at another first-slot tile, since a vacant one may still follow. Tiles are
// compared by address, so pass the board's own tile, not its copy in the word row.
bool TileBoard::canPlayTile(const Tile& tile) const {
    bool firstSlotElsewhere = false;
    for (const auto& candidate : tileArray_) {
        if (candidate->isVacant) return true;
        const auto& modifier = candidate->currentTileModifier();
        if (modifier && modifier->mustUseInFirstSlot) {
            if (candidate.get() == &tile) return true;
            firstSlotElsewhere = true;
        }
    }
    return !firstSlotElsewhere;
}

void TileBoard::enableTiles(bool enabled) {
    // Remembered so that resetTileModifiers can apply the same state again.
    currentEnableStatus = enabled;
    for (const auto& tile : tileArray_)
        tile->setIsActive(enabled && tile->owner() != -1);
}

void TileBoard::updateTileModifier(Tile& tile, std::shared_ptr<TileModifier> modifier) {
    // Checked before the tile changes, so a throw leaves the board untouched. The tile is then set
    // before the row is told, because the row reads the modifier back from the tile.
    if (!linkedWordboard) throw std::logic_error("a board that takes modifiers needs its word row");
    tile.setCurrentTileModifier(std::move(modifier));
    linkedWordboard->updateTileModifier(tile);
}

void TileBoard::updateModifiers() {
    for (const auto& tile : tileArray_)
        tile->updateModifier();
}

void TileBoard::cancelUsedTileModifiers(Character& speller) {
    for (const auto& tile : tileArray_) {
        // Holds its own reference, so the modifier outlives its removal from the tile below.
        const auto modifier = tile->currentTileModifier();
        if (!tile->isVacant || !modifier) continue;
        if (modifier->userDamage != 0) {
            // Positive userDamage costs health, hence the minus sign. With userDamage 5 and a
            // factor of 1.5, floor(-7.5) gives -8, which healthFactor then scales.
            const auto change = modifier->intrinsicAdjustedValue(-modifier->userDamage, speller);
            speller.adjustHealth(change * speller.healthFactor);
        }
        if (!modifier->persist) tile->setCurrentTileModifier(nullptr);
    }
}

void TileBoard::resetTileModifiers() {
    for (const auto& tile : tileArray_) {
        // Only tiles that carry a modifier go through updateTileModifier, so a board without
        // modifiers can be reset with no row linked.
        if (tile->currentTileModifier()) updateTileModifier(*tile, nullptr);
    }
    // Which tiles are active depends on their owner at the time of the call, so the state is
    // worked out again once the modifiers are gone.
    enableTiles(currentEnableStatus);
}

bool TileBoard::ownedTilesExist() const {
    return std::any_of(tileArray_.begin(), tileArray_.end(),
                       [](const auto& tile) { return tile->owner() == 1 || tile->owner() == 2; });
}

// Draws without replacement, so no tile comes back twice, and a count above the number of
// candidates gives them all. Vacancy is not tested; only owner -1 is left out.
std::vector<std::shared_ptr<Tile>> TileBoard::selectRandomUnusedTiles(int count) {
    Tiles candidates;
    for (const auto& tile : tileArray_) {
        if (tile->owner() != -1) candidates.push_back(tile);
    }
    Tiles picked;
    for (int i = 0; i < count && !candidates.empty(); ++i)
        picked.push_back(takePick(candidates));
    return picked;
}

void TileBoard::placeModifier(Tile& tile, const std::string& modifierID,
                              const std::shared_ptr<Character>& user,
                              const std::shared_ptr<Character>& target) {
    // Each tile gets an object of its own, because the countdown lives in the modifier. An unknown
    // id throws in setByID before the tile is touched.
    auto modifier = std::make_shared<TileModifier>();
    modifier->setByID(modifierID, user, target);
    updateTileModifier(tile, std::move(modifier));
}

void TileBoard::placeOnCandidates(const std::string& modifierID, int count,
                                  const std::shared_ptr<Character>& user,
                                  const std::shared_ptr<Character>& target,
                                  const std::function<bool(const Tile&)>& isCandidate) {
    Tiles candidates;
    for (const auto& tile : tileArray_) {
        if (!isCandidate(*tile)) continue;
        candidates.push_back(tile);
        if (count == -1) placeModifier(*tile, modifierID, user, target);
    }
    // With -1 and three candidates, the scan has already placed three modifiers; three picks now
    // place three fresh ones over them in random order. The second round looks redundant, but
    // dropping it would change how many picks are made and so every later random choice of the
    // match.
    if (count == -1) count = static_cast<int>(candidates.size());
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        placeModifier(*takePick(candidates), modifierID, user, target);
    }
}

void TileBoard::modifyUseableTiles(const std::string& modifierID, int count,
                                   const std::shared_ptr<Character>& user,
                                   const std::shared_ptr<Character>& target, bool unownedOnly,
                                   const std::string& letters) {
    const std::string wanted = StringUtils::toUpper(letters);
    placeOnCandidates(modifierID, count, user, target, [&](const Tile& tile) {
        // An empty filter admits every letter, and a tile with no letter passes any filter.
        if (!wanted.empty() && !tile.currentLetter.empty() &&
            wanted.find(StringUtils::toUpper(tile.currentLetter)) == std::string::npos) {
            return false;
        }
        return unownedOnly ? neutralApartFromMimic(tile) : tile.owner() != -1;
    });
}

void TileBoard::modifyOwnedTiles(const std::string& modifierID, int count,
                                 const std::shared_ptr<Character>& user,
                                 const std::shared_ptr<Character>& target) {
    placeOnCandidates(modifierID, count, user, target,
                      [](const Tile& tile) { return tile.owner() == 1 || tile.owner() == 2; });
}

// Here a used tile is a vacant one. No random pick is made.
void TileBoard::modifyUsedTiles(const std::string& modifierID,
                                const std::shared_ptr<Character>& user,
                                const std::shared_ptr<Character>& target) {
    for (const auto& tile : tileArray_) {
        if (tile->isVacant) placeModifier(*tile, modifierID, user, target);
    }
}

void TileBoard::convertNormalToSpecial(int count, const std::vector<std::string>&,
                                       const std::vector<std::string>& toTags) {
    std::vector<int> candidates;
    for (const auto& tile : tileArray_) {
        // The list is built once, before any change, and chosen positions stay in it. The same
        // tile can therefore be drawn again, and a count of 3 may alter fewer than three tiles.
        if (neutralApartFromMimic(*tile)) candidates.push_back(tile->currentPosition);
    }
    if (candidates.empty() || toTags.empty()) return;
    for (int i = 0; i < count; ++i) {
        // Two picks a round, position first and tag second; swapping them would give another board
        // for the same seed.
        const int position = candidates[PseudoRandom::pick(candidates.size())];
        const std::string& tag = toTags[PseudoRandom::pick(toTags.size())];
        tileArray_.at(position)->setByTag(tag, true);
    }
}

// Turns one tile over to the character's side, preferring a tile next to one it already holds. A
// null character counts as the red side.
void TileBoard::captureAdjacentTile(const std::shared_ptr<Character>& character) {
    const bool player = character && character == GameScreen::CURRENT_PLAYER;
    const std::string capturerID = player ? "blue" : "red";
    std::string capturerTag = player ? "b" : "r";
    if (Tile::INVERT_OWNED_TILES) capturerTag = player ? "r" : "b";
    auto isCapturer = [&](int position) { return tileArray_[position]->id == capturerID; };

    std::vector<int> candidates, adjacent;
    for (int position = 0; position < TILE_COUNT; ++position) {
        const Tile& tile = *tileArray_[position];
        // Tiles of the other side remain candidates, so a capture can take them as well as neutral
        // ones.
        if (tile.owner() == -1 || tile.id == capturerID) continue;
        candidates.push_back(position);
        const int column = position % COLUMNS;
        // The column tests stop a match across the row edge: positions 5 and 6 are consecutive
        // numbers but lie at opposite ends of two rows.
        if ((column > 0 && isCapturer(position - 1)) ||
            (column < COLUMNS - 1 && isCapturer(position + 1)) ||
            (position >= COLUMNS && isCapturer(position - COLUMNS)) ||
            (position + COLUMNS < TILE_COUNT && isCapturer(position + COLUMNS))) {
            adjacent.push_back(position);
        }
    }
    // With no neighbour to extend from, any candidate may be taken. This path calls pick twice,
    // the second time on a list of one; keep both calls so the sequence of picks stays the same.
    if (adjacent.empty() && !candidates.empty()) {
        adjacent.push_back(candidates[PseudoRandom::pick(candidates.size())]);
    }
    if (adjacent.empty()) return;
    tileArray_[adjacent[PseudoRandom::pick(adjacent.size())]]->setByTag(capturerTag, true);
}

} // namespace vz
