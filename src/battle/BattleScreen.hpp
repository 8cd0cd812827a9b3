#pragma once

#include "battle/ComputerOpponent.hpp"
#include "content/Character.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "core/GameData.hpp"
#include "core/GameScreen.hpp"
#include "core/Startup.hpp"
#include "platform/movie_clip.hpp"
#include "platform/xml_element.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz {

namespace platform {
class URLLoader;
}

class ActionTimer;
class Cutscene;
class DialogWindow;
class GameMain;
class IAP;
class ModalDialog;
class ScrollablePane;
class PowerButton;
class Replay;
class Tile;
class WeaponEffect;
class XMLHandler;

// The battle screen: one per match, made by the router, entered once by startGame or
// startMultiplayerGame. It waits for its dictionaries, sets the match up, plays the opening
// dialogue and the start banner and hands the first turn over. Its sequenced steps run through
// the one action timer.
//
// The operations live in GameScreen.cpp (construction, shared members), GameScreenEntry.cpp
// (entry, the dictionary wait, teardown), GameScreenSetup.cpp (set-up after load, layout),
// GameScreenStart.cpp (battle start, opening dialogue, match begin, first turn),
// GameScreenInput.cpp (taps, the word row, the legal-word band, submission, help and pause),
// GameScreenFire.cpp (the shot and the readouts), GameScreenTurn.cpp (turn change, reload and
// the reload panel), GameScreenEnemy.cpp (the computer's turn), GameScreenEnd.cpp (the end of
// the match, leaving for the menu), GameScreenLeave.cpp (the pause button, the drop),
// GameScreenPowers.cpp (the power buttons and activations), GameScreenRecord.cpp (the match
// record: save and the silent resume), GameScreenOnline.cpp (the online move queue, the victory
// claim and the wait for the other player), GameScreenWords.cpp (the played-word entries and the
// word query window) and GameScreenBursts.cpp (the heal and energy bursts).
class BattleScreen : public GameScreen {
public:
    // How long the dictionaries may take before the match is given up, in virtual ms.
    static constexpr double DICTIONARY_TIMEOUT = 15000;
    // How long the loaded match waits on for its robots to finish compiling on workers before it
    // waits for them in one frame, in virtual ms.
    static constexpr double ROBOT_COMPILE_WAIT = 3000;

    BattleScreen();
    ~BattleScreen() override;

    // CURRENT_GAME as the whole battle screen it always is.
    static std::shared_ptr<BattleScreen> current();

    // How far left of the visible area the reload panel's buttons wait while it is closed.
    static constexpr double PANEL_PARK_GAP = 50;

    // A new battle screen, published as CURRENT_GAME; hidden until its match is ready.
    static std::shared_ptr<BattleScreen> create();
    // Lifts the current battle's six power buttons, board and word row, in that order, above
    // everything else on the screen, and the pointer above them.
    static void resurfaceInterface();

    void startGame(const platform::XmlElement& mission = {},
                   const platform::XmlElement& layout = {}) override;
    void startMultiplayerGame(const platform::XmlElement& layout) override;

    // Arms the action timer with one step, cancelling the pending one.
    static constexpr double DEFAULT_STEP_DELAY = 100;
    static inline const std::string CLOSING_DIALOG_STEP = "beginClosingDialog";
    void setTimerAction(const std::string& step, double delayMs = DEFAULT_STEP_DELAY);
    const ActionTimer& actionTimer() const;

    // Places a member from the layout element, the character files and the mission.
    void setObjectAttributesFromXML(const std::string& name);
    // The skirmish's generic dialogue of that kind ("intro", "victory", "defeat"), or none.
    platform::XmlElement getQuickGameDialog(const std::string& kind) const;
    // Opens the player's input; may run several times.
    void startOfBattleListeners();
    // The turn change; the battle start calls it once to hand over the first turn. The
    // positions of the word that ended the turn are recorded as its attack.
    void SwitchPlayers(const std::string& attackPositions = "", bool endsTurn = false);
    // Empties the word row; unless onlyWordRow, also gives every vacant tile a random letter.
    void ReloadEmptyLetters(bool onlyWordRow = true);
    // The reload: the player's own from the panel (fromPointer), else the computer's, a free
    // reload or a recorded one. Immediate while loading or replaying, else animated.
    void ReloadLetters(bool fromPointer = false);
    // The reload panel: a toggle, and its dismissal.
    void showReloadButton();
    void dismissReloadButton();
    bool reloadButtonActive() const;

