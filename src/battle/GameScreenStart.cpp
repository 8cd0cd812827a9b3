/*
 * Starts a battle: the enemy's word limits are fixed, the board is laid out, the first side to
 * move is set and both robots are dressed, after which either an opening dialog is scheduled or
 * the banner goes on at once. Later steps come through named timer actions and events, ending with
 * the begin-match event, which slides in the board and powers and hands over the first turn.
 * Online, skirmish and campaign matches share this path, told apart by two Startup flags and the
 * presence of gameData. currentTurn_ is true while the player is to move, and a non-empty outcome_
 * keeps the tiles shut.
 */
#include "art/EffectClipsArt.hpp"
#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/DialogWindow.hpp"
#include "battle/MatchRules.hpp"
#include "battle/PowerButton.hpp"
#include "battle/TurnTimer.hpp"
#include "content/Character.hpp"
#include "content/City.hpp"
#include "content/GameMain.hpp"
#include "content/MatchHealthBar.hpp"
#include "content/MatchRobot.hpp"
#include "content/RobotOperations.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "content/XMLHandler.hpp"
#include "core/DataManager.hpp"
#include "core/GameData.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "help/HelpSystem.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/TransitionAnimation.hpp"

#include <cmath>
#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t ENEMY_BAR = 0xFF0000;
constexpr double WORD_PANE_WIDTH = 640, WORD_PANE_HEIGHT = 500;
// The delays and the slide step are in milliseconds for the timer actions and power buttons, while
// SLIDE_SECONDS is in seconds for the tweens.
constexpr double CAMPAIGN_DIALOG_DELAY = 2500;
constexpr double POWER_RATING_DELAY = 2000;
constexpr double SLIDE_SECONDS = 0.5;
constexpr double POWER_SLIDE_STEP_MS = 100;
constexpr double RATING_ABOVE_BOARD = 30;

// The robots are held as plain display objects, so their own interface is reached by a cast. The
// result is null for an empty pointer or another kind of object, and callers test it before use.
MatchRobot* robotOf(const pf::DisplayObjectPtr& robot) {
    return dynamic_cast<MatchRobot*>(robot.get());
}

// A missing child and text that does not parse both give 0, so NaN never reaches the campaign
// limits.
double missionLimit(const pf::XmlElement& mission, const char* name) {
    const pf::XmlElement limit = mission.child(name);
    if (!limit) return 0;
    const double value = parseNumber(limit.text());
    return std::isnan(value) ? 0 : value;
}

// Takes the first match in document order. Without one the returned element is empty and tests
// false, which StartBattle uses to skip the dialog.
pf::XmlElement firstDialog(const pf::XmlElement& holder, const std::string& kind) {
    for (const auto& dialog : holder.children("dialog")) {
        if (dialog.attribute("type").value_or("") == kind) return dialog;
    }
    return {};
}

// Walks from the robot to its lower right arm and then to the gun, and stops the gun on the frame
// named after the attack type: "blast" looks for "blast1". A missing part or label leaves the gun
// as it is.
void showGunFrame(const pf::DisplayObjectPtr& robot, const std::string& attackType) {
    auto* body = dynamic_cast<pf::DisplayObjectContainer*>(robot.get());
    auto arm = body ? std::dynamic_pointer_cast<pf::DisplayObjectContainer>(
                          body->getChildByName("rightArmLower"))
                    : nullptr;
    auto gun = arm ? std::dynamic_pointer_cast<pf::MovieClip>(arm->getChildByName("gun")) : nullptr;
    const std::string label = attackType + "1";
    if (gun && gun->hasLabel(label)) gun->gotoAndStop(label);
}

} // namespace

