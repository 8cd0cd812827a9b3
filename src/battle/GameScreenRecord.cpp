/*
 * Keeps the record of a match and brings a match back from it. New moves enter through
 * saveGameData, which appends them to gameData and then either submits them online or stores the
 * whole local record. rebuildGameFromData goes the other way: it reads the stored text, applies
 * the earlier moves silently through applyRecordedMove and leaves the rest for a visible replay.
 * That replay runs on timer actions, from stepThroughReplay through replayClicks to
 * replaySubmitWord, with currentReplayIndex marking the move in progress. eventEndReplayMode then
 * clears replayMode and hands the turn to its owner.
 */
#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/HealthBar.hpp"
#include "battle/MatchRecorder.hpp"
#include "battle/Replay.hpp"
#include "battle/WordInfo.hpp"
#include "content/MatchHealthBar.hpp"
#include "content/MatchRobot.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/LootIcon.hpp"
#include "platform/runtime.hpp"

#include <cmath>
#include <iostream>

namespace vz {

namespace pf = platform;

namespace {

// The lookup reports an unknown tag by throwing std::invalid_argument, which becomes false here;
// another kind of exception still reaches the caller. rebuildGameFromData hands this check to the
// record reader.
bool knownTileTag(char tag) {
    try {
        Tile::findTypeElement("tile", "tag", std::string(1, tag));
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// Callers pass an action accepted here straight to std::stoi to get the ability index, so these
// three constants must remain numeric text.
bool isPowerMove(const std::string& action) {
    return action == TurnData::ACTION_POWER_0 || action == TurnData::ACTION_POWER_1 ||
           action == TurnData::ACTION_POWER_2;
}

} // namespace

// Storing, loading and deleting all build the key here, so a match is found again only under the
// same game kind and character it was saved with.
std::string BattleScreen::localRecordKey() {
    return GameData::storageKey(Startup::IS_QUICK_GAME, Startup::CURRENT_CHARACTER);
}

void BattleScreen::saveGameData(const std::string& action, const std::string& data,
                                const std::string& letters, bool endsTurn) {
    // A torn-down match records nothing: a late answer must not change the stored record.
    if (disposed_ || isLoadingData || replayMode || !gameData) return;
    const bool online = Startup::IS_MULTIPLAYER_GAME;
    const bool forfeit = action == TurnData::ACTION_FORFEIT;
    // The append comes before the branches below: the online one serializes gameMoves.back(),
    // which has to be the move just made.
    MatchRecorder::append(*gameData, action, data, letters,
                          online ? UserAuthentication::username : std::string());
    if (online) {
        // A move made outside the local player's turn stays in gameData and is not submitted. A
        // forfeit closes the turn even when endsTurn is false.
        if (currentTurn_) {
            submitTurnToServer(gameData->gameMoves.back().serialize(), endsTurn || forfeit,
                               forfeit ? "1" : "0");
        }
        return;
    }
    if (Startup::IS_QUICK_GAME) {
        gameData->startingPlayer = Startup::CURRENT_CHARACTER;
        gameData->secondPlayer = Startup::SKIRMISH_OPPONENT;
        gameData->stageID = Startup::SKIRMISH_CITY;
        gameData->gameID = Startup::SKIRMISH_ID;
    }
    // The whole record is written, not just the new move, so a move made while safeToSave was off
    // is included in the next store that goes through.
    if (safeToSave && Startup::CURRENT_DATA) {
        MatchRecorder::store(*gameData, *Startup::CURRENT_DATA, localRecordKey());
    }
}

// Empty text means there is nothing to resume; a stored value that is not a string counts as that
// too.
std::string BattleScreen::storedRecordText() const {
    if (Startup::IS_MULTIPLAYER_GAME) return Startup::MULTIPLAYER_DATA;
    if (!Startup::CURRENT_DATA) return {};
    const pf::Value stored = Startup::CURRENT_DATA->loadData(localRecordKey());
    return stored.isString() ? stored.asString() : std::string();
}

void BattleScreen::rebuildGameFromData() {
    const bool online = Startup::IS_MULTIPLAYER_GAME;
    // The moves are applied with the tiles closed; they open again as they were.
    const bool tilesOpen = tileBoard_ && tileBoard_->currentEnableStatus;
    // The words applied now were reported when they were played.
    WordInfo::DISABLE_SEND_DATA = true;
    if (tileBoard_) tileBoard_->enableTiles(false);
    auto record = std::make_shared<GameData>();
    // The fresh record takes the board's present letters, which serve both a new match and a
    // stored record that lacks its own.
    if (tileBoard_) record->startingLetters = tileBoard_->GetAllLetters({0, 1, 2}, false, true);
    bool resumed = false;
    if (const std::string text = storedRecordText(); !text.empty()) {
        std::string problem;
        if (auto stored = MatchRecorder::readRecord(text, problem, knownTileTag)) {
            // A record without its opening letters takes the board's, so that its first word
            // is read against the letters it was spelled from.
            if (stored->startingLetters.empty()) stored->startingLetters = record->startingLetters;
            *record = std::move(*stored);
            if (tileBoard_ && myGame) tileBoard_->setAllLetters(record->startingLetters, *myGame);
            resumed = true;
        } else if (!online) {
            std::cerr << "The saved match cannot be resumed (" << problem
                      << "); a new match starts.\n";
            // The unreadable local record is removed so that the next start does not trip over it
            // again. Online, the fresh record simply stays in use.
            if (Startup::CURRENT_DATA) Startup::CURRENT_DATA->deleteData(localRecordKey());
        }
    }
    // takeLootUpgrades and applyRecordedMove work on gameData or on what it sets, so the record
    // has to be in place before them.
    gameData = record;
    // Runs before the moves are applied, because a recorded heal burst is measured against the
    // maximum health adjusted here.
    if (!online) takeLootUpgrades(resumed);
    std::int32_t replayFrom = MatchRecorder::replayStart(
        *gameData, online, online && Startup::IS_MULTIPLAYER_CONFIRM_LOSS);
    const auto& moves = gameData->gameMoves;
    // A negative replayFrom means no visible replay, so every move is silent. With 5 moves and
    // replayFrom 3, moves 0 to 2 are applied here and 3 and 4 are shown.
    const std::size_t silent = replayFrom < 0 ? moves.size() : static_cast<std::size_t>(replayFrom);
    // A move that decides the match ends the loop early. The second argument marks the final
    // silent move, which matters for powers that force an attack.
    for (std::size_t index = 0; index < silent && outcome_.empty(); ++index) {
        applyRecordedMove(moves[index], index + 1 == silent);
    }
    actionIndex = static_cast<std::int32_t>(moves.size());
    // Cleared only after the silent moves: saveGameData returns while it is set, so applying a
    // recorded move cannot append it a second time.
    isLoadingData = false;
    if (extendedInfoPanel && playerCharacter && playerCharacter->displayExtendedInfo) {
        extendedInfoPanel->setVisible(true);
    }
    if (tileBoard_) tileBoard_->enableTiles(tilesOpen);
    // With no moves there is nothing to show, so a start at 0 is turned into no replay.
    if (replayFrom == 0 && moves.empty()) replayFrom = -1;
    updateEnergyReadouts();
    // One before the first shown move, since stepThroughReplay increments before it reads:
    // replayFrom 3 gives 2. A replay from 0 also gives -1, so replayMode, not this index, tells
    // whether a replay is due.
    currentReplayIndex = replayFrom < 0 ? -1 : replayFrom - 1;
    replayMode = replayFrom >= 0;
    // The bars show the health the moves left at once, not a heal counting up.
    abortHealingDisplays();
}

void BattleScreen::abortHealingDisplays() {
    for (const auto& [bar, side] :
         {std::pair{playerHealth, playerCharacter}, std::pair{enemyHealth, enemyCharacter}}) {
        if (auto* health = dynamic_cast<HealthBar*>(bar.get()); health && side) {
            health->abortHealingDisplay(side->curHealth);
        }
    }
}

// A local match keeps the equipped loot bonuses it started with: a new one writes today's into
// its record, a resumed one takes its record's health bonus back from loot changed since.
void BattleScreen::takeLootUpgrades(bool resumed) {
    if (!resumed) {
        const std::string& character = Startup::CURRENT_CHARACTER;
        gameData->playerUpgradeDamage = LootIcon::getStatistic(character, "damage");
        gameData->playerUpgradeHealth = LootIcon::getStatistic(character, "health");
        gameData->playerUpgradeEnergy = LootIcon::getStatistic(character, "energy");
    }
    // Done for new and resumed matches alike, starting from the playerHealthFactor that
    // applyFactors sets.
    if (playerCharacter) {
        playerCharacter->adjustMaxHealth(playerHealthFactor *
                                         getUpgradeModifier(*playerCharacter, "health"));
    }
}

// The side comes from currentTurn_, not from the move, so moves must be applied in recorded order
// for each to reach the right character.
void BattleScreen::applyRecordedMove(const TurnData& move, bool last) {
    const auto& side = currentTurn_ ? playerCharacter : enemyCharacter;
    const bool local = !Startup::IS_MULTIPLAYER_GAME;
    if (move.action == TurnData::ACTION_ATTACK) {
        applyRecordedWord(*side, move.actionData);
    } else if (isPowerMove(move.action)) {
        const std::int32_t index = std::stoi(move.action);
        const std::int32_t seed = TurnData::readInteger(move.actionData);
        const auto power = side->getAbilityByIndex(index);
        // As the last silent move, a power that forces an attack is not activated yet; its index
        // and seed are kept for the end of the load.
        if (last && power && power->forcesAttack) {
            forceTurnActionAtEndOfLoad = true;
            forceTurnActionIndex = index;
            forceTurnActionSeed = seed;
            return;
        }
        if (side->activateAbilityByIndex(index, tileBoard_.get(), wordRow_.get(), seed)) {
            // A local power the player chose uses up the turn's action; an automatic one does not.
            if (local && power && !power->auto_) turnActionMade = true;
            if (side->replayLastWord()) {
                replayLastWord(*side);
            } else if (side->playRandomTiles() > 0) {
                playRandomTiles(*side, side->playRandomTiles());
            }
        }
    } else if (move.action == TurnData::ACTION_RELOAD) {
        ReloadLetters();
    } else if (move.action == TurnData::ACTION_FORFEIT) {
        forfeitGame();
    } else if (move.action == TurnData::ACTION_HEAL_BURST && local) {
        // A quarter of the maximum, so 100 gives 25. Bursts go to the player whichever side's turn
        // it is.
        playerCharacter->adjustHealth(std::ceil(playerCharacter->maxHealth / 4));
        if (auto* bar = dynamic_cast<MatchHealthBar*>(playerHealth.get())) {
            bar->setNewHealthLevel(playerCharacter->curHealth);
        }
    } else if (move.action == TurnData::ACTION_ENERGY_BURST && local) {
        playerCharacter->adjustEnergy(std::ceil(playerCharacter->maxEnergy / 4));
    }
    // Comes after the move's own effects, so the recorded letters replace whatever the move left
    // on the board.
    if (tileBoard_ && myGame && !move.newLetters.empty()) {
        tileBoard_->setAllLetters(move.newLetters, *myGame);
    }
}

// The letters a move brought are placed only when the next step begins, so the move itself is
// shown on the tiles it was played from.
void BattleScreen::stepThroughReplay() {
    Replay& replay = replay_();
    if (!replay.newLetters.empty() && tileBoard_ && myGame) {
        tileBoard_->setAllLetters(replay.newLetters, *myGame);
    }
    replay.newLetters.clear();
    ++currentReplayIndex;
    const auto& moves = gameData->gameMoves;
    // Past the last move the replay ends on the next frame event, outside this call.
    if (currentReplayIndex >= static_cast<std::int32_t>(moves.size())) {
        setTimerAction(ActionTimer::STOP_ALL);
        addEventListener(pf::Event::ENTER_FRAME, this, &BattleScreen::eventEndReplayMode);
        return;
    }
    const TurnData& move = moves[static_cast<std::size_t>(currentReplayIndex)];
    Character& side = currentTurn_ ? *playerCharacter : *enemyCharacter;
    auto* robot = dynamic_cast<MatchRobot*>((currentTurn_ ? playerMecha : enemyMecha).get());
    replay.newLetters = move.newLetters;
    if (move.action == TurnData::ACTION_ATTACK) {
        replay.beginWord(move.actionData);
        if (wordRow_) wordRow_->Initialize();
        currentWord.clear();
        setTimerAction("replayClicks", Replay::FIRST_LETTER_DELAY);
        if (robot) robot->addToStateQueue("hero_aim");
    } else if (isPowerMove(move.action)) {
        const std::int32_t index = std::stoi(move.action);
        // The recorded seed goes back in, so the power is repeated with the same seed as when it
        // was played.
        side.activateAbilityByIndex(index, tileBoard_.get(), wordRow_.get(),
                                    TurnData::readInteger(move.actionData));
        if (auto power = side.getAbilityByIndex(index); power && robot) {
            robot->addToStateQueue(power->powerName);
        }
        setTimerAction("stepThroughReplay", Replay::POWER_STEP_DELAY);
    } else if (move.action == TurnData::ACTION_RELOAD) {
        ReloadLetters();
    } else if (move.action == TurnData::ACTION_FORFEIT) {
        setTimerAction("forfeitGame", 10);
    } else {
        // A move this game does not show: the replay goes on with the next one.
        setTimerAction("stepThroughReplay", Replay::POWER_STEP_DELAY);
    }
}

// Each timer call adds one letter. The next click is set first, and a branch that finds no letter
// left sets replaySubmitWord after it.
void BattleScreen::replayClicks() {
    Character& side = currentTurn_ ? *playerCharacter : *enemyCharacter;
    setTimerAction("replayClicks", computerOpponent().getWordBuildDelay());
    if (side.replayLastWord()) {
        if (autoloadTiles.empty()) {
            setTimerAction("replaySubmitWord", Replay::LAST_WORD_SUBMIT_DELAY);
        } else {
            const auto tile = autoloadTiles.front();
            autoloadTiles.erase(autoloadTiles.begin());
            currentWord += tile->currentLetter;
            showQueryWord();
            if (wordRow_) wordRow_->PushTile(*tile, playerCharacter->displayExtendedInfo);
        }
        return;
    }
    if (const auto position = replay_().nextTile(); position && tileBoard_ && wordRow_) {
        // The letter is read and the tile pushed to the row before its place on the board is
        // marked vacant.
        const auto& tile = tileBoard_->GetTile(*position);
        currentWord += tile->currentLetter;
        showQueryWord();
        wordRow_->PushTile(*tile, playerCharacter->displayExtendedInfo);
        tileBoard_->SetVacant(*position, true);
    } else {
        setTimerAction("replaySubmitWord", Replay::submitDelay(currentWord.size()));
    }
    updateScreenAssets();
    attachGlow(legalWordCheck(side));
}

void BattleScreen::replaySubmitWord() {
    // Stops a pending click first, so that no further letter is added once the word is submitted.
    setTimerAction(ActionTimer::STOP_ALL);
    SubmitWord();
}

void BattleScreen::eventEndReplayMode() {
    // The frame event repeats, so the listener goes first; otherwise the turn would be started
    // again on the next frame.
    removeEventListener(pf::Event::ENTER_FRAME, this, &BattleScreen::eventEndReplayMode);
    // Must be off before the turn starts, because saveGameData drops moves while a replay is
    // running.
    replayMode = false;
    abortHealingDisplays();
    setTimerAction(ActionTimer::STOP_ALL);
    if (currentTurn_) {
        startOfBattleListeners();
        playerCharacter->startOfTurnActions(tileBoard_.get(), wordRow_.get(), Ability::NO_SEED,
                                            this);
    } else {
        EnemyTurn();
    }
    updateEnergyReadouts();
}

// Created on first use and kept between timer calls, as a word is spelled over several of them.
Replay& BattleScreen::replay_() {
    if (!replay_state_) replay_state_ = std::make_shared<Replay>();
    return *replay_state_;
}

} // namespace vz
