/*
 * Builds the row of tile copies for the word being spelled and fits it to the space it has.
 * PushTile adds a copy at the end and PopToTile cuts the row back; both finish in resize, which
 * measures the row, and Realign, which scales and places it. Copies are tied to board tiles by
 * currentPosition alone. totalTiles has to match the vector's size, since it gives the next copy
 * its name and place.
 */
#include "content/WordBoard.hpp"

#include "core/GameScreen.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

// The row's height while the player shows the extended readout.
constexpr double EXTENDED_HEIGHT = 115.35;
// How far below the row's top each copy sits.
constexpr double COPY_DROP = 4;

std::string signedNumber(double number) {
    // The cast drops the fraction before the sign is chosen, so -0.5 gives "+0" while -3 gives
    // "-3".
    const auto whole = static_cast<long long>(number);
    std::string text(1, whole >= 0 ? '+' : '-');
    text += std::to_string(std::llabs(whole));
    return text;
}

void writeNumber(pf::DisplayObjectContainer& readout, const std::string& field, double number,
                 bool withSign) {
    auto text = readout.child<pf::TextField>(field);
    // A readout without this text field is accepted, and the number is not shown.
    if (!text) return;
    text->setText(withSign ? signedNumber(number) : std::to_string(static_cast<long long>(number)));
}

} // namespace

void WordBoard::checkInitialized() const {
    // The optional tells a row never initialized from one that is merely empty.
    if (!tileArray_) throw std::logic_error("the word row is used before Initialize");
}

const std::vector<std::shared_ptr<Tile>>& WordBoard::tileArray() const {
    checkInitialized();
    return *tileArray_;
}

std::int32_t WordBoard::length() const {
    checkInitialized();
    return totalTiles;
}

void WordBoard::Initialize(std::int32_t) {
    tileArray_.emplace();
    // The copies are found by name, counted by the old totalTiles, so the count may only be zeroed
    // after this loop.
    for (std::int32_t index = 0; index < totalTiles; ++index) {
        if (auto copy = getChildByName("wordTile" + std::to_string(index))) removeChild(copy.get());
    }
    totalTiles = 0;
}

void WordBoard::PushTile(const Tile& tile, bool showInfo) {
    checkInitialized();
    auto copy = pf::Library::create<Tile>("tileTemplate");
    if (!copy) throw std::logic_error("the tile template is not registered");
    copy->setLetter(tile.currentLetter, tile.currentValue);
    copy->Clone(tile);
    copy->setName("wordTile" + std::to_string(totalTiles));
    copy->setPosition(totalTiles * Tile::TILE_SIZE, COPY_DROP);
    // The board tile may already be vacant when it is cloned; its copy has to show as filled, so
    // the flag is cleared before the frame is set.
    copy->isVacant = false;
    copy->SetFrame();

    // A static shared by all tiles, which resize reads below. It is set anew on each push, so the
    // latest push decides the height of the whole row.
    Tile::TILE_HEIGHT_ADJUSTMENT = 0;
    if (showInfo) {
        if (auto readout = pf::Library::create<pf::DisplayObjectContainer>("tileInfoDisplay")) {
            Tile::TILE_HEIGHT_ADJUSTMENT = readout->height();
            // The first copy shows plain numbers and its icons, later ones a signed addition
            // without icons. A value of 5 with multiplier 1.5 is rounded up from 7.5 and reads "8"
            // on the first copy, "+8" on a later one.
            const bool later = totalTiles > 0;
            writeNumber(*readout, "hintDamage", std::ceil(copy->value() * copy->letterMultiplier()),
                        later);
            writeNumber(*readout, "hintEnergy",
                        std::ceil(copy->value() * copy->letterEnergyMultiplier()), later);
            if (auto icons = readout->getChildByName("typeIcons"); icons && later) {
                icons->setVisible(false);
            }
            copy->addChild(readout);
        }
    }
    addChild(copy);
    tileArray_->push_back(copy);
    ++totalTiles;
    // Comes after the count is raised, because resize works from totalTiles.
    resize(copy->width());
}

std::vector<std::int32_t> WordBoard::PopToTile(const Tile* tile) {
    checkInitialized();
    auto& copies = *tileArray_;
    if (copies.empty()) return {};
    // With no tile given, the first copy's own position is sought, so the whole row goes. With
    // copies of 3, 8 and 14, popping 8 answers 8 and 14 and leaves one copy; a position not in the
    // row changes nothing.
    const std::int32_t position = tile ? tile->currentPosition : copies.front()->currentPosition;
    size_t from = 0;
    while (from < copies.size() && copies[from]->currentPosition != position)
        ++from;
    if (from == copies.size()) return {};
    // Read now, while the last copy is still in the vector.
    const double lastWidth = copies.back()->width();
    std::vector<std::int32_t> positions;
    for (size_t index = from; index < copies.size(); ++index) {
        removeChild(copies[index].get());
        positions.push_back(copies[index]->currentPosition);
    }
    copies.resize(from);
    totalTiles -= static_cast<std::int32_t>(positions.size());
    resize(lastWidth);
    return positions;
}

void WordBoard::resize(double lastCopyWidth) {
    // Every copy but the last takes one tile width; the last counts with its measured width, which
    // may differ. Three copies make two tile widths plus that.
    curWidth = Tile::TILE_SIZE * (totalTiles - 1) + lastCopyWidth;
    curHeight = Tile::TILE_SIZE + Tile::TILE_HEIGHT_ADJUSTMENT;
    Realign();
}

void WordBoard::Realign() {
    // Shrinks but never enlarges: a width of 500 against a maxWidth of 400 gives 0.8, a width of
    // 300 gives 1.
    scaleFactor = curWidth > maxWidth ? maxWidth / curWidth : 1;
    setWidth(curWidth * scaleFactor);
    const auto& player = GameScreen::CURRENT_PLAYER;
    const bool extended = player && player->displayExtendedInfo;
    setHeight((extended ? EXTENDED_HEIGHT : curHeight) * scaleFactor);
    // Moves the row down by half the height a tile loses, so its tiles stay centred on the same
    // line. At a scale of 0.8 that is a tenth of a tile.
    setY(baseY + (Tile::TILE_SIZE - Tile::TILE_SIZE * scaleFactor) / 2);
}

void WordBoard::updateTileModifier(const Tile& tile) {
    // Returns quietly instead of throwing, so the board can change modifiers before the row is
    // initialized.
    if (!tileArray_) return;
    for (const auto& copy : *tileArray_) {
        if (copy->currentPosition != tile.currentPosition) continue;
        copy->setCurrentTileModifier(tile.currentTileModifier());
        return;
    }
}

std::string WordBoard::getTilePositions() const {
    checkInitialized();
    std::string joined;
    for (const auto& copy : *tileArray_) {
        if (!joined.empty()) joined += ",";
        joined += std::to_string(copy->currentPosition);
    }
    return joined;
}

void WordBoard::enableTiles(bool enabled) {
    checkInitialized();
    // The same rule as on the board: a copy with owner -1 stays inactive.
    for (const auto& copy : *tileArray_)
        copy->setIsActive(enabled && copy->owner() != -1);
}

} // namespace vz
