/*
 * Resolves a fired word and keeps the screen's readouts in step with the characters. A robot's
 * FIRE_WEAPON event reaches eventFireWeapon, which counts the word and has fireSide score it
 * through WordScore and apply damage, energy, credits and effects. Depending on the words the side
 * has left, the same side goes on or SwitchPlayers ends the turn. While isLoadingData is set, the
 * same path still changes health and energy but leaves out sounds, weapon effects, credits and
 * timers. The update methods read the characters' current values and can be called again at will.
 */
#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/ComputerOpponent.hpp"
#include "battle/HealthBar.hpp"
#include "battle/PowerButton.hpp"
#include "battle/TurnTimer.hpp"
#include "battle/WordScore.hpp"
#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "content/MatchRobot.hpp"
#include "content/RobotOperations.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "content/XMLHandler.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "economy/IAP.hpp"
#include "effects/WeaponEffect.hpp"
#include "help/HelpSystem.hpp"
#include "platform/text_field.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string WEAPON_CHANNEL = "weaponSound";
constexpr double FEEDBACK_ABOVE_BOARD = 60;
constexpr double PLAYER_MUZZLE_X = 280, OPPONENT_MUZZLE_X = 440, MUZZLE_Y = 175;

// A panel that is missing or is no container, and a field that is missing or is no text field, are
// skipped silently.
void setText(const pf::DisplayObjectPtr& panel, const std::string& field, const std::string& text) {
    auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(panel.get());
    if (!holder) return;
    if (auto* label = dynamic_cast<pf::TextField*>(holder->getChildByName(field).get())) {
        label->setText(text);
    }
}

std::string grouped(std::int32_t value) {
    // Widened to 64 bits first, because the absolute value of the smallest 32-bit integer does not
    // fit in 32 bits.
    const std::string digits = std::to_string(std::abs(static_cast<std::int64_t>(value)));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains. For 1234567 that is at i =
        // 1 with six left and i = 4 with three left, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

} // namespace

void BattleScreen::updateExtendedInfoDamage(double base, double factor) {
    const auto text = WordScore::panelText(base, factor);
    setText(extendedInfoPanel, "damageBase", text.base);
    setText(extendedInfoPanel, "damageBonus", text.bonus);
    setText(extendedInfoPanel, "damageTotal", text.total);
}

void BattleScreen::updateExtendedInfoEnergy(double base, double factor) {
    const auto text = WordScore::panelText(base, factor);
    setText(extendedInfoPanel, "energyBase", text.base);
    setText(extendedInfoPanel, "energyBonus", text.bonus);
    setText(extendedInfoPanel, "energyTotal", text.total);
}

// Scores the word on the row for the side to move. It also writes the base and bonus to the info
// panel, so calling it is not free of effects.
std::int32_t BattleScreen::calculateAdjustedScore(const Character& target,
                                                  const std::vector<double>& positionFactors) {
    const auto value =
        WordScore::calculateAdjustedScore(wordRow_->tileArray(), mover(), target, positionFactors);
    updateExtendedInfoDamage(value.base, value.factor);
    return value.total;
}

std::int32_t BattleScreen::calculateAdjustedEnergy() {
    const auto value = WordScore::calculateAdjustedEnergy(wordRow_->tileArray(), mover());
    updateExtendedInfoEnergy(value.base, value.factor);
    return value.total;
}

// Refreshes the preview of the word being built. If the word is not legal, currentWordValue and
// the panel keep what they had.
void BattleScreen::updateAttackStrength() {
    if (!wordRow_ || !legalWordCheck(mover())) return;
    currentWordValue = calculateAdjustedScore(defender(), currentTurn_ ? playerGun : enemyGun);
    // Called for its effect on the panel; the returned total is not needed here.
    calculateAdjustedEnergy();
}

