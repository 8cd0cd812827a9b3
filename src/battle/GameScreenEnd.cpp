/*
 * Takes a battle from its decided outcome to the event that hands the screen back. endgameState
 * fixes the outcome, slides the controls away, sets the loser's health to zero and leads, through
 * a closing dialog if there is one, to the end screen. That screen's event adjusts the skirmish
 * level, and a transition covers the battle before END_GAME_SCREEN is raised. A forfeit joins the
 * same path, while returning to the main menu takes its own and disposes of the screen. The flags
 * ending_ and leaving_ let only one of the two exits start.
 */
#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/DialogWindow.hpp"
#include "battle/PowerButton.hpp"
#include "battle/TurnTimer.hpp"
#include "content/Achievement.hpp"
#include "content/MatchRobot.hpp"
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/IAP.hpp"
#include "effects/MatchScreens.hpp"
#include "frontend/PauseMenu.hpp"
#include "platform/event.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/TransitionAnimation.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double CLOSING_DIALOG_DELAY = 4000;
constexpr double SLIDE_SECONDS = 0.5;
constexpr double POWER_SLIDE_STEP_MS = 100;
// The damage that kills outright, whatever the side's shields.
constexpr double FORFEIT_DAMAGE = -8675309;
// The most one match can move the skirmish level while the winner's health is within its maximum.
constexpr double LEVEL_STEP = 0.2;
constexpr double LOWEST_LEVEL = 0.2;
const std::string SKIRMISH_LEVEL_KEY = "skirmishDifficulty";

// Gives null for an empty pointer as well as for an object of another type, so callers test the
// result before use.
MatchRobot* robotOf(const pf::DisplayObjectPtr& robot) {
    return dynamic_cast<MatchRobot*>(robot.get());
}

TurnTimer* clockOf(const pf::DisplayObjectPtr& clock) {
    return dynamic_cast<TurnTimer*>(clock.get());
}

// Returns the first dialog of that type, or an empty element, which endgameState takes as having
// no dialog to show.
pf::XmlElement missionDialog(const pf::XmlElement& mission, const std::string& kind) {
    for (const auto& dialog : mission.children("dialog")) {
        if (dialog.attribute("type").value_or("") == kind) return dialog;
    }
    return {};
}

// The statistics an outcome registers, by mode: the counted ones, then whether the health pair
// of that mode's prefix follows.
struct OutcomeStatistics {
    std::vector<std::string> counted;
    std::string healthPrefix;
};

// Online is tested first, so the skirmish flag has no effect there. A skirmish result counts under
// both its qm and its sp name, and only victories carry a health prefix.
OutcomeStatistics statisticsFor(bool victory, bool online, bool skirmish) {
    if (online)
        return victory ? OutcomeStatistics{{"mpVictory"}, "mp"}
                       : OutcomeStatistics{{"mpDefeat"}, ""};
    if (skirmish) {
        return victory ? OutcomeStatistics{{"qmVictory", "spVictory"}, "sp"}
                       : OutcomeStatistics{{"qmDefeat", "spDefeat"}, ""};
    }
    return victory ? OutcomeStatistics{{"spVictory"}, "sp"} : OutcomeStatistics{{"spDefeat"}, ""};
}

// Stops the clip and every clip nested in it.
void stopClips(pf::DisplayObject& object) {
    if (auto* clip = dynamic_cast<pf::MovieClip*>(&object)) clip->stop();
    auto* container = dynamic_cast<pf::DisplayObjectContainer*>(&object);
    if (!container) return;
    for (const auto& child : container->children())
        stopClips(*child);
}

} // namespace

void BattleScreen::registerOutcomeStatistics(bool victory) {
    const auto stats = statisticsFor(victory, Startup::IS_MULTIPLAYER_GAME, Startup::IS_QUICK_GAME);
    for (const auto& name : stats.counted)
        Achievement::registerStatistic(name, 1);
    if (stats.healthPrefix.empty()) return;
    const double health = playerCharacter->curHealth;
    // The two statistics do not exclude each other: a win at 100 of 100 registers FinishFullHealth
    // with 1 and FinishPartHealth with 100.
    if (health >= playerCharacter->maxHealth) {
        Achievement::registerStatistic(stats.healthPrefix + "FinishFullHealth", 1);
    }
    Achievement::registerStatistic(stats.healthPrefix + "FinishPartHealth", health, true);
}

