#pragma once

#include "platform/file_loader.hpp"
#include "platform/geometry.hpp"
#include "platform/movie_clip.hpp"
#include "platform/text_field.hpp"
#include "platform/timer.hpp"
#include "platform/xml_element.hpp"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class AudioRecommended;
class Character;
class CharacterSelectMenu;
class Cutscene;
class DataManager;
class Databank;
class GameScreen;
class IAP;
class MainTitle;
class ModalDialog;
class MultiplayerMenu;
class XMLHandler;

// The application's main object and the root of the display tree. It holds the state the whole
// game shares, and the layout, screen-effect and look-up operations every screen uses.
class Startup : public platform::MovieClip {
public:
    // Shared state.
    static inline std::shared_ptr<Startup> ACTIVE_STAGE;
    static inline std::shared_ptr<DataManager> CURRENT_DATA;
    static inline std::shared_ptr<IAP> CURRENT_IAP;
    static inline std::vector<std::shared_ptr<Character>> CHARACTER_DATA;
    static inline platform::Rectangle DEVICE_RECT{0, 0, 640, 960};
    static inline std::string DEVICE_IDENTIFIER;
    static inline std::string DEVICE_QUALITY = "high";
    static inline std::int32_t DEVICE_CREDITS = 0;
    static inline bool NETWORK_AVAILABLE = false;
    static inline bool REQUIRE_CLOUD_LOAD = false;
    static inline std::int32_t CURRENT_LOOT_AVAILABLE = -1;
    static inline std::string CURRENT_CHARACTER = "vadodo";
    static inline std::int32_t CURRENT_LEVEL = 0;
    static inline std::int32_t CURRENT_VICTORY_COUNT = 0;
    static inline bool IS_MULTIPLAYER_GAME = false;
    static inline bool IS_QUICK_GAME = false;
    static inline bool IS_MULTIPLAYER_CONFIRM_LOSS = false;
    static inline std::string MULTIPLAYER_DATA;
    static inline std::string MULTIPLAYER_OPPONENT_SEARCH;
    static inline std::string SKIRMISH_OPPONENT;
    static inline std::string SKIRMISH_CITY;
    static inline std::int32_t SKIRMISH_ID = 0;
    static inline double SKIRMISH_DIFFICULTY = 1;
    static inline std::string CLOSING_ANIMATION;
    static inline bool TURBOT_DEKE = false;
    static inline std::int32_t HEAL_BURST_COST = 80000;
    static inline std::int32_t ENERGY_BURST_COST = 20000;
    static inline std::string PLAYER_DICTIONARY = "dictionary.dat";
    static inline std::int32_t PUBLISH_WIDTH = 640;
    static inline std::int32_t PUBLISH_HEIGHT = 960;
    static inline std::int32_t STAGE_WIDTH = -1;
    static inline std::int32_t STAGE_HEIGHT = -1;

    // Constants.
    static constexpr int DATA_VERSION = 6;
    static constexpr int MULTIPLAYER_VERSION = 15;
    static inline const std::string CURRENT_COMPILE = "iOS";
    static constexpr bool FACEBOOK_COMPILE = false;
    static constexpr bool VANILLA_COMPILE = true;
    static constexpr bool ENABLE_INTERNET = true;

    // The statuses of the loading screen.
    static inline const std::string STATUS_INITIALIZING = "INITIALIZING SYSTEMS";
    static inline const std::string STATUS_ACQUIRING = "ACQUIRING PRIMARY ASSETS...";
    static inline const std::string STATUS_CHECKING = "ACQUIRING PRIMARY ASSETS?";
    static inline const std::string STATUS_PARSING = "PARSING CORE DATA";
    static inline const std::string STATUS_NOMINAL = "ALL SYSTEMS NOMINAL";
    static constexpr double FIRST_PAUSE = 500;
    static constexpr double NOMINAL_PAUSE = 1500;
    static constexpr double NOTICE_PAUSE = 100;
    // Character files are read this many a frame, so that no start-up frame parses them all.
    static constexpr int CHARACTER_LOADS_PER_FRAME = 4;

    Startup();
    ~Startup() override;

