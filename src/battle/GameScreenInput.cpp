/*
 * Turns taps and pointer releases into words, shots and help cards. A tile click is routed by name
 * prefix to TileClicked, which adds a letter, or to WordboardClicked, which takes letters back;
 * both keep currentWord, the word row and the board's vacant cells in step and end in
 * afterWordChange, which revalues the word and switches the glow. A release over the enemy robot
 * goes to SubmitWord, and one over the player's robot offers a reload. SubmitWord sets
 * shotInFlight_, which holds off further taps and shots, while HELP_ENABLED turns taps into help
 * cards.
 */
#include "battle/BattleScreen.hpp"
#include "battle/TurnTimer.hpp"
#include "battle/WordInfo.hpp"
#include "content/Character.hpp"
#include "content/GameMain.hpp"
#include "content/RobotOperations.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "effects/WeaponEffect.hpp"
#include "help/HelpSystem.hpp"
#include "platform/event.hpp"
#include "platform/runtime.hpp"
#include "platform/sprite.hpp"
#include "ui/CursorClass.hpp"

#include <algorithm>
#include <numbers>

namespace vz {

namespace pf = vz::platform;

namespace {

// Lower values are raised to this, so the beam's half-height is at least 100 / 4000 = 2.5% of the
// row's height.
constexpr double GLOW_FLOOR = 100;
constexpr double GLOW_SCALE = 4000;
constexpr double CHARGE_SCALE = 400;
// Releases this close above the word row (or lower) never fire or reload.
constexpr double RELEASE_MARGIN = 40;
const std::string WEAPON_CHANNEL = "weaponSound";

// With a start of 0, rfind can match only at the very beginning, so the rest of the text is not
// searched.
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

// Dereferences without a check, as defender() does: both characters must exist before either is
// called.
Character& BattleScreen::mover() const {
    return currentTurn_ ? *playerCharacter : *enemyCharacter;
}

Character& BattleScreen::defender() const {
    return currentTurn_ ? *enemyCharacter : *playerCharacter;
}

void BattleScreen::changeCursor(const std::string& state) const {
    if (CursorClass::activeCursor) CursorClass::activeCursor->changeCursor(state);
}

// The click listener changes only when tilesOpen_ does, so repeated calls add it once. The board
// is told on each call, because startMpWait and replayLastWord switch it directly and leave
// tilesOpen_ as it was.
void BattleScreen::enableTiles(bool on) {
    if (on && !tilesOpen_) {
        addEventListener(Tile::TILE_MOUSE_CLICK, this, &BattleScreen::tileClickHandler);
    } else if (!on && tilesOpen_) {
        removeEventListener(Tile::TILE_MOUSE_CLICK, this, &BattleScreen::tileClickHandler);
    }
    tilesOpen_ = on;
    if (tileBoard_) tileBoard_->enableTiles(on);
}

void BattleScreen::tileClickHandler(pf::Event& event) {
    if (isLoadingData || replayMode || !tileBoard_ || !wordRow_) return;
    auto* tapped = dynamic_cast<Tile*>(event.target());
    if (!tapped) return;
    if (startsWith(tapped->name(), "wordTile")) {
        WordboardClicked(tapped);
    } else if (startsWith(tapped->name(), "tile")) {
        TileClicked(tileBoard_->GetTile(tapped->currentPosition));
    }
}

void BattleScreen::refreshPanelForMover() {
    updateExtendedInfoDamage();
    updateExtendedInfoEnergy();
    if (!currentTurn_) return;
    updateExtendedInfoDamage(0, playerCharacter->tempDamageMultiply());
    updateExtendedInfoEnergy(0, playerCharacter->tempEnergyMultiply());
}

// Returns true only when the tile's letter has joined the word; rebuildWordRow stops at the first
// false.
bool BattleScreen::TileClicked(const std::shared_ptr<Tile>& tile) {
    if (!tile || !tileBoard_ || !wordRow_) return false;
    // While play is blocked, the tap explains the tile and its modifier and leaves the word alone.
    if (HELP_ENABLED || !allowInterfaceActions || shotInFlight_) {
        HelpSystem::showHelp("tile_" + tile->id.value_or(""), true);
        if (const auto& modifier = tile->currentTileModifier()) {
            HelpSystem::showHelp("modifier_" + modifier->id.value_or(""), true);
        }
        return false;
    }
    Character& side = mover();
    if (currentTurn_) dismissReloadButton();
    if (!tile->canSelect(side, *tileBoard_)) return false;
    refreshPanelForMover();
    // The card teaches the player's own taps, not the computer's.
    if (currentTurn_) HelpSystem::showHelp("tileTapped");
    // Text and row must both grow before legalWordCheck runs below: it looks up currentWord but
    // counts the tiles in the row.
    currentWord += tile->currentLetter;
    showQueryWord();
    wordRow_->PushTile(*tile, playerCharacter->displayExtendedInfo);
    tileBoard_->SetVacant(tile->currentPosition, true);
    SoundManager::playSoundByName(side.tileClickSound);
    afterWordChange(currentTurn_, legalWordCheck(side), false, true);
    return true;
}

// Takes tiles off the row and frees their board cells, returning those positions so that
// rebuildWordRow can spell the word again. A null tile takes back the whole word; silent
// suppresses both the undo and the charge sound.
std::vector<std::int32_t> BattleScreen::WordboardClicked(const Tile* wordTile, bool silent) {
    if (!tileBoard_ || !wordRow_) return {};
    if (currentTurn_) dismissReloadButton();
    refreshPanelForMover();
    const auto before = wordRow_->length();
    auto positions = wordRow_->PopToTile(wordTile);
    for (const auto position : positions)
        tileBoard_->SetVacant(position, false);
    // The text loses one character per tile that left the row: going from 5 tiles to 2 cuts 3
    // characters. The min below keeps the unsigned subtraction from wrapping when the text is
    // shorter than that.
    const auto removed = static_cast<std::size_t>(std::max(0, before - wordRow_->length()));
    currentWord.erase(currentWord.size() - std::min(removed, currentWord.size()));
    showQueryWord();
    if (!silent) SoundManager::playSoundByName(mover().tileUndoSound);
    afterWordChange(currentTurn_, legalWordCheck(mover()), silent, false);
    return positions;
}

// Settles value, sound and glow after a change to the word. The player's legal word is revalued on
// each change, even a silent one; the computer's only when a letter was added, so its value and
// glow stay put while it takes letters back. An illegal word loses the glow but keeps the old
// currentWordValue.
void BattleScreen::afterWordChange(bool playerTurn, bool legal, bool silent, bool added) {
    if (!legal) {
        attachGlow(false);
        // The player's own charge sound for the value last known.
        if (!added && !silent) {
            SoundManager::playSoundByName(playerCharacter->weaponChargeSound(currentWordValue),
                                          WEAPON_CHANNEL);
        }
        return;
    }
    if (playerTurn) {
        if (added) HelpSystem::showHelp("playerLegalWord");
        currentWordValue = calculateAdjustedScore(*enemyCharacter, playerGun);
        calculateAdjustedEnergy();
        if (!silent) {
            SoundManager::playSoundByName(playerCharacter->weaponChargeSound(currentWordValue),
                                          WEAPON_CHANNEL);
        }
    } else if (added) {
        currentWordValue = calculateAdjustedScore(*playerCharacter, enemyGun);
        calculateAdjustedEnergy();
        SoundManager::playSoundByName(enemyCharacter->weaponChargeSound(currentWordValue),
                                      WEAPON_CHANNEL);
    }
    if (playerTurn || added) attachGlow(true);
}

// Length is counted in tiles, with a floor of 2 whatever the character allows. A limit of -1 means
// none: with a minimum of 4 and a maximum of -1, 3 tiles fail and 9 pass if the dictionary has the
// word.
bool BattleScreen::legalWordCheck(const Character& character) const {
    const auto n = wordRow_ ? wordRow_->length() : 0;
    if (n < 2 || !myGame || !myGame->TestWord(currentWord)) return false;
    const auto shortest = character.minWordLength();
    const auto longest = character.maxWordLength();
    if (shortest != -1 && n < shortest) return false;
    if (longest != -1 && n > longest) return false;
    return true;
}

// Adds or removes the per-frame listener only on a real change, so it is never registered twice. A
// repeated "off" still wipes the band. A change of state needs wordRow_ to exist.
void BattleScreen::attachGlow(bool on) {
    if (on == glowAttached_) {
        if (!on) clearValidWordGlow();
        return;
    }
    glowAttached_ = on;
    if (on) {
        wordRow_->addEventListener(pf::Event::ENTER_FRAME, this,
                                   &BattleScreen::eventSetValidWordGlow);
    } else {
        wordRow_->removeEventListener(pf::Event::ENTER_FRAME, this,
                                      &BattleScreen::eventSetValidWordGlow);
        clearValidWordGlow();
    }
}

void BattleScreen::clearValidWordGlow() {
    if (auto* band = dynamic_cast<pf::Sprite*>(wordChargeEffect.get())) band->graphics().clear();
}

// Redraws the beam behind the word on each frame while the glow is attached. For a value of 1000,
// a row 80 high and random() at 0, k is 0.25 and half is 20, so the band is 40 high.
void BattleScreen::eventSetValidWordGlow() {
    Character& side = mover();
    double value = currentWordValue;
    // Under this power the energy also counts towards the attack, so the beam shows the sum.
    if (side.tempEnergyToAttack) value += calculateAdjustedEnergy();
    value = std::max(value, GLOW_FLOOR);
    const double k = value / GLOW_SCALE * (1 + pf::runtime().random() * 0.05);
    const double width = Startup::DEVICE_RECT.width;
    const double h = wordRow_->height();
    const double half = h * k;
    auto* band = dynamic_cast<pf::Sprite*>(wordChargeEffect.get());
    if (!band) return;
    // The band's origin sits on the row's middle and the rectangle runs from -half to half, so the
    // beam grows evenly both ways.
    band->setY(wordRow_->y() + h / 2);
    auto& g = band->graphics();
    g.clear();
    const double a = 1 - pf::runtime().random() * 0.25;
    const std::uint32_t colour = side.color;
    // The outer stops are transparent, the side's colour peaks at 55 and 200, and the core from 75
    // to 180 is white.
    g.beginGradientFill(pf::GradientType::Linear,
                        {colour, colour, 0xFFFFFF, 0xFFFFFF, colour, colour}, {0, a, a, a, a, 0},
                        {0, 55, 75, 180, 200, 255},
                        pf::Matrix::gradientBox(width, 2 * half, 90, -half, -half));
    g.drawRect(0, -half, width, 2 * half);
    g.endFill();
    if (weaponEffectSource) {
        // Linked again on each frame, so the charge follows whichever side is moving. A value of
        // 1000 draws at 1000 / 400 = 2.5, and the floor of 100 gives 0.25.
        weaponEffectSource->linkToCharacter(currentTurn_ ? playerCharacter : enemyCharacter);
        weaponEffectSource->drawChargeEffect(value / CHARGE_SCALE, 0, 0, activeChargeType);
    }
}

void BattleScreen::eventPointerReleased(pf::MouseEvent& event) {
    // A release on a burst button is that button's tap, not a gesture over the robot beneath.
    for (const auto* on = dynamic_cast<const pf::DisplayObject*>(event.target()); on;
         on = on->parent()) {
        if (on == healBurstButton.get() || on == energyBurstButton.get()) return;
    }
    eventFireOrReload(event.stageX, event.stageY);
}

// Acts only on the player's turn, with the match undecided, no shot under way, and neither the
// pause menu nor a help card on show.
void BattleScreen::eventFireOrReload(double x, double y) {
    if (!outcome_.empty() || !allowInterfaceActions || shotInFlight_) return;
    if (currentPauseMenu && currentPauseMenu->parent() == this) return;
    if (auto cards = HelpSystem::targetMC.lock(); cards && cards->numChildren() > 0) return;
    // The row's position and the robots' bounds are measured in this screen's space, so the stage
    // point is converted first. With the row at y 600, a release at 560 counts and one at 561 does
    // not.
    const pf::Point local = globalToLocal({x, y});
    if (!wordRow_ || local.y > wordRow_->y() - RELEASE_MARGIN || !currentTurn_) return;
    // Tests the bounding box, edges included, not the robot's outline. The enemy is tried first,
    // so where the boxes overlap the release fires.
    auto inside = [&](const pf::DisplayObjectPtr& robot) {
        if (!robot) return false;
        const auto box = robot->getBounds(this);
        return local.x >= box.x && local.x <= box.x + box.width && local.y >= box.y &&
               local.y <= box.y + box.height;
    };
    if (inside(enemyMecha)) {
        WordInfo::DISABLE_SEND_DATA = false;
        SubmitWord(true);
    } else if (inside(playerMecha)) {
        showReloadButton();
    }
}

// Starts the shot and returns true once it is under way. Help mode and blocked controls stop only
// pointer calls; other callers pass those gates. A power that plays random tiles may fire without
// a legal word.
bool BattleScreen::SubmitWord(bool fromPointer) {
    if (shotInFlight_) return false;
    if (fromPointer && (HELP_ENABLED || !allowInterfaceActions)) return false;
    if (fromPointer) WordInfo::DISABLE_SEND_DATA = false;
    Character& side = mover();
    // A recorded word fires in the replay even where the local dictionary lacks it.
    if (!replayMode && !legalWordCheck(side) && side.playRandomTiles() <= 0) return false;
    if (auto clock = std::dynamic_pointer_cast<TurnTimer>(currentTurnTimer)) {
        clock->pauseTurnTimer();
    }
    enableTiles(false);
    shotInFlight_ = true;
    const auto& robot = currentTurn_ ? playerMecha : enemyMecha;
    if (currentTurn_) changeCursor("fromRed");
    auto* sequence = dynamic_cast<FireSequence*>(robot.get());
    if (!sequence) {
        // A robot without a fire sequence fires at once.
        eventFireWeapon();
        return true;
    }
    // The listener goes on before the sequence starts, so that FIRE_WEAPON cannot come before
    // anyone hears it.
    robot->addEventListener(FireSequence::FIRE_WEAPON, this, &BattleScreen::eventFireWeapon);
    sequence->activateFireSequence();
    return true;
}

// Returns at once when the mode already matches, which keeps the click listeners and the overlay
// paired with HELP_ENABLED. A control added to this list also needs a card in showHelpOnClick.
void BattleScreen::setHelpMode(bool on, bool cursor) {
    if (on == HELP_ENABLED) return;
    HELP_ENABLED = on;
    const std::vector<pf::DisplayObjectPtr> targets = {
        playerMecha, enemyMecha,      pauseButton,     playerHealth,
        enemyHealth, wordCheckButton, healBurstButton, energyBurstButton};
    for (const auto& target : targets) {
        if (!target) continue;
        if (on) {
            target->addEventListener(pf::MouseEvent::CLICK, this, &BattleScreen::showHelpOnClick);
        } else {
            target->removeEventListener(pf::MouseEvent::CLICK, this,
                                        &BattleScreen::showHelpOnClick);
        }
    }
    if (helpOverlay) {
        if (on) {
            // The overlay goes in just under the help layer: with the layer at index 5 it is
            // inserted at 4. If the layer is not a direct child, 1 is used and the overlay goes to
            // the bottom.
            const int index = helpLayer->parent() == this ? getChildIndex(helpLayer.get()) : 1;
            addChildAt(helpOverlay, std::max(0, index - 1));
        } else if (helpOverlay->parent() == this) {
            removeChild(helpOverlay.get());
        }
    }
    if (cursor) changeCursor(on ? "toHelp" : "fromHelp");
}

void BattleScreen::eventEnterHelpInterface() {
    setHelpMode(!HELP_ENABLED, true);
}

void BattleScreen::doneWithPointHelp() {
    // This has to come before the flag is cleared, because setHelpMode does nothing when the flag
    // is already false.
    if (helpOverlay && helpOverlay->parent() == this) setHelpMode(false, true);
    HELP_ENABLED = false;
}

void BattleScreen::removeHelpInterface() {
    if (HELP_ENABLED) {
        setHelpMode(false, false);
    } else {
        HelpSystem::showNextHelp();
    }
}

// Matches on currentTarget, the object the listener was put on, so a click on a part inside a
// robot or button still finds its card.
void BattleScreen::showHelpOnClick(pf::Event& event) {
    const auto* target = event.currentTarget();
    const std::vector<std::pair<pf::DisplayObjectPtr, const char*>> keys = {
        {playerMecha, "quickHelpPlayer"},        {enemyMecha, "quickHelpEnemy"},
        {pauseButton, "quickHelpMenu"},          {wordCheckButton, "quickHelpWordCheck"},
        {playerHealth, "quickHelpHealth"},       {enemyHealth, "quickHelpHealth"},
        {healBurstButton, "quickHelpHealBurst"}, {energyBurstButton, "quickHelpEnergyBurst"}};
    for (const auto& [object, key] : keys) {
        if (object && object.get() == target) {
            HelpSystem::showHelp(key, true);
            return;
        }
    }
}

} // namespace vz