void BattleScreen::updateHealthReadouts() {
    for (const auto& [bar, side] :
         {std::pair{playerHealth, playerCharacter}, std::pair{enemyHealth, enemyCharacter}}) {
        if (auto* health = dynamic_cast<MatchHealthBar*>(bar.get()); health && side) {
            health->setNewHealthLevel(side->curHealth);
            health->setNewMaxHealLevel(side->maxHealingLevel);
        }
    }
}

void BattleScreen::updateEnergyReadouts() {
    struct Side {
        std::shared_ptr<pf::DisplayObjectContainer> bar;
        std::shared_ptr<Character> character;
        std::vector<std::shared_ptr<pf::DisplayObjectContainer>> powers;
        bool moving;
    };
    for (const Side& side : {Side{playerHealth,
                                  playerCharacter,
                                  {playerPower1, playerPower2, playerPower3},
                                  currentTurn_},
                             Side{enemyHealth,
                                  enemyCharacter,
                                  {enemyPower1, enemyPower2, enemyPower3},
                                  !currentTurn_}}) {
        if (!side.character) continue;
        if (auto* bar = dynamic_cast<HealthBar*>(side.bar.get())) {
            bar->setNewEnergyLevel(side.character->curEnergy);
        }
        const auto& abilities = side.character->abilities();
        for (std::size_t i = 0; i < side.powers.size(); ++i) {
            auto* button = dynamic_cast<PowerButton*>(side.powers[i].get());
            if (!button) continue;
            button->setNewEnergyLevel(side.character->curEnergy);
            // A side may have fewer abilities than its three buttons, so the index is tested
            // before the ability is read. A power lights up only on the side that is to move.
            button->powerIsActive(side.moving && i < abilities.size() && abilities[i] &&
                                  abilities[i]->isActive);
        }
    }
}

void BattleScreen::updateScreenAssets() {
    updateEnergyReadouts();
    updateAttackStrength();
    updateHealthReadouts();
}

// WordScore picks the praise for the damage, or none. A result may have a sound without a title,
// and then no notice is shown.
void BattleScreen::speakFeedback(double damage) {
    const auto tuning =
        WordScore::FeedbackTuning::fromElement(gameScreenXML->coreXML().child("feedbackSpeech"));
    const auto said = WordScore::feedback(damage, tuning);
    if (!said) return;
    SoundManager::playSoundByName(said->sound);
    if (said->title) {
        Startup::displayNotifier(*said->title, grouped(said->damage) + " DAMAGE", "damage",
                                 tileBoardYTarget + FEEDBACK_ABOVE_BOARD);
    }
}

