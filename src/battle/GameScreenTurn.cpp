/*
 * Carries a match from turn to turn: a switch flips currentTurn_ and resets what depends on the
 * side to move, and a reload replaces the letters and then, unless it was free, gives up the turn.
 * In live play a reload is spread over timer steps, while during loading or replay it is done in
 * one pass. The player reaches it through a sliding panel whose click first dismisses the panel.
 * isLoadingData and replayMode decide which timers, saves and animations run, while
 * allowInterfaceActions and shotInFlight_ guard the panel's input.
 */
#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/ComputerOpponent.hpp"
#include "battle/PowerButton.hpp"
#include "battle/TurnTimer.hpp"
#include "content/Character.hpp"
#include "content/GameMain.hpp"
#include "content/MatchRobot.hpp"
#include "content/RobotOperations.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "economy/CreditsDisplay.hpp"
#include "effects/WeaponEffect.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"
#include "ui/ButtonClass.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

// The pause between one refilled tile and the next in a live reload.
constexpr double RELOAD_STEP_MS = 20;
constexpr double CREDITS_Y = 40, CREDITS_RIGHT = 10, CREDITS_GAP = 6;
// Each automatic power draws a new seed of its own.
constexpr std::int32_t DRAW_NEW_SEED = -8675309;

MatchRobot* robotOf(const pf::DisplayObjectPtr& robot) {
    return dynamic_cast<MatchRobot*>(robot.get());
}

// Queues the aim and also makes it the current state, and clears the other robot's state so that
// one side aims at a time. Either robot may be missing.
void aimSide(const pf::DisplayObjectPtr& aiming, const pf::DisplayObjectPtr& idle) {
    if (auto* r = robotOf(aiming)) {
        r->addToStateQueue("hero_aim");
        r->setCurrentPlayerState("hero_aim");
    }
    if (auto* r = robotOf(idle)) r->setCurrentPlayerState("");
}

} // namespace

// Closes one turn and opens the next. attackPositions holds the tiles of the attack just made; if
// it is empty, no attack is saved here. endsTurn is only passed on to that record.
void BattleScreen::SwitchPlayers(const std::string& attackPositions, bool endsTurn) {
    attachGlow(false);
    darkenBackgroundTo(0);
    currentWordCount = 0;
    currentTurn_ = !currentTurn_;
    shotInFlight_ = false;
    if (extendedInfoPanel) extendedInfoPanel->setVisible(false);
    allowInterfaceActions = true;
    turnActionMade = false;
    for (const auto& robot : {playerMecha, enemyMecha}) {
        if (auto* sequence = dynamic_cast<FireSequence*>(robot.get()))
            sequence->setAlternateFireSequence();
    }
    Character& player = *playerCharacter;
    Character& enemy = *enemyCharacter;
    // Taken after the flip, so the gun and charge types are those of the side about to act.
    Character& side = mover();
    activeGunType = side.attackType;
    activeChargeType = side.chargeType;
    if (currentTurn_) {
        isAwaitingMpTurn = false;
        if (!isLoadingData && !replayMode && helpButton) helpButton->setVisible(true);
        removeHelpInterface();
        if (computer_) computer_->enemyAttackWord.reset();
        if (tileBoard_) tileBoard_->updateModifiers();
        // The side that has just finished gets its end-of-turn actions, and the side about to move
        // has its temporary adjustments reset. Only the waiting side is allowed to die, here the
        // enemy; the other branch mirrors this.
        enemy.endOfTurnActions(tileBoard_.get());
        player.setCanDie(false);
        enemy.setCanDie(true);
        player.resetTemporaryAdjustments();
        for (const auto& power : {playerPower1, playerPower2, playerPower3}) {
            if (power) power->setMouseChildren(true);
        }
        enablePlayerPowerButton(true);
    } else {
        if (helpButton) helpButton->setVisible(false);
        setHelpMode(false, true);
        if (tileBoard_) tileBoard_->updateModifiers();
        player.endOfTurnActions(tileBoard_.get());
        for (const auto& power : {playerPower1, playerPower2, playerPower3}) {
            if (power) power->setMouseChildren(false);
        }
        enablePlayerPowerButton(false);
        player.setCanDie(true);
        enemy.setCanDie(false);
        // A beaten enemy gets no further turn, and its defeat is declared at the end of this
        // method. While loading, the turn is not scheduled either; for a fresh match
        // handOverFirstTurn does it later.
        if (enemy.curHealth > 0) {
            enemy.resetTemporaryAdjustments();
            if (!isLoadingData) setTimerAction("startEnemyTurn", wordBuildDelay());
        }
    }
    // Vacated tiles are refilled before the board is opened to the player or shut for the enemy.
    ReloadEmptyLetters(false);
    enableTiles(currentTurn_);
    if (!isLoadingData && !replayMode) {
        if (auto clock = std::dynamic_pointer_cast<TurnTimer>(currentTurnTimer)) {
            clock->setTurnTimerByAmount(turnTimerResetValue);
            // Against the computer the clock rests during the enemy's turn; online it is left
            // running for the opponent.
            if (!currentTurn_ && !Startup::IS_MULTIPLAYER_GAME) clock->stopTurnTimer();
        }
        if (!attackPositions.empty() && tileBoard_) {
            // The attack belongs to the side that fired it.
            currentTurn_ = !currentTurn_;
            // The flag already names the next side, so it is turned back for the save alone: after
            // a player's attack it is false, true during this call, and false again below.
            saveGameData("A", attackPositions, tileBoard_->GetAllLetters({0, 1, 2}, true, true),
                         endsTurn);
            currentTurn_ = !currentTurn_;
        }
        if (outcome_.empty()) {
            AI_FORCE_RECALCULATE = false;
            // Follows the save, so changes made by the start-of-turn actions do not enter the
            // attack's record.
            mover().startOfTurnActions(tileBoard_.get(), wordRow_.get(), DRAW_NEW_SEED, this);
        }
    }
    if (extendedInfoPanel && player.displayExtendedInfo) extendedInfoPanel->setVisible(true);
    // In the replay the change of turn hands on to the next recorded move.
    if (replayMode && outcome_.empty()) setTimerAction("stepThroughReplay");
    // An outcome once set stays: the first test wins a tie.
    if (enemy.curHealth <= 0) endgameState("victory");
    if (player.curHealth <= 0) endgameState("defeat");
}