    // Input of the side to move. A tile tapped on the board joins the word row; a word-row tile
    // takes itself and every later one back (none: the whole row), returning their positions.
    bool TileClicked(const std::shared_ptr<Tile>& tile);
    std::vector<std::int32_t> WordboardClicked(const Tile* wordTile = nullptr, bool silent = false);
    bool legalWordCheck(const Character& character) const;
    // Fires the word in the row when it may be fired; fromPointer is the player's gesture. True
    // when the word went to the robot, whose shot may have been handled before this returns.
    bool SubmitWord(bool fromPointer = false);
    // A pointer release on the battle area at that point of the screen: over the opponent's
    // robot it fires, over the player's it toggles the reload panel.
    void eventFireOrReload(double x, double y);
    // The help button's toggle of tap-for-help mode.
    void eventEnterHelpInterface();

    // The shot, on the shooting robot's "FIRE_WEAPON" (or called directly by a rebuild).
    void eventFireWeapon();
    void updateAttackStrength();
    void updateHealthReadouts();
    void updateEnergyReadouts();
    void updateScreenAssets();
    void addToPlayedWords(bool playerSide, double damage, const std::string& word);

    // The computer's turn begins (the action-timer step "startEnemyTurn"): once both robots
    // are idle and no help card or pause menu shows, the search over its letters starts.
    void eventStartEnemyTurn();
    // One pass of the computer's choice over the words of the last search.
    void EnemyTurn();
    // Places an automatic word of count random tiles for that side and fires it.
    void playRandomTiles(Character& side, std::int32_t count);
    // Starts the search for the player's best word; bestWordHint holds it when it ends.
    void getBestWordHint();
    ComputerOpponent& computerOpponent();
    // The pause between the computer's letters, which also opens its turn.
    std::int32_t wordBuildDelay() const;
    std::vector<std::shared_ptr<Tile>> autoloadTiles;
    std::string bestWordHint;
    // Background hooks for arena decoration: both do nothing.
    void buildBackground();
    void toppleBuilding();

    // Lets go of the match when the screen is left for the main menu.
    void releaseAllTheThings();
    void dispose() override;
    bool disposed() const;
    void eventReturnToMainMenu() override;
    // Hands the ended match back behind the transition (the outcome set when none is).
    void endMatch(const std::string& result);
    // The outcome ("victory" or "defeat"), once per match: statistics, the battlefield cleared,
    // the robots' victory and death, then the closing dialogue or the end panel.
    void endgameState(const std::string& result);
    // The side to move loses; from the pause menu only on the player's turn.
    void forfeitGame(bool fromMenu = false);
    // The skirmish challenge level after a match: down by the opponent's health share after a
    // defeat or forfeit, up by the player's after a victory, never below 0.2.
    static double nextSkirmishLevel(double level, bool forfeited, const Character& player,
                                    const Character& opponent);
    bool isForfeit() const { return isForfeit_; }

    void saveGameData(const std::string& action, const std::string& data,
                      const std::string& letters, bool endsTurn = false) override;
    void doneWithPointHelp() override;
    void darkenBackgroundTo(double opacity = 0) override;

    bool currentTurn() const;
    void setCurrentTurn(bool value);
    const std::string& outcome() const override;
    void setOutcome(const std::string& value);

    // Match state.
    // The screen was left for the main menu: the teardown has run once.
    bool hasBeenEnded = false;
    bool allowInterfaceActions = false;
    std::shared_ptr<GameData> gameData;

    // Match definition.
    platform::XmlElement gameXML;
    std::shared_ptr<XMLHandler> gameScreenXML;
    std::shared_ptr<GameMain> myGame;
    double gameDifficultyDelta = 1;
    double playerHealthFactor = 1, enemyHealthFactor = 1, playerEnergyFactor = 1;
    std::int32_t enemyMaxScore = 0, enemyMinScore = 0, enemyMaxLength = 0, enemyMinLength = 0;
    std::int32_t turnTimerResetValue = -1;
    std::vector<std::string> offensiveWords;
    std::vector<std::string> playedWordRecord;
    std::int32_t currentWordCount = 0;
    std::string currentWord;
    double currentWordValue = 0;
    bool turnActionMade = false;
    std::vector<std::int32_t> currentReloadTiles;
    // Credits the player's words paid in this match.
    std::int32_t creditsEarned = 0;
    std::shared_ptr<WeaponEffect> weaponEffectSource;