    // Construction of the application's main object: installs the error handler, shows the
    // loading screen and arms the first pause. Called once, after the object is owned.
    void boot();
    // The body of start-up, 500 ms after boot.
    void init();
    // Loads the core data file and goes on with start-up when it has loaded.
    void loadXML(const std::string& path);

    static void setQuality(const std::string& quality);
    static void checkDataVersion();
    static void quitGame();
    static void externalSetPlayer(const std::string& id);
    // Puts this class's shared state back as it starts, letting go of the objects it holds.
    static void resetShared();
    // The visible area in design units for a screen of that many pixels.
    static platform::Rectangle visibleArea(int screenWidth, int screenHeight);
    // Makes the area the visible one, moves what positionToEdge placed along with its edge, and
    // raises VISIBLE_AREA_CHANGED on the stage for what is sized to the area.
    static void setVisibleArea(const platform::Rectangle& area);
    static inline const std::string VISIBLE_AREA_CHANGED = "VISIBLE_AREA_CHANGED";

    // Shows the main menu.
    void addMainMenu();
    const platform::XmlElement& coreData() const { return coreData_; }
    const std::shared_ptr<MainTitle>& mainMenu() const { return mainMenu_; }
    const std::shared_ptr<platform::MovieClip>& loadingScreen() const { return loadingScreen_; }
    // Start-up stopped for good (the core data file is missing or broken).
    bool startupFailed() const { return startupFailed_; }

    // Diagnostic hooks the other screens call; they keep nothing.
    void log(const std::string&, platform::DisplayObject* = nullptr, int = 0) {}
    void reportLogToServer() {}
    void resetDiagnostics() {}
    void sendDiagnostics(const std::string&, const std::string& = "", const std::string& = "") {}

    // Layout and screen effects.
    static void positionToEdge(platform::DisplayObject& object, const std::string& edge,
                               double margin = 0);
    static void addShake(double amount);
    // Ends a running shake at once, the root back in place.
    static void stopShake();
    static void addFlash(double brightness, double red = 0, double green = 0, double blue = 0,
                         const std::string& colour = "Red", double opacity = 1);
    // A banner added hidden (an automatic power's) plays its first frames unseen.
    static void displayNotifier(const std::string& title, const std::string& description = "",
                                const std::string& kind = "fast", double y = 0,
                                bool hidden = false);
    static bool moveUpDisplayList(platform::DisplayObject& clip,
                                  platform::DisplayObjectContainer* ancestor = nullptr,
                                  bool below = false);
    static void setUpCaching(platform::DisplayObjectContainer& clip);
    static void displayBannerAd() {}
    static void hideBannerAd() {}

    // Re-reads the settings that live in storage.
    void refreshLoadedData();

    // ---- Screen router and match launch (StartupRouter.cpp) ----
    static inline const std::string CAMPAIGN_UNAVAILABLE =
        "This pilot's campaign cannot be played: its data file is missing or lists no missions.";
    static inline const std::string CHALLENGE_ISSUED = "Your challenge has been issued.";
    static inline const std::string ACCOUNT_IN_USE =
        "MULTIPLE ACTIVE GAMES DETECTED!\n\nYour current Vocabrazor account is being used in more "
        "than one location at the moment.\n\nYour most recent game data has been loaded to this "
        "device.";

    // The account data on the data server differs: the running match stores nothing more and the
    // main menu shows the account-in-use message.
    void dataReloadReturnToMainMenu();
    // A random character id for a skirmish, "" when no entry is eligible.
    static std::string SelectRandomCharacterID(const platform::XmlElement& core,
                                               bool playableOnly = false);
    // The screen-layout section for this build target and screen size.
    platform::XmlElement getCurrentUIXML() const;

    void eventStartPlayingFromMainMenu();
    void eventShowDatabankFromMainMenu();
    void eventAddMultiplayerCharacterSelect();
    void eventMultiplayerChallengeIssued();
    void eventStartPlayingFromCharacterSelect();
    void eventStartPlayingFromMultiplayerMenu();
    void eventGameScreenDone(platform::Event& event);
    void eventReturnToMenu();
    void eventAcknowledgeChallengeModal();
    void eventAcknowledgeCloudSync();
    void eventEndCreditsComplete();
    void startNextLevelTransitionComplete();
    void transitionStartMPGame();
    void returnToMainMenuReady();
    void eventAddMenuFromEndOfQuickGame();