// Clears the word being built, then offers a new letter to each position, of which only vacant
// ones take it. With onlyWordRow the board is left alone and the charge effect is drawn at zero
// instead.
void BattleScreen::ReloadEmptyLetters(bool onlyWordRow) {
    // The fired tiles stay vacant for the refill.
    if (wordRow_) wordRow_->Initialize();
    currentWord.clear();
    if (onlyWordRow) {
        if (weaponEffectSource) weaponEffectSource->drawChargeEffect(0, 0, 0, activeChargeType);
        return;
    }
    if (!tileBoard_ || !myGame) return;
    for (int position = 0; position < TileBoard::TILE_COUNT; ++position)
        refillTile(position, true);
}

// Draws a letter and sets it with its value and owner tag. A position past the end of the owner
// list uses "CURRENT": with 10 entries, position 10 does so. The draw comes before vacancy is
// considered, so each call uses one up. Callers must have checked the board and game pointers.
void BattleScreen::refillTile(int position, bool onlyIfVacant) {
    const std::string letter = myGame->GetRandomLetter();
    const auto& layout = myGame->currentOwners;
    const auto at = static_cast<std::size_t>(position);
    const std::string tag = at < layout.size() ? layout[at] : "CURRENT";
    tileBoard_->setLetter(letter, myGame->GetLetterValue(letter), tag, position, onlyIfVacant);
}

