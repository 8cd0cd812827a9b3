/*
 * Keeps a tile's type, letter, value, vacancy and modifier in step with what its clip shows.
 * setByID goes through setByTag, which resets the type's fields, fills them from the matching
 * element of the shared tileTypes and redraws through SetFrame. Attaching a modifier can retype
 * the tile as a mimic, and replacing or removing that modifier first brings the saved type back.
 * tileTypes must be filled before a tile is typed, because a lookup without exactly one match
 * throws. Drawing steps pass over clip parts that are absent, so a bare tile can hold state alone.
 */
#include "content/Tile.hpp"

#include "content/Character.hpp"
#include "content/TileBoard.hpp"
#include "core/GameScreen.hpp"
#include "core/SoundManager.hpp"
#include "core/StringUtils.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr const char* LETTER_LABELS[] = {"txtLabel", "txtLabelBg1", "txtLabelBg2", "txtLabelBg3",
                                         "txtLabelBg4"};
constexpr int BAR_COUNT = 6;
constexpr int BAR_STEP = 100;

// Flashes, refusal marks and their sound belong to a battle that is being played, not replayed.
bool liveBattle() {
    return GameScreen::CURRENT_GAME && !GameScreen::CURRENT_GAME->replayMode;
}

void addEffect(pf::DisplayObjectContainer& tile, const std::string& className) {
    if (auto effect = pf::Library::create(className)) tile.addChild(effect);
}

} // namespace

platform::XmlElement Tile::findTypeElement(const std::string& kind, const std::string& attribute,
                                           const std::string& value) {
    platform::XmlElement found;
    int matches = 0;
    for (const auto& element : tileTypes.children(kind)) {
        // An element without the attribute never matches, not even when the value sought is empty.
        if (element.attribute(attribute) != value) continue;
        found = element;
        ++matches;
    }
    // The loop runs through all elements instead of stopping at the first match, so that a
    // duplicate is detected here.
    if (matches != 1) {
        throw std::invalid_argument((matches ? "more than one " : "no ") + kind + " with " +
                                    attribute + " '" + value + "'");
    }
    return found;
}

Tile::Tile() {
    addEventListener(BUTTON_CLICK, this, &Tile::eventButtonClick);
}

Tile::Tile(std::shared_ptr<const art::ClipClass> art) : ButtonClass(std::move(art)) {
    setMouseChildren(false);
    setCacheAsBitmap(true);
    addEventListener(BUTTON_CLICK, this, &Tile::eventButtonClick);
}

FieldRef Tile::field(const std::string& name) {
    static const FieldTable<Tile> table{{"id", &Tile::id},
                                        {"owner", &Tile::currentOwner},
                                        {"letterMultiplier", &Tile::letterMultiplier_},
                                        {"wordMultiplier", &Tile::wordMultiplier_},
                                        {"letterEnergyMultiplier", &Tile::letterEnergyMultiplier_},
                                        {"wordEnergyMultiplier", &Tile::wordEnergyMultiplier_},
                                        {"damageType", &Tile::damageType},
                                        {"hint", &Tile::hint},
                                        {"hintColor", &Tile::hintColor}};
    return table.find(*this, name);
}

void Tile::setByTag(const std::string& newTag, bool stripModifier) {
    // Trimming matters because layout entries may carry a space after the comma, as in the default
    // layout: " -1" has to match "-1".
    const std::string requested = StringUtils::trim(newTag == "CURRENT" ? tag : newTag);
    platform::XmlElement element = findTypeElement("tile", "tag", requested);
    std::string inForce = requested;
    // The tag stored below is the inverted one, so the tile remembers the type it really has and
    // not the one requested.
    if (INVERT_OWNED_TILES) {
        const std::string invert = element.attribute("invertTag").value_or("");
        if (!invert.empty()) {
            element = findTypeElement("tile", "tag", invert);
            inForce = invert;
        }
    }
    if (stripModifier) {
        // Removing a mimicking modifier retypes the tile to its saved type through a nested
        // setByTag. That has to happen before the fields below are set, or the saved type would
        // overwrite the requested one.
        setCurrentTileModifier(nullptr);
        if (auto overlay = child<pf::MovieClip>("modifierOverlay")) overlay->setVisible(false);
    }
    // Defaults go in first, so nothing of the former type remains where the new element gives no
    // value.
    id = "normal";
    currentOwner = 0;
    letterMultiplier_ = wordMultiplier_ = letterEnergyMultiplier_ = wordEnergyMultiplier_ = 1;
    damageType = "damage";
    tag = inForce;
    hint.clear();
    hintColor = 0;
    if (auto shader = getChildByName("achievementShader")) shader->setVisible(false);
    type_.updateXML(element);
    for (const char* name :
         {"id", "owner", "letterMultiplier", "wordMultiplier", "letterEnergyMultiplier",
          "wordEnergyMultiplier", "damageType", "hint", "hintColor"}) {
        type_.autoPopulateFromXML(name, this);
    }
    mimicCompleteOwner = currentOwner;
    SetFrame();
    if (!TILE_HELP_PAUSED) askHelp("tile_" + id.value_or(""));
}