// Applies one fired word for one side. The caller passes turnEnded as false, and it is set to true
// only when the side has no words left; a word that leaves the turn open returns early.
// eventFireWeapon must already have raised currentWordCount, which is compared with
// availableTurns() here.
void BattleScreen::fireSide(bool playerSide, bool& turnEnded) {
    Character& attacker = playerSide ? *playerCharacter : *enemyCharacter;
    Character& target = playerSide ? *enemyCharacter : *playerCharacter;
    const auto& gun = playerSide ? playerGun : enemyGun;
    const std::string word = currentWord;
    const auto tiles = wordRow_->tileArray();
    if (playerSide) {
        HelpSystem::showHelp("playerAttack");
    } else {
        AI_FORCE_RECALCULATE = false;
        // Tests computer_ itself and not computerOpponent(), so a match without a computer side
        // does not create one here.
        if (computer_) computer_->aiWordChosen.clear();
        HelpSystem::showHelp("enemyAttack");
        if (HelpSystem::hasBeenTriggered("_playerPowerCharged")) {
            HelpSystem::showHelp("playerPowerCharged");
            HelpSystem::showHelp("ability" + playerCharacter->id);
            HelpSystem::showHelp("ability" + enemyCharacter->id);
        }
    }
    // The extra energy factor belongs to the player; the opponent's shots use 1.0.
    const auto shot =
        WordScore::scoreShot(tiles, attacker, target, gun, playerSide ? playerEnergyFactor : 1.0);
    updateExtendedInfoDamage(shot.damage.base, shot.damage.factor);
    updateExtendedInfoEnergy(shot.energy.base, shot.energy.factor);
    const double damage = shot.dealt, energy = shot.earned;
    if (!isLoadingData) {
        if (playerSide) {
            SoundManager::playMusicByName(enemyCharacter->getActionMusic());
            SoundManager::setNextSong(enemyCharacter->getBackgroundMusic());
        }
        SoundManager::playSoundByName(attacker.weaponFireSound(damage), WEAPON_CHANNEL);
    }
    addToPlayedWords(playerSide, damage, word);
    attacker.setLastWordPlayed(tiles);
    target.adjustHealth(-damage);
    // The attacker gets back a share of the damage dealt: 40 damage with a vampireHealth() of 0.25
    // heals 10.
    attacker.adjustHealth(damage * attacker.vampireHealth());
    // While this is set, the energy earned heals the attacker and does not charge its powers.
    if (attacker.tempEnergyToHealth) {
        attacker.adjustHealth(energy);
    } else {
        attacker.adjustEnergy(energy);
    }
    // Credits and statistics count only for words the player fires live, so loading or replaying a
    // match does not award them twice.
    if (playerSide && !isLoadingData && !replayMode) {
        // Added as doubles and then clamped, so a very large total stops at the integer limit and
        // does not overflow.
        creditsEarned =
            clampToInteger<std::int32_t>(static_cast<double>(creditsEarned) + shot.credits);
        // Online the credits are set aside in creditsAwaitingMove; otherwise they are paid at
        // once.
        if (Startup::IS_MULTIPLAYER_GAME) {
            creditsAwaitingMove = clampToInteger<std::int32_t>(
                static_cast<double>(creditsAwaitingMove) + shot.credits);
        } else if (shot.credits > 0 && Startup::CURRENT_IAP) {
            Startup::CURRENT_IAP->adjustCredits(shot.credits);
        }
        const std::string prefix = Startup::IS_MULTIPLAYER_GAME ? "mp" : "sp";
        Achievement::registerStatistic(prefix + "Attack", damage);
        Achievement::registerStatistic(prefix + "Energy", energy);
        Achievement::registerStatistic(prefix + "WordPlayed_" + word, 1, true);
        Achievement::registerStatistic(prefix + "WordLength", static_cast<double>(word.size()),
                                       true);
    }
    // Must follow scoreShot, which has to see the tiles as they were played.
    tileBoard_->cancelUsedTileModifiers(attacker);
    currentWord.clear();
    if (!isLoadingData) {
        if (weaponEffectSource) {
            weaponEffectSource->linkToCharacter(playerSide ? playerCharacter : enemyCharacter);
            // The effect grows with the damage, so 100 damage passes 2. The last signs make the
            // two sides shoot towards each other from their own muzzle positions.
            weaponEffectSource->drawFireEffect(damage / 50,
                                               playerSide ? PLAYER_MUZZLE_X : OPPONENT_MUZZLE_X,
                                               MUZZLE_Y, playerSide ? 1 : -1, activeGunType, this);
        }
        if (const auto impact = WordScore::shotImpact(playerSide, damage)) {
            Startup::addShake(impact->shake);
            Startup::addFlash(impact->flashAlpha, 0, 0, 0, "Red", impact->flashAlpha);
        }
        if (!playerSide && (Startup::IS_MULTIPLAYER_GAME || Startup::IS_QUICK_GAME)) {
            HelpSystem::showHelp("mpTakeDamage");
        }
    }
    if (target.curHealth <= 0) {
        if (!isLoadingData) SoundManager::combSoundByName(attacker.weaponFireSound(damage));
        endgameState(playerSide ? "victory" : "defeat");
        // A knockout uses up the remaining words, so that the test below cannot keep the turn
        // open. With three words allowed and one fired, the count goes from 1 to 3.
        currentWordCount = attacker.availableTurns();
    } else if (playerSide && !isLoadingData) {
        speakFeedback(damage);
    }
    auto clock = std::dynamic_pointer_cast<TurnTimer>(currentTurnTimer);
    // With two words allowed, the first gives 1 < 2 and the side goes on; the second gives 2 < 2,
    // which is false, and the turn ends.
    if (currentWordCount < attacker.availableTurns()) {
        // Runs during loading too, since the board must be refilled there as well; the clock and
        // the enemy's next pass are left to live play.
        ReloadEmptyLetters(true);
        if (!isLoadingData && !replayMode) {
            if (playerSide) {
                if (clock) clock->resumeTurnTimer();
                enableTiles(true);
            } else {
                if (clock) clock->pauseTurnTimer();
                setTimerAction("startEnemyTurn", wordBuildDelay());
            }
        }
        return;
    }
    turnEnded = true;
    if (isLoadingData) return;
    auto* aiming = dynamic_cast<MatchRobot*>((playerSide ? enemyMecha : playerMecha).get());
    auto* shooter = dynamic_cast<MatchRobot*>((playerSide ? playerMecha : enemyMecha).get());
    // The surviving side's robot takes aim as the turn passes to it. eventStartEnemyTurn accepts
    // "hero_aim" on the enemy's robot as ready to move.
    if (target.curHealth > 0 && aiming) {
        aiming->addToStateQueue("hero_aim");
        aiming->setCurrentPlayerState("hero_aim");
        // An empty state marks the shooter as at rest. eventStartEnemyTurn waits for this on the
        // player's robot before the computer may begin.
        if (shooter) shooter->setCurrentPlayerState("");
    }
}