// In live play this only starts the stepped reload. The rest serves loading and replay: it refills
// the tiles in one pass, records the move and changes the turn.
void BattleScreen::ReloadLetters(bool fromPointer) {
    AI_FORCE_RECALCULATE = true;
    if (!tileBoard_ || !myGame) return;
    if (!isLoadingData && !replayMode) {
        reloadLettersDuringGameplay(true);
        return;
    }
    Character& side = mover();
    side.endOfAttackActions(tileBoard_.get());
    for (int position = 0; position < TileBoard::TILE_COUNT; ++position)
        refillTile(position, false);
    if (wordRow_) wordRow_->Initialize();
    currentWord.clear();
    // Read before it is cleared, as both the record and the early return depend on it. A free
    // reload is used up but keeps the turn.
    const bool free = side.freeReload();
    saveGameData("R", "", tileBoard_->GetAllLetters({0, 1, 2}, false, true), !free);
    if (free) {
        side.setFreeReload(false);
        return;
    }
    // Past the early return above, not loading means replaying, so the robots move for a replayed
    // reload and stay still during a load.
    if (currentTurn_ && fromPointer) {
        if (!isLoadingData) {
            if (auto* r = robotOf(playerMecha)) r->addToStateQueue("reload");
            aimSide(enemyMecha, playerMecha);
        }
    } else if (!isLoadingData) {
        if (auto* r = robotOf(enemyMecha); r && !fromPointer) r->addToStateQueue("reload");
        aimSide(playerMecha, enemyMecha);
    }
    SwitchPlayers();
}

// Performs one step of a live reload. The first call blocks input and lists the tiles; each call
// refills one and schedules the next, and the last one saves and ends the turn unless the reload
// was free. With 16 tiles, the last is refilled about 300 ms after the first.
void BattleScreen::reloadLettersDuringGameplay(bool firstCall) {
    Character& side = mover();
    if (firstCall) {
        side.endOfAttackActions(tileBoard_.get());
        allowInterfaceActions = false;
        if (wordRow_) wordRow_->Initialize();
        currentWord.clear();
        currentReloadTiles.clear();
        for (int position = 0; position < TileBoard::TILE_COUNT; ++position) {
            // Tiles with a negative owner stay off the list and keep their letters.
            if (tileBoard_->GetTile(position)->owner() >= 0) currentReloadTiles.push_back(position);
        }
        if (!side.freeReload()) {
            if (auto* r = robotOf(currentTurn_ ? playerMecha : enemyMecha)) {
                r->addToStateQueue("reload");
            }
            if (currentTurn_) changeCursor("fromGreen");
        } else if (!currentTurn_) {
            allowInterfaceActions = true;
        }
    }
    if (!currentReloadTiles.empty()) {
        const auto n = static_cast<double>(currentReloadTiles.size());
        // Picks a random remaining tile: with 4 left, a random value of 0.5 gives index 1. The
        // factor and the clamp hold the index at 3 even for a value of 1.
        const auto index = static_cast<std::size_t>(
            std::clamp(std::floor(pf::runtime().random() * n * 0.99999), 0.0, n - 1));
        const int position = currentReloadTiles[index];
        // Taken off the list so that no tile is refilled twice.
        currentReloadTiles.erase(currentReloadTiles.begin() + static_cast<std::ptrdiff_t>(index));
        refillTile(position, false);
        SoundManager::playSoundByName(side.tileReloadSound);
    }
    if (!currentReloadTiles.empty()) {
        setTimerAction("reloadLetters", RELOAD_STEP_MS);
        return;
    }
    const bool free = side.freeReload();
    allowInterfaceActions = false;
    // Comes before the enemy's turn is scheduled below, which it would otherwise cancel.
    setTimerAction(ActionTimer::STOP_ALL);
    saveGameData("R", "", tileBoard_->GetAllLetters({0, 1, 2}, false, true), !free);
    if (free) {
        side.setFreeReload(false);
        allowInterfaceActions = true;
        // No SwitchPlayers call follows a free reload, so the computer's turn is scheduled again
        // here.
        if (!currentTurn_) setTimerAction("startEnemyTurn", DEFAULT_STEP_DELAY);
        return;
    }
    if (currentTurn_) {
        // Runs before the flip, so the robot that aims is the one opposite the side that reloaded.
        aimSide(enemyMecha, playerMecha);
    } else {
        aimSide(playerMecha, enemyMecha);
    }
    SwitchPlayers();
}

bool BattleScreen::reloadButtonActive() const {
    return reloadButtonActive_;
}

// A missing button is passed over, and done is then never called.
void BattleScreen::slidePanel(const pf::DisplayObjectPtr& button, double to, double seconds,
                              std::function<void()> done) {
    if (!button) return;
    pf::runtime().tweens().to(
        button, {{pf::TweenProperty::X, to}},
        {.seconds = seconds, .ease = pf::Ease::EaseOutQuad, .onComplete = std::move(done)});
}

