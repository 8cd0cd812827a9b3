/*
 * Runs the computer's side of a match as a chain of timer actions and events. eventStartEnemyTurn
 * waits for a quiet screen and starts a word search; WORDS_FOUND brings the result back to
 * runEnemyPass, and EnemyTurn carries out what ComputerOpponent decides. A word to be spelled is
 * then laid one step per enemyClicks call until it is submitted or abandoned. The player's word
 * hint uses the same search and event with a listener of its own, so each handler unsubscribes as
 * soon as it is called.
 */
#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/ComputerOpponent.hpp"
#include "content/GameMain.hpp"
#include "content/MatchRobot.hpp"
#include "content/Tile.hpp"
#include "help/HelpSystem.hpp"
#include "platform/event.hpp"
#include "platform/runtime.hpp"

#include <exception>
#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double WAIT_STEP_MS = 100;
constexpr double SPELL_START_MS = 1000;

MatchRobot* robotOf(const pf::DisplayObjectPtr& robot) {
    return dynamic_cast<MatchRobot*>(robot.get());
}

// A clip that is missing or is no MatchRobot counts as idle, so it cannot hold up the turn. With
// aimingCounts set, a robot standing in "hero_aim" is also ready.
bool idle(const pf::DisplayObjectPtr& robot, bool aimingCounts) {
    auto* r = robotOf(robot);
    if (!r) return true;
    const std::string state = r->currentState();
    return state.empty() || (aimingCounts && state == "hero_aim");
}

} // namespace

ComputerOpponent& BattleScreen::computerOpponent() {
    if (!computer_) {
        // The settings are filled once, on the first call, so the score and length limits and
        // gameDifficultyDelta must have their final values by then.
        ComputerOpponent::Settings settings{.enemyMaxScore = enemyMaxScore,
                                            .enemyMinScore = enemyMinScore,
                                            .enemyMaxLength = enemyMaxLength,
                                            .enemyMinLength = enemyMinLength,
                                            .gameDifficultyDelta = gameDifficultyDelta,
                                            .victoryCount = Startup::CURRENT_VICTORY_COUNT};
        computer_ = std::make_unique<ComputerOpponent>(tileBoard_, enemyCharacter, playerCharacter,
                                                       settings, offensiveWords);
    }
    return *computer_;
}

// Reads computer_ directly, because a const query must not create the opponent as
// computerOpponent() would.
std::int32_t BattleScreen::wordBuildDelay() const {
    // Before its first turn the computer has no word.
    return computer_ ? computer_->getWordBuildDelay() : ComputerOpponent::DEFAULT_BUILD_DELAY;
}

bool BattleScreen::pauseMenuShown() const {
    return currentPauseMenu && currentPauseMenu->parent() == this;
}

void BattleScreen::eventStartEnemyTurn() {
    if (isLoadingData || !tileBoard_ || !myGame) return;
    // The player's robot must have finished its state entirely, while the enemy's may already be
    // aiming. Until then the method re-arms itself and changes nothing else.
    if (!idle(playerMecha, false) || !idle(enemyMecha, true) || HelpSystem::isActive() ||
        pauseMenuShown()) {
        setTimerAction("startEnemyTurn", WAIT_STEP_MS);
        return;
    }
    // Ends the polling, since the turn now goes on from the search event and not from a timer.
    setTimerAction(ActionTimer::STOP_ALL);
    // The parent test keeps a bubble that is already on screen from being added again and
    // restarting its entry animation, as this method runs again after a power.
    if (outcome_.empty() && aiThoughtBubble && aiThoughtBubble->parent() != this) {
        addChild(aiThoughtBubble);
        aiThoughtBubble->gotoAndPlay("enter");
    }
    computerOpponent().startSearch();
    // Subscribed before the search starts, so the result is caught however soon it comes.
    myGame->addEventListener(GameMain::WORDS_FOUND, this, &BattleScreen::eventEnemyWordsFound);
    myGame->FindAllWords(tileBoard_->GetAllLetters({0, 1}), myGame->enemyDictionary,
                         tileBoard_->mustBeginWith());
}