void Tile::setByID(const std::string& newID) {
    setByTag(findTypeElement("tile", "id", newID).attribute("tag").value_or(""));
}

void Tile::setCurrentTileModifier(std::shared_ptr<TileModifier> modifier) {
    modifier_ = std::move(modifier);
    // modifier_ already holds the new modifier, so the redraw inside setByID uses its hint. The
    // overlay is handled after this step because SetFrame shows it on an occupied tile, which
    // would undo the hiding below.
    if (!mimicCompleteID.empty()) {
        const std::string saved = std::exchange(mimicCompleteID, {});
        setByID(saved);
    }
    if (auto overlay = child<pf::MovieClip>("modifierOverlay")) {
        if (modifier_ && modifier_->id) {
            showOverlay(*modifier_->id);
            if (!TILE_HELP_PAUSED) askHelp("modifier_" + *modifier_->id);
        } else {
            overlay->setVisible(false);
            overlay->gotoAndStop(1);
        }
    }
    if (modifier_ && !modifier_->mimicID.empty()) {
        // setByID below replaces currentOwner with the mimic's owner, so the tile's own is saved
        // first.
        const std::int32_t ownOwner = currentOwner;
        // The swap works when the two types name each other in invertTag: a "blue" tile saves
        // "red", and on return setByID("red") is inverted to "blue". Without it the tile would
        // come back with the other side's type.
        std::string own = id.value_or("normal");
        // The return goes through setByTag, which inverts again.
        if (INVERT_OWNED_TILES && own == "blue") {
            own = "red";
        } else if (INVERT_OWNED_TILES && own == "red") {
            own = "blue";
        }
        const std::string mimic = modifier_->mimicID;
        setByID(mimic);
        mimicCompleteID = own;
        // This must follow setByID, since setByTag sets mimicCompleteOwner to the owner of the
        // mimic type.
        mimicCompleteOwner = ownOwner;
    }
}

void Tile::showOverlay(const std::string& label) {
    auto overlay = child<pf::MovieClip>("modifierOverlay");
    if (!overlay) return;
    overlay->setVisible(true);
    // A modifier without a label of its own shows the first frame, stopped.
    if (overlay->hasLabel(label)) {
        overlay->gotoAndPlay(label);
    } else {
        overlay->gotoAndStop(1);
    }
}

void Tile::askHelp(const std::string& key) const {
    if (helpRequest) helpRequest(key);
}

void Tile::SetFrame() {
    auto detail = child<pf::TextField>("tileDetail");
    // A clip without a detail field ends here, so it gets no frame change, no letter refresh and
    // no flash.
    if (!detail) return;
    detail->setText("");
    auto backing = getChildByName("detailBackground");
    if (backing) backing->setVisible(false);
    if (!getChildByName("txtLabel")) return;
    auto overlay = getChildByName("modifierOverlay");
    if (isVacant) {
        if (overlay) overlay->setVisible(false);
        gotoAndPlay("empty");
        // An attached modifier's hint replaces the type's hint even when it is empty; the two are
        // not combined.
        const std::string text = modifier_ ? modifier_->hint.value_or("") : hint;
        const std::uint32_t colour = modifier_ ? modifier_->hintColor : hintColor;
        detail->setTextColor(colour);
        detail->setText(text);
        if (backing) backing->setVisible(!text.empty());
    } else {
        if (overlay) overlay->setVisible(true);
        const std::string frame = id.value_or("normal");
        // A type id that has no frame label in the art is drawn with the "normal" frame.
        gotoAndPlay(hasLabel(frame) ? frame : "normal");
    }
    showLetter();
    startFlashEffect();
}

void Tile::showLetter() {
    // Only the display is upper case; currentLetter keeps the case it was given.
    const std::string shown = StringUtils::toUpper(currentLetter);
    for (const char* name : LETTER_LABELS) {
        if (auto label = child<pf::TextField>(name)) label->setText(shown);
    }
}

void Tile::showBars() {
    for (int k = 1; k <= BAR_COUNT; ++k) {
        if (auto bar = getChildByName("bar" + std::to_string(k))) {
            // The comparison is strict: a value of 100 lights no bar, 101 lights the first, and
            // 250 lights the first two.
            bar->setVisible(currentValue > BAR_STEP * k);
        }
    }
}

void Tile::setLetter(const std::string& letter, std::int32_t newValue) {
    if (newValue > 0) currentValue = newValue;
    currentLetter = letter;
    // SetFrame writes the letter too, but it returns early on a clip without a detail field, so
    // the labels are updated here as well.
    showLetter();
    showBars();
    SetFrame();
}