void BattleScreen::StartBattle() {
    // The flag is raised before any work is done, so a second call returns at once, even when the
    // first ended in a refused match.
    if (battleStarted_) return;
    battleStarted_ = true;
    // Online needs both the flag and the game data. It takes precedence over a quick game, so at
    // most one of these two is true, and neither being true means a campaign mission.
    const bool online = Startup::IS_MULTIPLAYER_GAME && gameData;
    const bool skirmish = Startup::IS_QUICK_GAME && !online;
    // The limits and the board are both built inside the try, so an invalid_argument from either
    // refuses the match before turns, captions or music are set up.
    try {
        if (online || skirmish) {
            const auto limits = online ? MatchRules::onlineLimits() : MatchRules::skirmishLimits();
            enemyMaxScore = limits.maxScore, enemyMinScore = limits.minScore;
            enemyMaxLength = limits.maxLength, enemyMinLength = limits.minLength;
            startBoard(!online);
        } else {
            const auto limits = MatchRules::campaignLimits(
                missionLimit(gameXML, "enemyMaxScore"), missionLimit(gameXML, "enemyMinScore"),
                missionLimit(gameXML, "enemyMaxLength"), missionLimit(gameXML, "enemyMinLength"),
                Startup::CURRENT_VICTORY_COUNT);
            enemyMaxScore = limits.maxScore, enemyMinScore = limits.minScore;
            enemyMaxLength = limits.maxLength, enemyMinLength = limits.minLength;
            startBoard(false);
        }
    } catch (const std::invalid_argument& error) {
        refuseMatch(std::string("The board of this match cannot be built: ") + error.what());
        return;
    }
    newEndMatchScreen();
    // The first turn: the side that does not begin is set, and the one turn change hands over.
    currentTurn_ = online && gameData->startingPlayer != UserAuthentication::username;
    // The switch flips currentTurn_, which is why the opposite side was set. If the user starts an
    // online match, the comparison gives false and the flip makes it true; if the opponent starts,
    // true becomes false. Offline it goes from false to true, so the player begins.
    SwitchPlayers();
    currentWordCount = 0;
    playerGun = {1, 1};
    enemyGun = {1, 1};
    if (online || skirmish) {
        auto caption = [](const std::shared_ptr<pf::DisplayObjectContainer>& bar,
                          const std::string& name, std::uint32_t colour, const Character& side) {
            if (auto* health = dynamic_cast<MatchHealthBar*>(bar.get())) {
                health->setupHealthBar(name, colour, side.curHealth, side.maxEnergy);
            }
        };
        const std::string& user = UserAuthentication::username;
        // The player's name keeps its character's colour, as the loot bonus of a new match
        // sets it again: pure blue on the dark plate cannot be read.
        caption(playerHealth, online ? gameData->playerUsername(user) : playerCharacter->name,
                playerCharacter->color, *playerCharacter);
        caption(enemyHealth, online ? gameData->enemyUsername(user) : enemyCharacter->name,
                ENEMY_BAR, *enemyCharacter);
        for (const auto& robot : {playerMecha, enemyMecha}) {
            if (auto* r = robotOf(robot)) r->setSecondaryStyle("steam");
        }
        SoundManager::playMusicByName(enemyCharacter->getBackgroundMusic());
        // These matches use fixed styles whatever the characters' own types are; the campaign
        // branch reads them from the characters instead.
        playerGunType = playerChargeType = "blast";
        enemyGunType = enemyChargeType = "shock";
        if (skirmish) {
            const pf::XmlElement intro = getQuickGameDialog("intro");
            // The intro belongs to a fresh match. A saved one goes straight on and schedules the
            // rating notice here, while on the dialog path eventOpeningDialogComplete schedules
            // it.
            if (intro && !hasSavedMatch()) {
                prepareOpeningDialog(intro, 0);
            } else {
                letBannerGoOn();
                setTimerAction("showSkirmishPowerRating", POWER_RATING_DELAY);
            }
        } else {
            // Unlike letBannerGoOn, this path does not open the tiles; eventBeginMatch does so if
            // the player is to move.
            showFirstTimeHelp();
            if (currentBeginMatchScreen) currentBeginMatchScreen->gotoAndPlay("continue");
        }
    } else {
        for (const auto& robot : {playerMecha, enemyMecha}) {
            if (auto* r = robotOf(robot)) {
                r->setPrimaryStyle("basic");
                r->setSecondaryStyle("basic");
            }
        }
        playerGunType = playerCharacter->attackType;
        playerChargeType = playerCharacter->chargeType;
        enemyGunType = enemyCharacter->attackType;
        enemyChargeType = enemyCharacter->chargeType;
        // The gun types must be read first, as the frame label is built from them.
        showGunFrame(playerMecha, playerGunType);
        showGunFrame(enemyMecha, enemyGunType);
        for (const auto& robot : {playerMecha, enemyMecha}) {
            // Held back until eventBeginMatch lifts the suppression.
            if (auto* r = robotOf(robot)) r->setSupressAnimations(true);
        }
        const pf::XmlElement intro = firstDialog(gameXML, "intro");
        if (intro && !hasSavedMatch()) {
            prepareOpeningDialog(intro, CAMPAIGN_DIALOG_DELAY);
        } else {
            letBannerGoOn();
        }
        SoundManager::playMusicByName(enemyCharacter->getBackgroundMusic());
    }
    // The test is on the mission data, not on the kind of match. The overrides go in before the
    // rebuild, which therefore runs with the mission's odds and turn time already set.
    if (gameXML) applyMissionOverrides();
    // The silent restore of a stored record ends the loading state.
    rebuildGameFromData();
    // Repeated after the rebuild, since an outcome set there must shut the tiles again.
    if (skirmish) startOfBattleListeners();
    TransitionAnimation::finishTransition();
}