    // The two sides.
    platform::DisplayObjectPtr playerMecha, enemyMecha;
    std::vector<double> playerGun{1, 1}, enemyGun{1, 1};
    std::string playerGunType, enemyGunType, playerChargeType, enemyChargeType;
    std::string activeGunType, activeChargeType;

    // Widgets and layers. Those whose classes a build lacks stay none and are skipped.
    // The board, the word row, the health bars and the power buttons are the face's.
    platform::DisplayObjectPtr currentTurnTimer, extendedInfoPanel, currentWordQuery,
        wordCheckButton, pauseButton, helpButton, helpOverlay, currentPauseMenu, loadingNotice,
        reloadButton, healBurstButton, energyBurstButton, reloadCreditsDisplay;
    std::shared_ptr<platform::MovieClip> aiThoughtBubble, currentBeginMatchScreen,
        activeEndMatchScreen;
    std::shared_ptr<platform::DisplayObjectContainer> helpLayer, wordChargeEffect;
    std::shared_ptr<ScrollablePane> usedWordsScrollPane;
    std::shared_ptr<DialogWindow> currentDialog;
    std::shared_ptr<Cutscene> workingCutscene;
    std::shared_ptr<platform::MovieClip> backgroundContainer;
    platform::DisplayObjectPtr darkenLayer;
    std::shared_ptr<platform::DisplayObjectContainer> playerEffectLayer, enemyEffectLayer;
    // The message shown when the match cannot be played.
    std::shared_ptr<ModalDialog> failureDialog;

    // Powers: the player's three buttons take presses while on; the effects of one activation
    // (charge and gun types, the charge sound and visual); the power held back by the resume,
    // applied live at the match begin.
    void enablePlayerPowerButton(bool on = true);
    void applyAbilityEffects(const Character& character, const Ability& power);
    void forceLoadAbility();
    bool forceTurnActionAtEndOfLoad = false;
    std::int32_t forceTurnActionIndex = 0;
    std::int32_t forceTurnActionSeed = 0;

    // The record: moves known to the server, and the move before the first one the replay shows
    // (-1 for none).
    std::int32_t actionIndex = 0;
    std::int32_t currentReplayIndex = -1;

    // Online: the move requests waiting to be sent, oldest first, and whether one is in flight
    // (it stays set once the queue stopped at a failure); the wait for the other player's move.
    // A move's credits are paid when the server takes it, so that a move lost on the way and
    // played again pays once.
    struct ServerMove {
        std::string address;
        std::int32_t credits = 0;
    };
    std::vector<ServerMove> serverDataQueue;
    std::int32_t creditsInFlight = 0;
    // Credits of the player's words fired since the last move was queued.
    std::int32_t creditsAwaitingMove = 0;
    bool savingDataToServer = false;
    bool isAwaitingMpTurn = false;
    bool hasReceivedMpStatusAlert = false;
    // The count of online matches awaiting the player that the battle last acknowledged.
    std::int32_t currentMpStatusCount = 0;
    std::shared_ptr<platform::URLLoader> gameLoader, loaderForMpEnemyAction;
    std::string gameLoaderURL;
    platform::DisplayObjectPtr enemyTurnDisplay;
    std::shared_ptr<platform::MovieClip> multiplayerNotificationDisplay;
    // Queues the victory claim on the next frame (an online victory over a record without a
    // winner).
    void claimOnlineVictory();

private:
    // Entry.
    void loadTimerTick();
    // The frame after the set-up: the battle start, or the mission's opening movie.
    void startAfterSetUp();
    void applyMissionSpecial();
    static bool isCampaign();
    // The mission's opening cutscene when it is to play: a campaign match not resumed.
    platform::XmlElement introToPlay() const;
    static std::string introMoviePath(const platform::XmlElement& cutscene);
    void playIntroCutscene(const platform::XmlElement& cutscene);
    void eventCutsceneComplete();
    bool hasSavedMatch() const;
    // Refuses the match: a message naming what is wrong, then the way back to the menu.
    void refuseMatch(const std::string& problem);
    void eventFailureDismissed();
    std::string validateSides() const;