bool Tile::canSelect(const Character& character, const TileBoard& board) {
    // A vacant square is refused silently; the mark and the sound are kept for occupied tiles.
    if (isVacant) return false;
    const bool allowed =
        currentOwner == 0 || currentOwner == character.ownerID || character.canUseEnemyTiles;
    if (allowed && board.canPlayTile(*this)) return true;
    if (liveBattle()) {
        addEffect(*this, "tileXEffect");
        SoundManager::playSoundByName("tileErrorSound");
    }
    return false;
}

std::int32_t Tile::intrinsicAdjustedValue(const Character& character) const {
    // The result is rounded down: a value of 25 with a modifier of 1.5 gives 37.5 and so 37.
    return toInt32(std::floor(currentValue * character.intrinsicModifier(damageType)));
}

void Tile::Clone(const Tile& other) {
    id = other.id;
    currentValue = other.currentValue;
    currentLetter = other.currentLetter;
    currentOwner = other.currentOwner;
    currentPosition = other.currentPosition;
    isVacant = other.isVacant;
    letterMultiplier_ = other.letterMultiplier_;
    wordMultiplier_ = other.wordMultiplier_;
    letterEnergyMultiplier_ = other.letterEnergyMultiplier_;
    wordEnergyMultiplier_ = other.wordEnergyMultiplier_;
    damageType = other.damageType;
    if (auto shader = getChildByName("achievementShader")) shader->setVisible(false);
    const auto& theirs = other.modifier_;
    // The copy gets a modifier object of its own, loaded by the same id with the same user and
    // target. Sharing the pointer would let turn updates on one tile change the other.
    if (theirs && theirs->id) {
        auto copy = std::make_shared<TileModifier>();
        copy->setByID(*theirs->id, theirs->user(), theirs->target());
        setCurrentTileModifier(std::move(copy));
    }
}

void Tile::updateModifier() {
    if (!modifier_) return;
    // The modifier may reload itself as another one; the tile keeps it alive meanwhile.
    const auto modifier = modifier_;
    // The id is copied by value because update() may change it, and the comparison at the end
    // needs the old one.
    const auto before = modifier->id;
    if (!modifier->update()) {
        // While a game is loading its data, an expiring modifier is removed without its exit
        // animation.
        const bool silent = GameScreen::CURRENT_GAME && GameScreen::CURRENT_GAME->isLoadingData;
        if (!modifier->exitAnimation.empty() && !silent) addEffect(*this, modifier->exitAnimation);
        setCurrentTileModifier(nullptr);
        return;
    }
    if (modifier->id != before && modifier->id) showOverlay(*modifier->id);
}

void Tile::cycleTileType() {
    if (tileTags.empty()) return;
    size_t next = 0;
    for (size_t i = 0; i < tileTags.size(); ++i) {
        // With the tags n, r, b and the current tag b at index 2, (2 + 1) % 3 gives 0 and the
        // cycle returns to n. A tag that is not in the list also leads to the first one.
        if (tileTags[i] == tag) next = (i + 1) % tileTags.size();
    }
    setByTag(tileTags[next]);
}

void Tile::cycleTileVacancy() {
    // A square with owner -1 keeps its vacancy flag, whatever it is.
    if (currentOwner == -1) return;
    isVacant = !isVacant;
    SetFrame();
}

void Tile::startFlashEffect() {
    if (liveBattle()) addEffect(*this, "tileFlashEffect");
}

double Tile::letterMultiplier() const {
    // Without a modifier the factor is 1. A type value of 2 under a modifier value of 3 gives 6,
    // and the stored type value stays 2, so removing the modifier needs no correction.
    return letterMultiplier_ * (modifier_ ? modifier_->letterMultiplier : 1);
}
double Tile::wordMultiplier() const {
    return wordMultiplier_ * (modifier_ ? modifier_->wordMultiplier : 1);
}
double Tile::letterEnergyMultiplier() const {
    return letterEnergyMultiplier_ * (modifier_ ? modifier_->letterEnergyMultiplier : 1);
}
double Tile::wordEnergyMultiplier() const {
    return wordEnergyMultiplier_ * (modifier_ ? modifier_->wordEnergyMultiplier : 1);
}

void Tile::eventButtonClick() {
    dispatchEvent(pf::Event(TILE_MOUSE_CLICK, true));
}

void Tile::resetShared() {
    // After this, typing a tile throws until tileTypes is filled again, and cycleTileType does
    // nothing while the tag list is empty. Existing tiles keep their own fields.
    tileTypes = {};
    tileTags.clear();
    INVERT_OWNED_TILES = false;
    TILE_HEIGHT_ADJUSTMENT = 0;
    TILE_HELP_PAUSED = false;
    helpRequest = nullptr;
}

} // namespace vz
