/*
 * Runs the robots' powers and the words that powers put on the row. A click draws a seed,
 * activates the power, saves the move and then applies its effects; forceLoadAbility does the same
 * with a given seed while a battle is being restored, without saving again. A power may replay the
 * side's last word or play random tiles; after other clicked powers the word is rebuilt so that it
 * is judged and valued under the new rules. applyRecordedWord lays out a recorded word and fires
 * it directly.
 */
#include "battle/BattleScreen.hpp"
#include "battle/ComputerOpponent.hpp"
#include "battle/PowerButton.hpp"
#include "content/MatchRobot.hpp"
#include "content/RobotOperations.hpp"
#include "core/SoundManager.hpp"
#include "effects/WeaponEffect.hpp"

#include <cmath>

namespace vz {

namespace pf = platform;

namespace {

constexpr double POWER_DARKNESS = 0.8;
constexpr double CHARGE_LEVEL_DIVISOR = 400;
const std::string WEAPON_CHANNEL = "weaponSound";

// Gives null for a robot of another type, and callers then skip the power's animation.
MatchRobot* robotOf(const pf::DisplayObjectPtr& robot) {
    return dynamic_cast<MatchRobot*>(robot.get());
}

} // namespace

// Slots that are empty or hold another kind of widget are left out, so an index in the result need
// not be the slot's number.
std::vector<std::shared_ptr<PowerButton>> BattleScreen::powerButtons(bool player) const {
    std::vector<std::shared_ptr<PowerButton>> buttons;
    const auto& side = player ? std::vector{playerPower1, playerPower2, playerPower3}
                              : std::vector{enemyPower1, enemyPower2, enemyPower3};
    for (const auto& widget : side) {
        if (auto button = std::dynamic_pointer_cast<PowerButton>(widget)) buttons.push_back(button);
    }
    return buttons;
}

void BattleScreen::enablePlayerPowerButton(bool on) {
    for (const auto& button : powerButtons(true)) {
        if (on) {
            button->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                     &BattleScreen::eventClickPowerButton);
        } else {
            button->removeEventListener(ButtonClass::BUTTON_CLICK, this,
                                        &BattleScreen::eventClickPowerButton);
        }
        button->setIsActive(on);
    }
}

void BattleScreen::eventClickPowerButton(pf::Event& event) {
    if (HELP_ENABLED || !allowInterfaceActions || shotInFlight_ || !playerCharacter) return;
    const auto* button = dynamic_cast<const PowerButton*>(event.currentTarget());
    if (!button) return;
    const auto power = playerCharacter->getAbilityByLabel(button->label());
    // A power marked automatic cannot be set off by a click.
    if (!power || power->auto_) return;
    // Drawn here rather than inside the activation, so the number that drove the power can be
    // saved with the move.
    const std::int32_t seed = Ability::drawSeed();
    if (!playerCharacter->activateAbility(power->powerName, tileBoard_.get(), wordRow_.get(),
                                          seed)) {
        return;
    }
    turnActionMade = true;
    const std::int32_t index = playerCharacter->getAbilityIndexByName(power->powerName);
    // Saved after the activation, so the letters are those the power left on the board, and before
    // any free reload changes them.
    saveGameData(std::to_string(index), std::to_string(seed),
                 tileBoard_ ? tileBoard_->GetAllLetters({0, 1, 2}, true, true) : std::string());
    if (auto* robot = robotOf(playerMecha)) robot->addToStateQueue(power->powerName);
    darkenBackgroundTo(POWER_DARKNESS);
    if (playerCharacter->tempWordHint) getBestWordHint();
    // Replaying the last word takes precedence over random tiles when both are set. Either way the
    // power fills the row itself, so the rebuild further down is skipped.
    const bool autoWord =
        playerCharacter->replayLastWord() || playerCharacter->playRandomTiles() > 0;
    if (playerCharacter->replayLastWord()) {
        replayLastWord(*playerCharacter);
    } else if (playerCharacter->playRandomTiles() > 0) {
        playRandomTiles(*playerCharacter, playerCharacter->playRandomTiles());
    }
    updateAttackStrength();
    applyAbilityEffects(*playerCharacter, *power);
    updateEnergyReadouts();
    // If the new rules refuse a tile of the old word, the method ends here and no free reload
    // follows.
    if (!autoWord && !rebuildWordRow()) return;
    if (playerCharacter->freeReload()) ReloadLetters();
}

// Stops at the first tile that cannot be placed and leaves the earlier ones on the row. An empty
// row needs no work and gives true.
bool BattleScreen::rebuildWordRow() {
    // The word is judged and valued again under the power: taken back whole and spelled anew.
    for (const std::int32_t position : WordboardClicked(nullptr, true)) {
        if (!tileBoard_ || !TileClicked(tileBoard_->GetTile(position))) return false;
    }
    return true;
}

void BattleScreen::applyAbilityEffects(const Character& character, const Ability& power) {
    // A power that names no charge or gun type keeps the one already active.
    if (!power.chargeType.empty()) activeChargeType = power.chargeType;
    if (!power.gunType.empty()) activeGunType = power.gunType;
    SoundManager::playSoundByName(character.weaponChargeSound(currentWordValue), WEAPON_CHANNEL);
    WeaponEffect charge;
    charge.drawChargeEffect(currentWordValue / CHARGE_LEVEL_DIVISOR, 0, 0, activeChargeType);
}