    // Set-up after load.
    void startGameAfterLoad();
    // Where each widget stands by default, before the layout element places it.
    struct WidgetPlace {
        const char* name;
        platform::DisplayObjectPtr object;
        double x, y, scale;
        bool shown;
    };
    std::vector<WidgetPlace> widgetPlaces() const;
    void layOut(const WidgetPlace& entry);
    void layOut(const platform::DisplayObjectPtr& object);
    void placeRobot(bool player);
    // A new visible area: every member is placed again from it, as the match now stands.
    void eventVisibleAreaChanged();
    // The arena grows about its origin until it covers the visible area.
    void fitArenaToArea();
    void placeSide(bool player);
    void placeWidgets();
    void applyFactors();
    void setupPowerButtons();

    // Battle start.
    void StartBattle();
    void startBoard(bool fromCityTileset);
    void newEndMatchScreen();
    void prepareOpeningDialog(const platform::XmlElement& dialog, double defaultDelay);
    void letBannerGoOn();
    void eventBeginOpeningDialog();
    void eventOpeningDialogComplete();
    // The cards that open a match, once the board has come to rest.
    void showOpeningHelp();
    void showFirstTimeHelp();
    void eventBeginMatch();
    void eventShowSkirmishPowerRating();
    void applyMissionOverrides();
    void handOverFirstTurn();
    void openTiles(bool open);

    // Input.
    void tileClickHandler(platform::Event& event);
    void eventPointerReleased(platform::MouseEvent& event);
    void enableTiles(bool on);
    void refreshPanelForMover();
    void afterWordChange(bool playerTurn, bool legal, bool silent, bool added);
    void attachGlow(bool on);
    void eventSetValidWordGlow();
    void clearValidWordGlow();
    void showHelpOnClick(platform::Event& event);
    void setHelpMode(bool on, bool cursor);
    void removeHelpInterface();
    void changeCursor(const std::string& state) const;
    Character& mover() const;
    Character& defender() const;

    // The shot.
    std::int32_t calculateAdjustedScore(const Character& target,
                                        const std::vector<double>& positionFactors);
    std::int32_t calculateAdjustedEnergy();
    void updateExtendedInfoDamage(double base = 0, double factor = 1);
    void updateExtendedInfoEnergy(double base = 0, double factor = 1);
    void speakFeedback(double damage);
    void fireSide(bool playerSide, bool& turnEnded);

    // Turn and reload.
    void reloadLettersDuringGameplay(bool firstCall = false);
    // A new letter for the position; a tile without a type takes the starting layout's.
    void refillTile(int position, bool onlyIfVacant);
    void eventReloadButtonClicked();
    void slidePanel(const platform::DisplayObjectPtr& button, double to, double seconds,
                    std::function<void()> done = {});
    // The reload button leaves the screen when its slide-out ends.
    void dismissReloadTweenComplete();

    // Leaving.
    void eventPauseClicked();

    // Heal and energy bursts: bought with credits from the reload panel; a purchase closes the
    // battle's input until the wallet answers.
    enum class Burst { Heal, Energy };
    struct BurstHandlers;
    static const BurstHandlers& handlersOf(Burst burst);
    const platform::DisplayObjectPtr& burstButton(Burst burst) const;
    void playBurstLabel(Burst burst, const std::string& label);
    // Shows each burst's state as the panel opens; a burst that can be bought takes clicks.
    void refreshBurstButtons();
    void detachBurstClicks();
    void listenForWallet(Burst burst, bool retry, bool on);
    void purchaseBurst(Burst burst);
    void retryBurst(Burst burst);
    void burstChargeAnswered(Burst burst);
    void burstChargeSuccess(Burst burst);
    void burstChargeInsufficient(Burst burst);
    void burstChargeFail(Burst burst);
    // A wallet event is the answer to the purchase only once the wallet asked is done with it:
    // one raised meanwhile (a balance read, the credits counter) is someone else's.
    bool burstWalletAnswered() const;
    // Leaving ends a waiting purchase: its answer must not reach the torn-down match.
    void endBurstPurchases();
    void eventHealButtonClicked();
    void eventHealButtonListenForRetry();
    void eventHealButtonChargeSuccess();
    void eventHealButtonChargeInsufficient();
    void eventHealButtonChargeFail();
    void eventEnergyButtonClicked();
    void eventEnergyButtonListenForRetry();
    void eventEnergyButtonChargeSuccess();
    void eventEnergyButtonChargeInsufficient();
    void eventEnergyButtonChargeFail();