// Acts once per match, since an outcome already set makes later calls return. Any result other
// than "defeat" counts as a victory.
void BattleScreen::endgameState(const std::string& result) {
    if (!outcome_.empty() || !playerCharacter || !enemyCharacter) return;
    const bool victory = result != "defeat";
    // A finished online match opened again only shows its end; confirming a loss counts it.
    const bool review = Startup::IS_MULTIPLAYER_GAME && gameData && !gameData->winner.empty() &&
                        !Startup::IS_MULTIPLAYER_CONFIRM_LOSS;
    // A match that is being rebuilt from its record registers nothing, or reopening it would count
    // the same result again.
    if (!isLoadingData && !review) registerOutcomeStatistics(victory);
    // Must be set before closingDialog is asked further down, which picks the dialog by this
    // value.
    outcome_ = victory ? "victory" : "defeat";
    auto* clock = clockOf(currentTurnTimer);
    if (clock) clock->setHasExpired(true);

    const auto& area = Startup::DEVICE_RECT;
    auto slideTo = [](const pf::DisplayObjectPtr& widget, double y) {
        if (!widget) return;
        pf::runtime().tweens().to(widget, {{pf::TweenProperty::Y, y}},
                                  {.seconds = SLIDE_SECONDS, .ease = pf::Ease::EaseOutQuad});
    };
    slideTo(currentTileboard, area.height + 10);
    slideTo(pauseButton, area.height - area.y + 10);
    slideTo(helpButton, area.height - area.y + 10);
    int step = 1;
    for (const auto& power :
         {playerPower1, playerPower2, playerPower3, enemyPower1, enemyPower2, enemyPower3}) {
        // The delay is taken before the cast, so a missing button still uses up its step: the six
        // places leave at 100, 200 and so on up to 600 ms.
        const double delay = POWER_SLIDE_STEP_MS * step++;
        if (auto button = std::dynamic_pointer_cast<PowerButton>(power)) {
            button->startMotionTween("out", delay);
        }
    }

    if (!Startup::IS_MULTIPLAYER_GAME) {
        if (clock) clock->stopTurnTimer();
        if (safeToSave) TurnTimer::storeSeconds(-1);
    }

    auto* player = robotOf(playerMecha);
    auto* enemy = robotOf(enemyMecha);
    auto celebrate = [](MatchRobot* robot) {
        if (!robot) return;
        const std::string label = robot->matchVictoryAnimation();
        robot->addToStateQueue(label);
        robot->setCurrentPlayerState(label);
    };
    if (!victory) {
        if (player) {
            const std::string death = player->matchDeathAnimation();
            player->runNextCommandInQueue(death, true);
            player->setCurrentPlayerState(death);
        }
        if (activeEndMatchScreen) setEndGameText(*activeEndMatchScreen, "DEFEAT");
        // Health is forced to zero on the losing side because eventClosingDialogComplete and
        // nextSkirmishLevel tell the winner by health and not by outcome_.
        playerCharacter->setCurHealth(0);
        SoundManager::playMusicByName("defeat1");
        celebrate(enemy);
    } else {
        claimOnlineVictory();
        if (activeEndMatchScreen) setEndGameText(*activeEndMatchScreen, "VICTORY");
        enemyCharacter->setCurHealth(0);
        SoundManager::playMusicByName("victoryStart");
        SoundManager::setNextSong("victoryLoop");
        celebrate(player);
    }

    // Without a dialog the completion step is called directly, so the end screen is reached either
    // way.
    if (closingDialog()) {
        setTimerAction(CLOSING_DIALOG_STEP, CLOSING_DIALOG_DELAY);
    } else {
        eventClosingDialogComplete();
    }
}

// Online matches have no closing dialog. A skirmish takes its dialog from getQuickGameDialog, a
// campaign mission from its own XML.
pf::XmlElement BattleScreen::closingDialog() const {
    if (Startup::IS_MULTIPLAYER_GAME) return {};
    return Startup::IS_QUICK_GAME ? getQuickGameDialog(outcome_) : missionDialog(gameXML, outcome_);
}

void BattleScreen::eventBeginClosingDialog() {
    turnActionTimer_->setTimerAction(ActionTimer::STOP_ALL);
    currentDialog = std::make_shared<DialogWindow>();
    addChild(currentDialog);
    if (auto* clock = clockOf(currentTurnTimer)) clock->stopTurnTimer();
    // Listening starts before beginDialog, so a dialog that completes straight away is still
    // heard.
    addEventListener(DialogWindow::DIALOG_COMPLETE, this,
                     &BattleScreen::eventClosingDialogComplete);
    currentDialog->beginDialog(closingDialog());
}