void BattleScreen::forceLoadAbility() {
    // Cleared at the start, so the power is forced only once whichever way this method ends.
    forceTurnActionAtEndOfLoad = false;
    const auto& side = currentTurn_ ? playerCharacter : enemyCharacter;
    const auto& robot = currentTurn_ ? playerMecha : enemyMecha;
    const auto power = side->getAbilityByIndex(forceTurnActionIndex);
    if (!power || !side->activateAbilityByIndex(forceTurnActionIndex, tileBoard_.get(),
                                                wordRow_.get(), forceTurnActionSeed)) {
        // The turn goes on without it rather than wait for a power that cannot come.
        handOverFirstTurn();
        return;
    }
    if (auto* r = robotOf(robot)) r->addToStateQueue(power->powerName);
    if (side->tempWordHint) getBestWordHint();
    bool wordPlaced = true;
    if (side->replayLastWord()) {
        replayLastWord(*side);
    } else if (side->playRandomTiles() > 0) {
        playRandomTiles(*side, side->playRandomTiles());
    } else {
        wordPlaced = false;
    }
    if (side->freeReload()) ReloadLetters();
    updateAttackStrength();
    applyAbilityEffects(*side, *power);
    updateEnergyReadouts();
    // The computer's turn was cut short after the power: it goes on to its word, as it does
    // after a power in play; nothing else would end the turn.
    if (!currentTurn_ && !wordPlaced && !Startup::IS_MULTIPLAYER_GAME && outcome_.empty()) {
        setTimerAction("startEnemyTurn", wordBuildDelay());
    }
}

// Puts the side's last word back on the row as if it had been spelled again. While loading it
// stops once the letters are in place; otherwise it also locks the tiles, values the word and
// prepares the shot.
void BattleScreen::replayLastWord(Character& side) {
    if (!wordRow_) return;
    for (const std::int32_t position : wordRow_->PopToTile(nullptr)) {
        if (tileBoard_) tileBoard_->SetVacant(position, false);
    }
    currentWord.clear();
    autoloadTiles.clear();
    for (const auto& tile : side.lastWordPlayed()) {
        auto copy = std::make_shared<Tile>();
        // Copies go into autoloadTiles, so the tiles in the side's stored last word are not
        // themselves placed on the row.
        copy->Clone(*tile);
        wordRow_->PushTile(*copy, false);
        currentWord += copy->currentLetter;
        autoloadTiles.push_back(std::move(copy));
    }
    showQueryWord();
    computerOpponent().enemyAttackWord = currentWord;
    if (isLoadingData) return;
    const bool playerSide = &side == playerCharacter.get();
    const auto& robot = playerSide ? playerMecha : enemyMecha;
    if (dynamic_cast<FireSequence*>(robot.get())) {
        // This word does not pass through SubmitWord, so the listener that fires the weapon is
        // added here.
        robot->addEventListener(FireSequence::FIRE_WEAPON, this, &BattleScreen::eventFireWeapon);
    }
    wordRow_->enableTiles(false);
    if (tileBoard_) tileBoard_->enableTiles(false);
    currentWordValue = playerSide ? calculateAdjustedScore(*enemyCharacter, playerGun)
                                  : calculateAdjustedScore(*playerCharacter, enemyGun);
    // A side that has fired nothing yet has no word to glow.
    attachGlow(!autoloadTiles.empty());
    // The computer fires the word as it fires a spelled one, once the wait after a last letter
    // is over; the robot's power animation has played by then.
    if (!playerSide && !Startup::IS_MULTIPLAYER_GAME) {
        // The delay depends on the word's length, so currentWord must be complete by now.
        setTimerAction("buildEnemyWord", ComputerOpponent::fireDelay(currentWord.size()));
    }
}

// Lays out a recorded word and fires it without a dictionary check. The positions must exist on
// the board, as each tile is dereferenced unchecked, and their letters are appended to whatever
// currentWord holds.
void BattleScreen::applyRecordedWord(Character& side, const std::string& positions) {
    if (!wordRow_ || !tileBoard_) return;
    wordRow_->Initialize();
    if (side.replayLastWord()) {
        // The last word's tiles come back once: the text starts empty, never doubled.
        currentWord.clear();
        for (const auto& tile : side.lastWordPlayed()) {
            wordRow_->PushTile(*tile, false);
            currentWord += tile->currentLetter;
        }
    } else {
        std::size_t start = 0;
        while (start <= positions.size()) {
            // When no comma is left, find gives npos and min cuts it to the text's length. For
            // "4,17,9" the pieces start at 0, 2 and 5; the last ends at 6, start becomes 7 and the
            // loop stops.
            const std::size_t end = std::min(positions.find(',', start), positions.size());
            const int position = TurnData::readInteger(positions.substr(start, end - start));
            const auto& tile = tileBoard_->GetTile(position);
            wordRow_->PushTile(*tile, false);
            currentWord += tile->currentLetter;
            tileBoard_->SetVacant(position, true);
            start = end + 1;
        }
    }
    showQueryWord();
    eventFireWeapon();
}

} // namespace vz