    // The word query window: it follows every change of the spelled word; the word check button
    // opens and closes it.
    void showQueryWord();
    void eventDisplayWordQuery();

    // Powers.
    std::vector<std::shared_ptr<PowerButton>> powerButtons(bool player) const;
    void eventClickPowerButton(platform::Event& event);
    // Takes the word back and spells it again; false when a tile is refused on the way.
    bool rebuildWordRow();
    // Places the side's last fired word again in the row, from copies of its tiles.
    void replayLastWord(Character& side);

    // The record.
    static std::string localRecordKey();
    // The online move queue: each of the player's moves, signed, to record.php, one request in
    // flight at a time; a failure or any reply but "OK" stops it behind the error notice.
    void submitTurnToServer(const std::string& move, bool endsTurn = false,
                            const std::string& forfeit = "0");
    void sendNextServerSave();
    void eventTurnDataSent();
    void eventIOError();
    // The notice in its error state, saying in plain words why the server did not take the move.
    void showMoveRefused(const std::string& reply);
    void eventMultiplayerSendVictoryData();
    // The wait for the other player's move: the notice, the move count every 5000 ms (30000 ms
    // after a failure), the newer record and the replay of its new moves.
    void startMpWait();
    void showMultiplayerEnemyTurnNotifier();
    void eventAPNSReceived();
    void eventCheckForMpTurn();
    void eventEnemyActionIOError();
    void eventEnemyActionDataReceived();
    void loadNewGameData();
    void eventGetGameResponse();
    void eventHoldEnemyTurn();
    // The online listeners and requests end with the match.
    void listenForOnlineStatus();
    void endOnlineRequests();
    std::string storedRecordText() const;
    // Reads the stored record (a bad local one is dropped and the match starts fresh) and applies
    // its moves silently; ends the loading state.
    void rebuildGameFromData();
    // A local match: a new record takes the player's equipped loot bonuses; the player's maximum
    // health takes the record's health bonus.
    void takeLootUpgrades(bool resumed);
    // Stops any heal the health bars are counting up, at each side's present health.
    void abortHealingDisplays();
    void applyRecordedMove(const TurnData& move, bool last);
    // Spells a recorded word into the row (the side's last word when a power replays it) and
    // fires it silently.
    void applyRecordedWord(Character& side, const std::string& positions);

    // The replay of recorded moves: one step per move, the shown word's letters one by one,
    // its shot, and the hand-over when no move is left.
    void stepThroughReplay();
    void replayClicks();
    void replaySubmitWord();
    void eventEndReplayMode();
    Replay& replay_();
    std::shared_ptr<Replay> replay_state_;

    // The computer's turn.
    bool pauseMenuShown() const;
    void eventEnemyWordsFound();
    void runEnemyPass();
    void enemyPowerFollowUp(const ComputerOpponent::Decision& decision);
    void thoughtBubble(const std::string& ending);
    void enemyClicks();
    void abandonEnemyWord();
    void eventGetBestWordHint();

    // End of the match.
    void registerOutcomeStatistics(bool victory);
    platform::XmlElement closingDialog() const;
    void eventBeginClosingDialog();
    void eventClosingDialogComplete();
    void eventEndMatch();
    void handBack();
    void checkForClosingAnimation();
    void endMatchReady();
    void eventForfeitGame();
    void eventFadeToMainMenuComplete();
    // The upper-case letters of the occupied playable tiles, in board order.
    std::string boardLettersInPlay() const;

    std::shared_ptr<TileBoard> tileBoard_;
    std::shared_ptr<WordBoard> wordRow_;
    std::unique_ptr<ActionTimer> turnActionTimer_;
    std::unique_ptr<ComputerOpponent> computer_;
    std::vector<std::string> enemyFoundWords_;
    // A submitted word waits for its robot's weapon event: no other input until the shot.
    bool shotInFlight_ = false;
    // The wallet a burst purchase waits for.
    std::weak_ptr<IAP> burstWallet_;
    bool glowAttached_ = false;
    bool tilesOpen_ = false;
    bool reloadButtonActive_ = false;
    bool currentTurn_ = false;
    std::string outcome_;
    bool ending_ = false;
    bool isForfeit_ = false;
    bool leaving_ = false;
    bool endRaised_ = false;
    bool disposed_ = false;
    bool started_ = false;
    bool setUp_ = false;
    bool battleStarted_ = false;
    double waitedMs_ = 0;
};

} // namespace vz