// Reached from DIALOG_COMPLETE or directly from endgameState. Only the winning robot gets an exit
// animation.
void BattleScreen::eventClosingDialogComplete() {
    if (usedWordsScrollPane) usedWordsScrollPane->filterList();
    if (activeEndMatchScreen) activeEndMatchScreen->gotoAndPlay(1);
    const bool playerWon = playerCharacter && playerCharacter->curHealth > 0;
    if (playerWon) {
        if (auto* robot = robotOf(playerMecha)) {
            robot->addToStateQueue(robot->matchVictoryExitAnimation());
        }
        if (backgroundContainer && backgroundContainer->hasLabel("victory")) {
            backgroundContainer->gotoAndPlay("victory");
        }
    } else if (auto* robot = robotOf(enemyMecha)) {
        robot->addToStateQueue(robot->matchVictoryExitAnimation());
    }
    if (usedWordsScrollPane) usedWordsScrollPane->drawBorder();
    if (activeEndMatchScreen) {
        addChild(activeEndMatchScreen);
        // From here the match waits for END_MATCH, which runs eventEndMatch and starts the
        // transition.
        activeEndMatchScreen->addEventListener(EndMatchScreen::END_MATCH, this,
                                               &BattleScreen::eventEndMatch);
        // A rewarded video, when one is ready, plays over the end of the match.
        if (Startup::CURRENT_IAP) Startup::CURRENT_IAP->showAd();
    }
    // Keeps a later DIALOG_COMPLETE from running this step a second time; on the direct path the
    // listener was never added.
    removeEventListener(DialogWindow::DIALOG_COMPLETE, this,
                        &BattleScreen::eventClosingDialogComplete);
}

// The level moves by the share of health the winner has left. From 1.0, a loss to an opponent at
// 50 of 100 gives 1.0 - 0.2 * 0.5 = 0.9, and a win at 75 of 100 gives 1.15. A forfeit takes the
// losing branch whichever side gave up, but an opponent at zero health makes that step zero. The
// result never drops below 0.2.
double BattleScreen::nextSkirmishLevel(double level, bool forfeited, const Character& player,
                                       const Character& opponent) {
    if (forfeited || player.curHealth <= 0) {
        level -= LEVEL_STEP * opponent.curHealth / opponent.maxHealth;
    } else if (opponent.curHealth <= 0) {
        level += LEVEL_STEP * player.curHealth / player.maxHealth;
    }
    return std::max(level, LOWEST_LEVEL);
}

void BattleScreen::eventEndMatch() {
    if (Startup::IS_QUICK_GAME && !Startup::IS_MULTIPLAYER_GAME && playerCharacter &&
        enemyCharacter) {
        // The level changes in memory even after a forfeit, but then neither the rating statistic
        // nor the stored level follows.
        Startup::SKIRMISH_DIFFICULTY = nextSkirmishLevel(Startup::SKIRMISH_DIFFICULTY, isForfeit_,
                                                         *playerCharacter, *enemyCharacter);
        if (!isForfeit_) {
            // The achievements count a summed rating: each match adds the level it reached.
            Achievement::registerStatistic("qmRating", Startup::SKIRMISH_DIFFICULTY);
            if (safeToSave && Startup::CURRENT_DATA) {
                Startup::CURRENT_DATA->saveData(SKIRMISH_LEVEL_KEY, Startup::SKIRMISH_DIFFICULTY);
            }
        }
        // The stored skirmish is deleted after a forfeit too, because the match is over in both
        // cases.
        if (Startup::CURRENT_DATA) Startup::CURRENT_DATA->deleteData(GameData::SKIRMISH_KEY);
    }
    handBack();
}

// An outcome already set by endgameState stays; the argument counts only when there is none yet.
void BattleScreen::endMatch(const std::string& result) {
    if (outcome_.empty()) outcome_ = result;
    handBack();
}

// Starts the closing transition once, and not at all when the player is already leaving for the
// menu.
void BattleScreen::handBack() {
    if (ending_ || leaving_ || disposed_) return;
    ending_ = true;
    TransitionAnimation::addTransition(this, &BattleScreen::checkForClosingAnimation);
}

// Runs as the transition's callback. For a won campaign mission with a victory cutscene it stops
// the robots and drops the arena before the end is announced.
void BattleScreen::checkForClosingAnimation() {
    if (endRaised_ || disposed_) return;
    endRaised_ = true;
    const bool campaign = !Startup::IS_QUICK_GAME && !Startup::IS_MULTIPLAYER_GAME;
    if (campaign && outcome_ == "victory") {
        for (const auto& cutscene : gameXML.children("cutscene")) {
            if (cutscene.attribute("type").value_or("") != "victory") continue;
            for (const auto& robot : {playerMecha, enemyMecha}) {
                if (auto clip = std::dynamic_pointer_cast<pf::MovieClip>(robot)) clip->stop();
            }
            if (backgroundContainer) {
                if (backgroundContainer->parent() == this) removeChild(backgroundContainer.get());
                backgroundContainer.reset();
            }
            // The link is passed on only when the cutscene names no file.
            if (cutscene.attribute("file").value_or("").empty()) {
                Startup::CLOSING_ANIMATION = cutscene.attribute("link").value_or("");
            }
            // Only the first victory cutscene is used.
            break;
        }
    }
    pf::runtime().post([this] { endMatchReady(); }, this);
}