void BattleScreen::eventEnemyWordsFound() {
    myGame->removeEventListener(GameMain::WORDS_FOUND, this, &BattleScreen::eventEnemyWordsFound);
    // Kept in a member so that a retry in runEnemyPass can decide again without a new search.
    enemyFoundWords_ = myGame->foundWords;
    runEnemyPass();
}

// A pass that fails part-way runs again on the next frame, a bounded number of times; then the
// computer gives the turn up with a reload rather than stall the match.
void BattleScreen::runEnemyPass() {
    try {
        EnemyTurn();
    } catch (const std::exception& error) {
        std::cerr << "The computer's turn failed: " << error.what() << "\n";
        if (computerOpponent().retryAfterError()) {
            // The retry goes through runEnemyPass and not EnemyTurn, so a second exception is
            // caught and counted too.
            pf::runtime().post([this] { runEnemyPass(); }, this);
        } else {
            computerOpponent().dropWord();
            ReloadLetters();
        }
    }
}

void BattleScreen::EnemyTurn() {
    if (HelpSystem::hasBeenTriggered("startGame") &&
        HelpSystem::hasBeenTriggered("nextPlayerTurn2")) {
        HelpSystem::showHelp("ability" + enemyCharacter->id);
    }
    if (pauseMenuShown()) {
        setTimerAction("holdEnemyTurn", WAIT_STEP_MS);
        return;
    }
    // Cleared before the decision, so that enemyPowerFollowUp does not act on a value left from an
    // earlier pass.
    AI_FORCE_RECALCULATE = false;
    allowInterfaceActions = true;
    // With the battle decided no timer is set, and the chain of enemy actions ends here.
    if (!outcome_.empty() || enemyCharacter->curHealth <= 0) {
        tileBoard_->enableTiles(false);
        return;
    }
    // Online the moves come from the other player, so ComputerOpponent is not asked; a replay has
    // nothing to wait for.
    if (Startup::IS_MULTIPLAYER_GAME) {
        if (!replayMode) startMpWait();
        return;
    }
    ComputerOpponent& computer = computerOpponent();
    // Lets ComputerOpponent try a power on the real board and word row without holding either
    // itself.
    auto usePower = [this](const ComputerOpponent::PowerTry& power) {
        return enemyCharacter->aiActivateAbility(tileBoard_.get(), wordRow_.get(), power.seed,
                                                 power.moment);
    };
    const auto decision = computer.enemyTurn(enemyFoundWords_, enemyGun, usePower);
    using Kind = ComputerOpponent::Decision::Kind;
    switch (decision.kind) {
    case Kind::UsePower:
        enemyPowerFollowUp(decision);
        break;
    case Kind::ReplayLastWord:
        thoughtBubble("foundWord");
        replayLastWord(*enemyCharacter);
        break;
    case Kind::PlayRandomTiles:
        thoughtBubble("foundWord");
        playRandomTiles(*enemyCharacter, decision.randomTiles);
        break;
    case Kind::Spell:
        thoughtBubble("foundWord");
        setTimerAction("buildEnemyWord", SPELL_START_MS);
        break;
    case Kind::Reload:
        abandonEnemyWord();
        break;
    }
}

void BattleScreen::enemyPowerFollowUp(const ComputerOpponent::Decision& decision) {
    ComputerOpponent& computer = computerOpponent();
    // The index and seed are saved before the follow-up below can fire a word, which keeps the
    // records in the order of play.
    saveGameData(std::to_string(decision.powerIndex), std::to_string(decision.power.seed),
                 tileBoard_->GetAllLetters({0, 1, 2}, true));
    if (const auto power = enemyCharacter->getAbilityByIndex(decision.powerIndex)) {
        applyAbilityEffects(*enemyCharacter, *power);
    }
    // A power used after the word was chosen may have made that choice stale. Dropping the word
    // makes the next pass choose again.
    if (decision.power.moment == "POSTWORD" && AI_FORCE_RECALCULATE) {
        computer.dropWord();
        AI_FORCE_RECALCULATE = false;
    }
    // Replaying the last word goes before random tiles if a power grants both. With neither, a new
    // search starts after a short wait, and the computer may then use another power or spell.
    if (enemyCharacter->replayLastWord()) {
        thoughtBubble("foundWord");
        replayLastWord(*enemyCharacter);
    } else if (const auto count = enemyCharacter->playRandomTiles(); count > 0) {
        thoughtBubble("foundWord");
        playRandomTiles(*enemyCharacter, count);
    } else {
        setTimerAction("startEnemyTurn", WAIT_STEP_MS);
    }
    if (enemyCharacter->freeReload()) ReloadLetters();
    updateEnergyReadouts();
}