void BattleScreen::dismissReloadTweenComplete() {
    if (reloadButton && reloadButton->parent() == this) removeChild(reloadButton.get());
}

// Works as a toggle: a call while the panel is out slides it back. Buttons start parked beyond the
// left edge and come to rest against it. Online, the burst buttons and credits are left out.
void BattleScreen::showReloadButton() {
    if (HELP_ENABLED || !allowInterfaceActions || shotInFlight_) return;
    if (reloadButtonActive_) {
        dismissReloadButton();
        return;
    }
    const double left = Startup::DEVICE_RECT.x;
    auto slideIn = [&](const pf::DisplayObjectPtr& button, double seconds) {
        if (!button) return;
        addChild(button);
        pf::runtime().tweens().killTweensOf(button.get());
        button->setX(left - button->width() - PANEL_PARK_GAP);
        slidePanel(button, left, seconds);
    };
    reloadButtonActive_ = true;
    slideIn(reloadButton, 0.5);
    if (reloadButton) {
        reloadButton->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                       &BattleScreen::eventReloadButtonClicked);
    }
    slideIn(wordCheckButton, 0.45);
    if (Startup::IS_MULTIPLAYER_GAME) return;
    refreshBurstButtons();
    slideIn(healBurstButton, 0.425);
    slideIn(energyBurstButton, 0.425);
    if (auto counter = std::dynamic_pointer_cast<CreditsDisplay>(reloadCreditsDisplay)) {
        // Inside the screen, 10 in from the right edge and below both bars, whose numbers it
        // would cover at the top.
        double barsBottom = Startup::DEVICE_RECT.y + CREDITS_Y;
        // The lower of the two bars sets the height: with the screen's top at 0, a bar ending at
        // 70 gives a top margin of 76 instead of 40. Bars not placed directly on this screen are
        // ignored.
        for (const auto& bar : {playerHealth, enemyHealth}) {
            if (bar && bar->parent() == this) {
                const pf::Rectangle r = bar->getBounds(this);
                barsBottom = std::max(barsBottom, r.y + r.height + CREDITS_GAP);
            }
        }
        addChild(counter);
        counter->setEdgeMargins(CREDITS_RIGHT, barsBottom - Startup::DEVICE_RECT.y);
    }
}

void BattleScreen::dismissReloadButton() {
    if (HELP_ENABLED || !allowInterfaceActions || !reloadButtonActive_) return;
    // The flag and the click listener go at once, so the button does not answer while it slides
    // out; its removal waits for the end of the slide. The other buttons stay attached in their
    // parked place.
    reloadButtonActive_ = false;
    const double left = Startup::DEVICE_RECT.x;
    if (reloadButton) {
        reloadButton->removeEventListener(ButtonClass::BUTTON_CLICK, this,
                                          &BattleScreen::eventReloadButtonClicked);
    }
    // A slide-in started before this slide-out ends replaces it, and its end with it.
    if (reloadButton) {
        slidePanel(reloadButton, left - reloadButton->width() - PANEL_PARK_GAP, 0.5,
                   [screen = weak_from_this(), this] {
                       if (screen.lock()) dismissReloadTweenComplete();
                   });
    }
    for (const auto& [button, seconds] :
         {std::pair{wordCheckButton, 0.45}, std::pair{healBurstButton, 0.425},
          std::pair{energyBurstButton, 0.425}}) {
        if (button) slidePanel(button, left - button->width() - PANEL_PARK_GAP, seconds);
    }
    if (Startup::IS_MULTIPLAYER_GAME) return;
    detachBurstClicks();
    if (auto counter = std::dynamic_pointer_cast<CreditsDisplay>(reloadCreditsDisplay)) {
        counter->clearFromStage();
    }
}

void BattleScreen::eventReloadButtonClicked() {
    if (HELP_ENABLED || !allowInterfaceActions || shotInFlight_) return;
    // Must come before the reload, which shuts allowInterfaceActions in live play;
    // dismissReloadButton would then refuse to act.
    dismissReloadButton();
    ReloadLetters(true);
}

} // namespace vz