void BattleScreen::eventFireWeapon() {
    if (!wordRow_ || !tileBoard_) return;
    // Read before fireSide, which may refill the board and the row, because the saved move needs
    // the positions as played.
    const std::string positions = wordRow_->getTilePositions();
    // Taken off both robots, whichever one fired, so that one submitted word is resolved once.
    for (const auto& robot : {playerMecha, enemyMecha}) {
        if (robot)
            robot->removeEventListener(FireSequence::FIRE_WEAPON, this,
                                       &BattleScreen::eventFireWeapon);
    }
    shotInFlight_ = false;
    // Raised before fireSide, which compares it with the words allowed and may set it to the
    // maximum on a knockout.
    ++currentWordCount;
    dismissReloadButton();
    // Kept in a local so that the whole shot, with its end-of-attack actions, is credited to the
    // side that fired.
    const bool playerSide = currentTurn_;
    bool turnEnded = false;
    fireSide(playerSide, turnEnded);
    (playerSide ? *playerCharacter : *enemyCharacter).endOfAttackActions(tileBoard_.get());
    // The move is recorded either way: SwitchPlayers receives the positions when the turn ends,
    // and a word that leaves the turn open is saved here. With no positions there is nothing to
    // save.
    if (turnEnded) {
        SwitchPlayers(positions, true);
    } else if (!positions.empty()) {
        saveGameData("A", positions, tileBoard_->GetAllLetters({0, 1, 2}, true, true), false);
    }
    // A shown word that leaves the turn open hands on to the next recorded move.
    if (replayMode && !turnEnded) setTimerAction("stepThroughReplay");
    currentWordValue = 0;
    updateEnergyReadouts();
    updateExtendedInfoDamage();
    updateExtendedInfoEnergy();
    // Read afresh, since SwitchPlayers may have changed it. If the player is now to move, the
    // panel starts at a base of 0 with the temporary multipliers already shown.
    if (currentTurn_) {
        updateExtendedInfoDamage(0, playerCharacter->tempDamageMultiply());
        updateExtendedInfoEnergy(0, playerCharacter->tempEnergyMultiply());
    }
}

} // namespace vz