    const std::shared_ptr<CharacterSelectMenu>& characterSelect() const { return characterSelect_; }
    const std::shared_ptr<MultiplayerMenu>& multiplayerMenu() const { return multiplayerMenu_; }
    const std::shared_ptr<Databank>& databank() const { return databank_; }
    const std::shared_ptr<GameScreen>& gameScreen() const { return gameScreen_; }
    const std::shared_ptr<Cutscene>& creditsMovie() const { return creditsMovie_; }
    const std::shared_ptr<ModalDialog>& routerDialog() const { return routerDialog_; }
    const std::shared_ptr<XMLHandler>& missionsHolder() const { return missionsHolder_; }

private:
    platform::XmlElement targetUIXML() const;
    void openCharacterSelect(bool online);
    void startCampaignOrSkirmish();
    void startMultiplayerMatch();
    void playEndCredits();
    void returnToMainMenu();
    void putCursorOnTop();
    void dropGameScreen();
    void showRouterDialog(const std::string& text, bool removeAfterResponse,
                          void (Startup::*dismissed)());

    std::shared_ptr<MultiplayerMenu> multiplayerMenu_;
    std::shared_ptr<Databank> databank_;
    std::shared_ptr<GameScreen> gameScreen_;
    std::shared_ptr<Cutscene> creditsMovie_;
    std::shared_ptr<ModalDialog> routerDialog_;
    // Set by the router's own requests and cleared when their handler runs: a transition runs every
    // handler again for each later request, which must not build a screen twice.
    bool nextLevelPending_ = false;
    bool onlineStartPending_ = false;
    bool quickMenuPending_ = false;
    bool menuReturnPending_ = false;
    // ---- end of the screen router ----

public:
    // Look-ups of the character templates.
    static std::shared_ptr<Character> getCharacter(const std::string& id);
    static std::shared_ptr<Character> getCurrentCharacter();
    static std::shared_ptr<Character> getCurrentOpponent();
    // The name a screen shows for a character (its template's); the id only for an unknown one.
    static std::string getCharacterName(const std::string& id);

private:
    static void eventShakeFrame();

    void setStatus(const std::string& status);
    // Arms the one start-up timer; a new wait replaces a pending one.
    void wait(double ms, std::function<void()> next);
    void eventStartupTimer();
    void eventCheckAssets();
    void eventCoreDataLoaded();
    // Shows and prints why start-up cannot go on: the problem is said of the core data file.
    void eventCoreDataFailed(const std::string& problem);
    void buildCoreData();
    void eventLoadCharacters();
    void finishLoading();
    void eventSoundNoticeComplete();
    void eventIntroComplete();
    void eventUncaughtError(std::exception_ptr error);
    // Tells the player, once a run, that progress cannot be saved: at once after start-up, or
    // with the first main menu when start-up is still running.
    void showStorageNotice(const std::string& text);
    void applySoundSwitches();
    void eventActivate();
    void eventDeactivate();
    void eventStageResize();

    std::shared_ptr<platform::MovieClip> loadingScreen_;
    std::shared_ptr<platform::TextField> loadingError_;
    platform::Timer startupTimer_{FIRST_PAUSE, 1};
    std::function<void()> nextStep_;
    platform::FileLoader coreLoader_;
    platform::XmlElement coreData_;
    std::shared_ptr<XMLHandler> missionsHolder_;
    // Character templates whose files are still to be read, each with its file, in file order.
    std::deque<std::pair<std::shared_ptr<Character>, std::string>> characterLoads_;
    std::shared_ptr<MainTitle> mainMenu_;
    std::shared_ptr<CharacterSelectMenu> characterSelect_;
    std::shared_ptr<AudioRecommended> soundNotice_;
    std::shared_ptr<Cutscene> introMovie_;
    std::string pendingStorageNotice_;
    bool storageNoticeGiven_ = false;
    bool menuReached_ = false; // the main menu has been shown: start-up is over
    bool startupFailed_ = false;
};

} // namespace vz