// Lays out the tiles from one of three sources. Online, both tile types and letters come from the
// recorded start and the argument is ignored; a skirmish takes its tile types from the city and a
// campaign keeps those set by initialize, and both then draw random letters.
void BattleScreen::startBoard(bool fromCityTileset) {
    if (!tileBoard_) return;
    tileBoard_->initialize();
    if (gameData && Startup::IS_MULTIPLAYER_GAME) {
        tileBoard_->setTileTypesFromSaveGame(gameData->startingConfiguration);
        tileBoard_->setAllLetters(gameData->startingLetters, *myGame);
    } else {
        if (fromCityTileset) {
            auto city = City::getCityByID(Startup::SKIRMISH_CITY);
            tileBoard_->setTileTypesFromSaveGame(city->mpTileset.value_or(""));
        }
        // The refill below asks for vacant tiles only, so all of them are marked vacant first.
        for (int position = 0; position < TileBoard::TILE_COUNT; ++position)
            tileBoard_->GetTile(position)->isVacant = true;
        ReloadEmptyLetters(false);
    }
    // The online path does not pass through ReloadEmptyLetters, which also resets the word row, so
    // it is done here.
    if (wordRow_) wordRow_->Initialize();
}

// Prepares the end panel and the list of used words before the first turn. The list is made even
// when there is no panel, because addToPlayedWords fills it during the match. If the library
// supplies no clip, a panel already in place is kept.
void BattleScreen::newEndMatchScreen() {
    auto panel =
        pf::Library::has("endMatchScreen")
            ? std::dynamic_pointer_cast<pf::MovieClip>(pf::Library::create("endMatchScreen"))
            : nullptr;
    if (panel) activeEndMatchScreen = panel;
    usedWordsScrollPane = std::make_shared<ScrollablePane>();
    usedWordsScrollPane->setSize(WORD_PANE_WIDTH, WORD_PANE_HEIGHT);
    usedWordsScrollPane->setX(0);
    if (!activeEndMatchScreen) return;
    if (auto list = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(
            activeEndMatchScreen->getChildByName("wordsList"))) {
        list->addChild(usedWordsScrollPane);
    }
    activeEndMatchScreen->stop();
}

// Plays the dialog's optional player animation now and schedules the dialog for later. The element
// is not kept: eventBeginOpeningDialog looks the intro up again.
void BattleScreen::prepareOpeningDialog(const pf::XmlElement& dialog, double defaultDelay) {
    if (auto animation = dialog.attribute("playerAnimation")) {
        if (auto* r = robotOf(playerMecha)) r->runNextCommandInQueue(*animation, false);
    }
    double delay = defaultDelay;
    if (auto given = dialog.attribute("startupDelay")) {
        const double value = parseNumber(*given);
        // A startupDelay of "1200" replaces the default with 1200 ms; text that does not parse
        // keeps the default.
        if (!std::isnan(value)) delay = clampToInteger<std::int32_t>(value);
    }
    setTimerAction("beginOpeningDialog", delay);
}