void BattleScreen::thoughtBubble(const std::string& ending) {
    if (aiThoughtBubble && aiThoughtBubble->parent()) aiThoughtBubble->gotoAndPlay(ending);
}

// The computer never stalls: a word it cannot go on with is dropped and its letters reload,
// which ends its turn.
void BattleScreen::abandonEnemyWord() {
    setTimerAction(ActionTimer::STOP_ALL);
    computerOpponent().dropWord();
    WordboardClicked(nullptr, true);
    thoughtBubble("noWord");
    ReloadLetters();
}

void BattleScreen::enemyClicks() {
    if (pauseMenuShown()) {
        setTimerAction("holdBuildEnemyWord", WAIT_STEP_MS);
        return;
    }
    ComputerOpponent& computer = computerOpponent();
    const auto step = computer.nextSpellStep(currentWord);
    using Kind = ComputerOpponent::SpellStep::Kind;
    switch (step.kind) {
    case Kind::Stop:
        setTimerAction(ActionTimer::STOP_ALL);
        return;
    case Kind::Fire:
        // Stopped before SubmitWord, because a robot that fires at once may already arm the timer
        // for the next turn, and a later stop would cancel that.
        setTimerAction(ActionTimer::STOP_ALL);
        // A word the player's dictionary refuses is never fired: nothing else would end the turn.
        // A robot may fire, and so hand the turn on, before SubmitWord returns.
        if (!SubmitWord()) abandonEnemyWord();
        return;
    case Kind::AddTile:
        // Armed before the click, so that abandonEnemyWord can stop it when the tile is refused.
        // The other order would go on spelling a dropped word.
        setTimerAction("buildEnemyWord", step.delay);
        if (!TileClicked(tileBoard_->GetTile(step.position))) abandonEnemyWord();
        return;
    case Kind::GiveUp:
        abandonEnemyWord();
        return;
    }
}

// Moves up to count random tiles from the board to the word row and submits them as a word for
// either side. While isLoadingData is set the tiles are laid out but not submitted.
void BattleScreen::playRandomTiles(Character& side, std::int32_t count) {
    WordboardClicked(nullptr, true);
    autoloadTiles = tileBoard_->selectRandomUnusedTiles(count);
    currentWord.clear();
    const bool showInfo = playerCharacter && playerCharacter->displayExtendedInfo;
    for (const auto& tile : autoloadTiles) {
        wordRow_->PushTile(*tile, showInfo);
        currentWord += tile->currentLetter;
        tileBoard_->SetVacant(tile->currentPosition, true);
    }
    showQueryWord();
    // Keeps the computer's own record of its word equal to what lies on the row.
    if (&side == enemyCharacter.get()) computerOpponent().enemyAttackWord = currentWord;
    wordRow_->enableTiles(false);
    tileBoard_->enableTiles(false);
    // The side's robot fires the word without a dictionary check.
    if (!isLoadingData) SubmitWord();
}

void BattleScreen::getBestWordHint() {
    myGame->addEventListener(GameMain::WORDS_FOUND, this, &BattleScreen::eventGetBestWordHint);
    myGame->FindAllWords(tileBoard_->GetAllLetters({0, 2}, true), myGame->myDictionary,
                         tileBoard_->mustBeginWith());
}

void BattleScreen::eventGetBestWordHint() {
    myGame->removeEventListener(GameMain::WORDS_FOUND, this, &BattleScreen::eventGetBestWordHint);
    // An empty string means that no word was found, and it also replaces an older hint.
    bestWordHint = ComputerOpponent::getBestWordHint(myGame->foundWords, playerGun).value_or("");
}

} // namespace vz