void BattleScreen::endMatchReady() {
    // The screen may have been disposed of between the post and this call.
    if (disposed_) return;
    setVisible(false);
    stopClips(*this);
    if (activeEndMatchScreen && activeEndMatchScreen->parent() == this) {
        removeChild(activeEndMatchScreen.get());
    }
    // Raised last, after the clips are stopped and the end screen is removed, so listeners find
    // the battle already at rest.
    dispatchEvent(pf::Event(END_GAME_SCREEN, true));
}

// The side whose turn it is loses, so a forfeit on the opponent's turn is a victory for the
// player.
void BattleScreen::forfeitGame(bool fromMenu) {
    auto closeMenu = [this] {
        if (currentPauseMenu && currentPauseMenu->parent() == this) {
            removeChild(currentPauseMenu.get());
        }
    };
    // From the menu the player can give up only on their own turn; otherwise the menu just closes.
    if (fromMenu && !currentTurn_) {
        closeMenu();
        return;
    }
    if (!outcome_.empty()) return;
    if (Startup::IS_MULTIPLAYER_GAME) {
        // Recorded before the match is ended below, with the last flag marking a move that ends
        // the turn.
        saveGameData("F", "", boardLettersInPlay(), true);
        if (pf::Library::has("forfeitNotifier")) {
            auto notice = pf::Library::create("forfeitNotifier");
            if (currentTileboard) notice->setY(currentTileboard->y());
            addChild(notice);
        }
    }
    closeMenu();
    if (auto* clock = clockOf(currentTurnTimer)) clock->setHasExpired(true);
    // Set before the ending starts, since eventEndMatch reads it to leave the rating and the
    // stored level alone.
    isForfeit_ = true;
    const auto& loser = currentTurn_ ? playerCharacter : enemyCharacter;
    // Allows the side to die before the damage is dealt.
    loser->setCanDie(true);
    loser->adjustHealth(FORFEIT_DAMAGE);
    endgameState(currentTurn_ ? "defeat" : "victory");
}

// Joins the letters in board order, in upper case and with no placeholder for skipped tiles: "c",
// a vacant tile and "a" give "CA". Without a board the result is empty.
std::string BattleScreen::boardLettersInPlay() const {
    std::string letters;
    if (!tileBoard_) return letters;
    for (int position = 0; position < TileBoard::TILE_COUNT; ++position) {
        const auto& tile = tileBoard_->GetTile(position);
        if (!tile || tile->isVacant || tile->currentOwner == -1) continue;
        std::string letter = tile->currentLetter;
        // The unsigned char parameter matters: std::toupper is undefined for negative values other
        // than EOF.
        std::transform(letter.begin(), letter.end(), letter.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        letters += letter;
    }
    return letters;
}

void BattleScreen::eventForfeitGame() {
    // Pending timer actions are stopped first, so none of them fires into the ending.
    setTimerAction(ActionTimer::STOP_ALL);
    forfeitGame();
}

void BattleScreen::eventReturnToMainMenu() {
    if (ending_ || leaving_ || disposed_) return;
    // From now on handBack does nothing, so a match end arriving during the transition cannot
    // start a second one.
    leaving_ = true;
    // A covered, saved match must not run out its clock and forfeit itself.
    if (auto* clock = clockOf(currentTurnTimer)) clock->stopTurnTimer();
    TransitionAnimation::addTransition(this, &BattleScreen::eventFadeToMainMenuComplete);
}

void BattleScreen::eventFadeToMainMenuComplete() {
    if (disposed_ || hasBeenEnded) return;
    // Guards against a second callback, which would dispose of the screen and raise the event
    // again.
    hasBeenEnded = true;
    if (currentPauseMenu && currentPauseMenu->parent() == this) {
        removeChild(currentPauseMenu.get());
    }
    UserAuthentication::multiplayerActive();
    // A listener of RETURN_TO_MENU may drop the last other reference to this screen; the local one
    // keeps it alive until the dispatch has returned.
    auto held = self<BattleScreen>();
    dispose();
    dispatchEvent(pf::Event(RETURN_TO_MENU));
}

} // namespace vz