// Does at once, for a match without an opening dialog, what eventOpeningDialogComplete does after
// one: help layer, banner and tiles.
void BattleScreen::letBannerGoOn() {
    showFirstTimeHelp();
    if (currentBeginMatchScreen) currentBeginMatchScreen->gotoAndPlay("continue");
    startOfBattleListeners();
}

void BattleScreen::eventBeginOpeningDialog() {
    setTimerAction(ActionTimer::STOP_ALL);
    currentDialog = std::make_shared<DialogWindow>();
    addChild(currentDialog);
    // Listening starts before beginDialog, so even a dialog that completes at once is heard.
    addEventListener(DialogWindow::DIALOG_COMPLETE, this,
                     &BattleScreen::eventOpeningDialogComplete);
    currentDialog->beginDialog(Startup::IS_QUICK_GAME ? getQuickGameDialog("intro")
                                                      : firstDialog(gameXML, "intro"));
}

void BattleScreen::eventOpeningDialogComplete() {
    // The event is heard on the screen itself, so without this removal a later dialog's end would
    // run the opening steps again.
    removeEventListener(DialogWindow::DIALOG_COMPLETE, this,
                        &BattleScreen::eventOpeningDialogComplete);
    if (currentBeginMatchScreen) currentBeginMatchScreen->gotoAndPlay("continue");
    showFirstTimeHelp();
    startOfBattleListeners();
    // Also set after a campaign dialog, where the handler turns it away because the match is not a
    // quick game.
    setTimerAction("showSkirmishPowerRating", POWER_RATING_DELAY);
    if (gameXML.attribute("special").value_or("") == "killBuddies") {
        if (auto* buddies = dynamic_cast<BuddyRobot*>(playerMecha.get())) {
            buddies->setKillBuddies(true);
            buddies->showBuddies(false, false);
        }
    }
}

// Gathers the player's entries for the current opponent and lets the skirmish id choose among
// them. The choice is the same on each call, which matters because StartBattle and
// eventBeginOpeningDialog each look the intro up. An unknown character or an opponent without
// entries gives an empty element.
pf::XmlElement BattleScreen::getQuickGameDialog(const std::string& kind) const {
    auto player = Startup::getCharacter(Startup::CURRENT_CHARACTER);
    if (!player) return {};
    std::vector<pf::XmlElement> entries;
    for (const auto& entry : player->coreXML().child("genericDialog").children("opponent")) {
        if (entry.attribute("id").value_or("") == Startup::SKIRMISH_OPPONENT) {
            entries.push_back(entry);
        }
    }
    if (entries.empty()) return {};
    const auto count = static_cast<std::int64_t>(entries.size());
    // The second remainder keeps a negative id in range: with 3 entries, id 7 gives 1, while id -1
    // gives -1, then 2. The empty check above rules out a division by zero.
    const auto index = ((Startup::SKIRMISH_ID % count) + count) % count;
    return firstDialog(entries[static_cast<size_t>(index)], kind);
}

void BattleScreen::showOpeningHelp() {
    HelpSystem::showHelp("startGame");
    if (Startup::IS_MULTIPLAYER_GAME && gameData) HelpSystem::showHelp("multiplayerGameplay");
}

// Fades the help layer in over one second. The alpha is cleared before the layer is added, so it
// does not appear at full strength first. The layer must exist.
void BattleScreen::showFirstTimeHelp() {
    helpLayer->setAlpha(0);
    addChild(helpLayer);
    pf::runtime().tweens().to(helpLayer, {{pf::TweenProperty::Alpha, 1}},
                              {.seconds = 1, .ease = pf::Ease::Linear});
}

// Looks only at the outcome and not at whose turn it is, so eventBeginMatch sets the tiles by turn
// afterwards in a skirmish.
void BattleScreen::startOfBattleListeners() {
    if (!outcome_.empty()) {
        openTiles(false);
        return;
    }
    openTiles(true);
}

void BattleScreen::openTiles(bool open) {
    enableTiles(open);
}

// Stops the timers first, even when the notice is then left out because the match is no skirmish
// or one side has no health.
void BattleScreen::eventShowSkirmishPowerRating() {
    setTimerAction(ActionTimer::STOP_ALL);
    if (!Startup::IS_QUICK_GAME || Startup::IS_MULTIPLAYER_GAME) return;
    if (playerCharacter->curHealth <= 0 || enemyCharacter->curHealth <= 0) return;
    // The notice may come before the match begins: the board rests where it was laid out until
    // it slides in, and where it slides to.
    if (currentTileboard && !pf::runtime().tweens().isTweening(currentTileboard.get())) {
        // During a tween y is only a passing value, so the target stored by eventBeginMatch is
        // kept.
        tileBoardYTarget = currentTileboard->y();
    }
    // Rounds down: a difficulty of 0.756 is shown as 75%.
    const auto percent = static_cast<std::int64_t>(std::floor(Startup::SKIRMISH_DIFFICULTY * 100));
    // The notice's band ends above the board.
    Startup::displayNotifier(std::to_string(percent) + "%", "Challenge Level", "full",
                             tileBoardYTarget - RATING_ABOVE_BOARD - art::NOTICE_BAND_CENTRE_Y -
                                 art::NOTICE_BAND_HEIGHT / 2);
}

// An attribute the mission does not give leaves the present value untouched.
void BattleScreen::applyMissionOverrides() {
    const pf::XmlElement odds = gameXML.child("enemyPowerOdds");
    // Abilities count from 0 and attributes from 1, so index 0 reads power1 and index 2 reads
    // power3.
    for (int index = 0; index < 3; ++index) {
        const std::string attribute = "power" + std::to_string(index + 1);
        if (auto value = odds.attribute(attribute)) {
            enemyCharacter->setAbilityOdds(index, parseNumber(*value));
        }
    }
    if (auto turnTime = gameXML.attribute("turnTime")) {
        // The clock is not touched here; eventBeginMatch and SwitchPlayers pass this value to it.
        turnTimerResetValue = clampToInteger<std::int32_t>(parseNumber(*turnTime));
    }
    struct Labels {
        pf::DisplayObjectPtr robot;
        const char *victory, *exit, *death;
    };
    for (const Labels& side : {Labels{playerMecha, "playerVictoryAnimation",
                                      "playerVictoryExitAnimation", "playerDeathAnimation"},
                               Labels{enemyMecha, "enemyVictoryAnimation",
                                      "enemyVictoryExitAnimation", "enemyDeathAnimation"}}) {
        auto* r = robotOf(side.robot);
        if (!r) continue;
        if (auto v = gameXML.attribute(side.victory)) r->setMatchVictoryAnimation(*v);
        if (auto v = gameXML.attribute(side.exit)) r->setMatchVictoryExitAnimation(*v);
        if (auto v = gameXML.attribute(side.death)) r->setMatchDeathAnimation(*v);
    }
}

void BattleScreen::eventBeginMatch() {
    // Removed first, because a second run would take the shifted positions of widgets still
    // sliding as their targets.
    removeEventListener(BEGIN_MATCH, this, &BattleScreen::eventBeginMatch);
    for (const auto& robot : {playerMecha, enemyMecha}) {
        if (auto* r = robotOf(robot)) r->setSupressAnimations(false);
    }
    // Must be read before the loop below moves the board away from its resting place.
    if (currentTileboard) tileBoardYTarget = currentTileboard->y();
    const auto& area = Startup::DEVICE_RECT;
    for (const auto& widget :
         std::vector<pf::DisplayObjectPtr>{currentTileboard, pauseButton, helpButton}) {
        if (!widget) continue;
        const double target = widget->y();
        // Starts below the lower edge: with a height of 768 and area.y of 0, the slide runs from
        // 778 up to the laid-out position.
        widget->setY(area.height - area.y + 10);
        widget->setVisible(true);
        // The first cards spotlight the board where it comes to rest.
        std::function<void()> landed;
        if (widget == currentTileboard) {
            // The tween may outlive the screen, so the callback goes through a weak pointer and
            // does nothing once the screen is gone.
            landed = [screen = weak_from_this(), this] {
                if (screen.lock()) showOpeningHelp();
            };
        }
        pf::runtime().tweens().to(widget, {{pf::TweenProperty::Y, target}},
                                  {.seconds = SLIDE_SECONDS,
                                   .ease = pf::Ease::EaseOutQuad,
                                   .onComplete = std::move(landed)});
    }
    // Without a board there is no landing to wait for.
    if (!currentTileboard) showOpeningHelp();
    int step = 1;
    for (const auto& power :
         {playerPower1, playerPower2, playerPower3, enemyPower1, enemyPower2, enemyPower3}) {
        // The step advances before the button is tested, so a missing one leaves a gap:
        // playerPower3 waits 300 ms whether or not playerPower2 exists.
        const double delay = POWER_SLIDE_STEP_MS * step++;
        auto button = std::dynamic_pointer_cast<PowerButton>(power);
        if (!button) continue;
        button->setVisible(true);
        button->startMotionTween("in", delay);
    }
    auto clock = std::dynamic_pointer_cast<TurnTimer>(currentTurnTimer);
    if (clock && !Startup::IS_QUICK_GAME && !Startup::IS_MULTIPLAYER_GAME && currentTurn_) {
        // The clock runs on the player's turn only: a match resumed on the computer's turn waits.
        clock->setTurnTimerByAmount(turnTimerResetValue);
        // A stored time replaces the full turn time, with two seconds added: 18 stored sets the
        // clock to 20. A value of -1 keeps the full time.
        if (const std::int32_t stored = TurnTimer::storedSeconds(); stored != -1) {
            clock->setTurnTimerByAmount(stored + 2);
        }
    }
    const bool online = Startup::IS_MULTIPLAYER_GAME && gameData;
    if (Startup::IS_QUICK_GAME && !online) {
        startOfBattleListeners();
        // Closes the tiles again when a skirmish is resumed on the computer's turn.
        openTiles(currentTurn_);
    }
    if (online && currentTurn_) startOfBattleListeners();
    // The moves the player has not seen come first; the replay hands the turn on.
    if (online && replayMode) {
        stepThroughReplay();
        return;
    }
    // A power held back by the resume takes the place of the opening aim.
    if (forceTurnActionAtEndOfLoad) {
        forceLoadAbility();
    } else {
        handOverFirstTurn();
    }
}

// Animates the robots for the first turn and, if the enemy moves first, schedules its turn. No
// animation is started when the side to move has no health left, and no enemy turn is scheduled
// once there is an outcome.
void BattleScreen::handOverFirstTurn() {
    // The side to move aims, or plays its own opening; the other side plays its opening if any.
    auto aim = [](const pf::DisplayObjectPtr& mover, const pf::DisplayObjectPtr& other) {
        auto* moving = robotOf(mover);
        auto* waiting = robotOf(other);
        if (moving) {
            const std::string opening = moving->matchStartAnimation();
            // Without an opening of its own the mover goes straight to aiming and the other
            // robot's state is cleared; otherwise only the opening is queued.
            if (opening.empty()) {
                moving->addToStateQueue("hero_aim");
                moving->setCurrentPlayerState("hero_aim");
                if (waiting) waiting->setCurrentPlayerState("");
            } else {
                moving->addToStateQueue(opening);
            }
        }
        if (waiting && !waiting->matchStartAnimation().empty()) {
            waiting->addToStateQueue(waiting->matchStartAnimation());
        }
    };
    if (currentTurn_) {
        if (playerCharacter->curHealth > 0) aim(playerMecha, enemyMecha);
        // The player's turn needs no timer, as it waits for input.
        return;
    }
    if (enemyCharacter->curHealth > 0) aim(enemyMecha, playerMecha);
    if (outcome_.empty()) setTimerAction("startEnemyTurn", wordBuildDelay());
}

} // namespace vz
