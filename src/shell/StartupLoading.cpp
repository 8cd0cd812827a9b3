/*
 * Takes the game from an empty stage to its main menu in a chain where each step starts the next.
 * The loading screen comes first, then storage and settings, the menus, the core data, and last
 * the main menu, on a first run after a sound notice and the intro. The pauses share one timer and
 * one pending step, so a new wait replaces an earlier one. Afterwards the same object answers
 * window resizes, activation and uncaught errors. A core data failure breaks the chain and leaves
 * the loading screen up.
 */
#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "content/City.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/PseudoRandom.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/IAP.hpp"
#include "frontend/AudioRecommended.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "frontend/MainTitle.hpp"
#include "help/HelpSystem.hpp"
#include "platform/application.hpp"
#include "platform/crypto.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "ui/CursorClass.hpp"
#include "ui/Cutscene.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/TitleBar.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/utsname.h>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string CORE_DATA_FILE = "core.xml";

// The platform's description of the system, one of the ingredients of the device identifier.
std::string systemDescription() {
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

// Hashes a random number, the UTC time to the second and the system description. Nothing is
// stored, so the identifier is made anew at each start.
std::string makeDeviceIdentifier() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char date[32];
    std::strftime(date, sizeof date, "%F %T", &parts);
    return pf::sha1Hex(std::to_string(pf::runtime().random()) + date + systemDescription());
}

} // namespace

Startup::Startup() {
    stop();
}

Startup::~Startup() = default;

void Startup::boot() {
    auto& rt = pf::runtime();
    // Set before the first pause, so that errors in the later steps already reach the handler.
    rt.setErrorHandler([this](std::exception_ptr error) { eventUncaughtError(error); });
    startupTimer_.addEventListener(pf::TimerEvent::TIMER, this, &Startup::eventStartupTimer);
    loadingScreen_ = pf::Library::create<pf::MovieClip>("loadingScreen");
    if (loadingScreen_) addChild(loadingScreen_);
    setStatus(STATUS_INITIALIZING);
    wait(FIRST_PAUSE, [this] {
        pf::Application::current().setKeepAwake(true);
        init();
    });
}

// Does nothing once the loading screen is gone, so callers need no check.
void Startup::setStatus(const std::string& status) {
    if (!loadingScreen_) return;
    if (auto field = loadingScreen_->child<pf::TextField>("loadingStatus")) field->setText(status);
}

void Startup::wait(double ms, std::function<void()> next) {
    nextStep_ = std::move(next);
    startupTimer_.reset();
    startupTimer_.setDelay(ms);
    startupTimer_.start();
}

void Startup::eventStartupTimer() {
    // The step is taken out before it runs, because it often calls wait, which stores the
    // following step in nextStep_. Clearing the member afterwards would erase that new step and
    // break the chain.
    auto step = std::move(nextStep_);
    nextStep_ = nullptr;
    if (step) step();
}

void Startup::init() {
    // Comes first because the rest of the start-up and the static helpers reach the stage and the
    // storage through these two pointers.
    ACTIVE_STAGE = self<Startup>();
    CURRENT_DATA = std::make_shared<DataManager>();
    resetDiagnostics();
    // Runs before the settings are read: after a purge they count as missing, and the code below
    // writes their defaults.
    checkDataVersion();
    DEVICE_IDENTIFIER = makeDeviceIdentifier();
    if (auto cursor = pf::Library::create("reticleCursor")) addChild(cursor);
    // The factor keeps the seed within 32 signed bits, whose top is 2147483647; a draw of 0.5
    // gives 1061728395.
    PseudoRandom::seedRnd(
        static_cast<std::int32_t>(std::ceil(pf::runtime().random() * 2123456789)));
    UserAuthentication::PreloadAuthentication();

    auto& data = *CURRENT_DATA;
    TURBOT_DEKE = data.loadData("turbotDeke").asBool(false);
    // A volume that was never stored becomes 1; a stored 0 is not null, so a muted player stays
    // muted.
    for (const char* volume : {"optionMusicVolume", "optionSoundVolume"}) {
        if (data.loadData(volume).isNull()) data.saveData(volume, 1);
    }
    // A value that is neither quality (a damaged or hand-edited store) counts as missing.
    const pf::Value quality = data.loadData("deviceQuality", true);
    if (quality != pf::Value("low") && quality != pf::Value("high")) {
        data.saveData("deviceQuality", "low", true);
        pf::Application::current().setQuality("low");
        DEVICE_QUALITY = "low";
    } else {
        setQuality(quality.asString());
        DEVICE_QUALITY = quality.asString();
    }

    applySoundSwitches();
    SoundManager::setFrameClock(ACTIVE_STAGE);

    auto& app = pf::Application::current();
    // On the desktop the screen is the window the stage is drawn in, not the monitor; a resized
    // window moves the visible area with it.
    eventStageResize();
    // The direct call above sets the first sizes, as this listener hears of later changes alone.
    pf::runtime().stage().addEventListener(pf::Event::RESIZE, this, &Startup::eventStageResize);
    TitleBar::ACTIVE_HEIGHT = 36;
    if (app.hostPage().available()) {
        app.hostPage().addCallback("setPlayer", [](const std::vector<std::string>& arguments) {
            if (!arguments.empty()) externalSetPlayer(arguments.front());
        });
    }

    // buildCoreData appends to this list, so it must start empty or look-ups could find stale
    // characters.
    CHARACTER_DATA.clear();

    if (data.loadData("deviceCredits").isNull()) data.saveData("deviceCredits", 0);
    pf::Value difficulty = data.loadData("skirmishDifficulty");
    if (difficulty.isNull()) {
        data.saveData("skirmishDifficulty", SKIRMISH_DIFFICULTY);
    } else {
        SKIRMISH_DIFFICULTY = difficulty.asNumber(SKIRMISH_DIFFICULTY);
    }
    // The stored number is a double, and a bare cast of one outside the 32-bit range would be
    // undefined behaviour.
    DEVICE_CREDITS = clampToInteger<std::int32_t>(data.loadData("deviceCredits").asNumber(0));

    CURRENT_IAP = std::make_shared<IAP>();
    app.addEventListener(pf::Event::ACTIVATE, this, &Startup::eventActivate);
    app.addEventListener(pf::Event::DEACTIVATE, this, &Startup::eventDeactivate);
    if (UserAuthentication::hasAuthenticated) data.forceLoadFromCloud();

    setStatus(STATUS_ACQUIRING);
    wait(FIRST_PAUSE, [this] {
        // The menus are built in this step rather than with the storage's opening, so that
        // neither frame runs long.
        characterSelect_ = std::make_shared<CharacterSelectMenu>();
        missionsHolder_ = std::make_shared<XMLHandler>();
        mainMenu_ = pf::Library::create<MainTitle>("mainMenu");
        setStatus(STATUS_CHECKING);
        addEventListener(pf::Event::ENTER_FRAME, this, &Startup::eventCheckAssets);
    });
}

void Startup::eventCheckAssets() {
    // Every asset of the game is drawn from code or read on demand: they are all here.
    removeEventListener(pf::Event::ENTER_FRAME, this, &Startup::eventCheckAssets);
    setStatus(STATUS_PARSING);
    wait(FIRST_PAUSE, [this] { loadXML(XMLHandler::basePath + CORE_DATA_FILE); });
}

void Startup::loadXML(const std::string& path) {
    // The loader is reused, so listeners of an earlier load go first; otherwise one result would
    // run the handlers twice.
    coreLoader_.removeAllEventListeners();
    coreLoader_.addEventListener(pf::Event::COMPLETE, this, &Startup::eventCoreDataLoaded);
    coreLoader_.addEventListener(pf::IOErrorEvent::IO_ERROR, this, [this](pf::Event&) {
        eventCoreDataFailed("is missing or unreadable");
    });
    coreLoader_.load(path);
}

void Startup::eventCoreDataFailed(const std::string& problem) {
    // Nothing can run without the core data: the loading screen stays and says why, in the same
    // words as on stderr, and the run ends with a failure when the window is closed.
    startupFailed_ = true;
    const auto file = std::filesystem::path(pf::FileLoader::dataFolder()) / coreLoader_.path();
    const std::string text =
        "The game cannot start: its data file " + file.string() + " " + problem + ".";
    std::fprintf(stderr, "vocabrazor: %s\n", text.c_str());
    setStatus(STATUS_PARSING);
    // The message has already gone to stderr, so a run without a loading screen still says why it
    // stopped.
    if (!loadingScreen_) return;
    // The field is made once; a further failure changes its text.
    if (!loadingError_) {
        loadingError_ = std::make_shared<pf::TextField>();
        loadingError_->setName("loadingError");
        pf::TextFormat format;
        format.font = "Aldrich";
        format.size = 16;
        format.color = 0xFF6666;
        format.align = pf::TextFormatAlign::Center;
        loadingError_->setDefaultTextFormat(format);
        loadingError_->setWordWrap(true);
        loadingError_->setMultiline(true);
        loadingError_->setWidth(600);
        loadingError_->setHeight(120);
        loadingError_->setPosition(20, 560);
        loadingScreen_->addChild(loadingError_);
    }
    loadingError_->setText(text);
}

void Startup::eventCoreDataLoaded() {
    auto parsed = platform::parseXml(coreLoader_.data());
    // Returning here without a wait ends the chain, so neither the character loads nor the menu
    // start from broken data.
    if (!parsed.error.empty()) {
        eventCoreDataFailed("is broken: " + parsed.error);
        return;
    }
    coreData_ = parsed.root;
    buildCoreData();
    setStatus(STATUS_NOMINAL);
    wait(NOMINAL_PAUSE, [this] { finishLoading(); });
}

// Spreads the parsed core data over the classes that use it. The stored state is refreshed between
// the achievements and the characters, and the character files are queued rather than read at
// once.
void Startup::buildCoreData() {
    Tile::tileTypes = coreData_.child("tiles");
    Tile::tileTags.clear();
    // A tile without a tag still adds an empty string, so positions in tileTags match the order of
    // the tiles.
    for (const auto& tile : Tile::tileTypes.children("tile")) {
        Tile::tileTags.push_back(tile.attribute("tag").value_or(""));
    }
    // Without placements no help can show, so a layout without them leaves the texts empty too.
    HelpSystem::helpXML = getCurrentUIXML().child("helpSystem");
    HelpSystem::helpTextXML =
        HelpSystem::helpXML ? coreData_.child("helpEntries") : pf::XmlElement{};
    for (const auto& achievement : coreData_.child("achievements").children("achievement")) {
        Achievement::add(achievement);
    }
    for (const auto& city : coreData_.child("cities").children("city"))
        City::add(city);
    // Placed after the achievements are added, so that the status refresh finds them.
    refreshLoadedData();
    sendDiagnostics("startup");
    // Each character enters the list with its id and name at once, so look-ups by id work before
    // its file has been loaded.
    for (const auto& entry : coreData_.child("characters").children("character")) {
        auto character = std::make_shared<Character>();
        character->id = entry.attribute("id").value_or("");
        character->name = entry.attribute("name").value_or("");
        CHARACTER_DATA.push_back(character);
        characterLoads_.emplace_back(character, entry.attribute("file").value_or(""));
    }
    // The first batch starts now and the listener takes the rest. If the limit were 2, five
    // characters would start as two here, two on the next frame and one on the frame after, which
    // also removes the listener.
    eventLoadCharacters();
    if (!characterLoads_.empty())
        addEventListener(pf::Event::ENTER_FRAME, this, &Startup::eventLoadCharacters);
    for (const auto& sound : coreData_.child("audio").children("sound")) {
        SoundManager::addSoundFromXML(sound);
    }
}

void Startup::eventLoadCharacters() {
    for (int started = 0; started < CHARACTER_LOADS_PER_FRAME && !characterLoads_.empty();
         ++started) {
        // The entry leaves the queue before its load starts, so the queue is already correct
        // whatever the load sets off, and the local pointer keeps the character alive meanwhile.
        auto [character, file] = std::move(characterLoads_.front());
        characterLoads_.pop_front();
        character->loadXML(file);
    }
    if (characterLoads_.empty())
        removeEventListener(pf::Event::ENTER_FRAME, this, &Startup::eventLoadCharacters);
}

void Startup::finishLoading() {
    if (loadingScreen_) removeChild(loadingScreen_.get());
    loadingScreen_.reset();
    // Anything but a stored 1, a missing value included, leads to the notice and the intro.
    if (CURRENT_DATA->loadData("HAS_PLAYED_INTRO", true) == pf::Value(1)) {
        addMainMenu();
        return;
    }
    // The intro follows the notice: its robots compile on workers while the player reads it.
    Cutscene::prepareMovie(Cutscene::moviePath("gameIntro"));
    wait(NOTICE_PAUSE, [this] {
        soundNotice_ = std::make_shared<AudioRecommended>();
        soundNotice_->addEventListener(pf::Event::COMPLETE, this,
                                       &Startup::eventSoundNoticeComplete);
        addChild(soundNotice_);
        // The notice was just added on top of the other children, so the cursor has to be raised
        // again.
        CursorClass::resurfaceCursor();
    });
}

void Startup::eventSoundNoticeComplete() {
    // Saved before the movie starts: a player who quits during the intro goes straight to the menu
    // next time.
    CURRENT_DATA->saveData("HAS_PLAYED_INTRO", 1, true);
    removeChild(soundNotice_.get());
    soundNotice_.reset();
    introMovie_ = std::make_shared<Cutscene>();
    introMovie_->addEventListener(Cutscene::CUTSCENE_COMPLETE, this, &Startup::eventIntroComplete);
    addChild(introMovie_);
    introMovie_->startCutsceneFromURL(Cutscene::moviePath("gameIntro"));
}

void Startup::eventIntroComplete() {
    removeChild(introMovie_.get());
    // The movie is still dispatching: let it go when this callback ends.
    pf::runtime().defer([movie = std::move(introMovie_)] {});
    addMainMenu();
}

// The platform drops a failed request that nobody listens to, and every request of the game
// listens for its failure, so no network notice reaches this handler: the modal for an unexpected
// network error has nothing to show here.
void Startup::eventUncaughtError(std::exception_ptr error) {
    log("uncaught error");
    pf::Application::current().reportError(error);
    // An exception_ptr doesn't tell its type, so the error is thrown again to sort it. Two storage
    // errors have words for the player; the rest are reported and logged.
    try {
        std::rethrow_exception(error);
    } catch (const StorageUnavailable& unwritable) {
        showStorageNotice(unwritable.what());
    } catch (const StorageReset& reset) {
        showStorageNotice(reset.what());
    } catch (...) {
        // Any other error shows nothing; the game goes on.
    }
    reportLogToServer();
}

// Shows at most one storage notice. Before the menu is reached the text is kept for later, and a
// second one replaces the first.
void Startup::showStorageNotice(const std::string& text) {
    if (storageNoticeGiven_) return;
    if (!menuReached_) {
        pendingStorageNotice_ = text;
        return;
    }
    storageNoticeGiven_ = true;
    ModalDialog::displayMessage(text, true);
    pendingStorageNotice_.clear();
    CursorClass::resurfaceCursor();
}

void Startup::eventActivate() {
    UserAuthentication::multiplayerActive();
    SoundManager::unmuteAll();
}

void Startup::eventDeactivate() {
    SoundManager::muteAll();
}

void Startup::applySoundSwitches() {
    // A volume that is missing counts as 1, the full volume.
    SoundManager::masterMusicTransform.volume =
        CURRENT_DATA->loadData("optionMusicVolume").asNumber(1);
    SoundManager::masterSoundTransform.volume =
        CURRENT_DATA->loadData("optionSoundVolume").asNumber(1);
}

// Anything other than "low" is stored and kept as "high". The store may be absent, in which case
// the choice holds for this run.
void Startup::setQuality(const std::string& quality) {
    bool low = quality == "low";
    if (CURRENT_DATA) CURRENT_DATA->saveData("deviceQuality", low ? "low" : "high", true);
    // The game's "high" asks the platform for "medium", while DEVICE_QUALITY keeps the game's own
    // word, which the screen effects compare with.
    pf::Application::current().setQuality(low ? "low" : "medium");
    DEVICE_QUALITY = low ? "low" : "high";
}

// The version is written after the purge, which would otherwise take it away too. With version 6,
// a stored 5 or no version at all purges the data, and a stored 6 keeps it.
void Startup::checkDataVersion() {
    auto& data = *CURRENT_DATA;
    if (data.loadData("currentDataVersion") != pf::Value(DATA_VERSION)) data.purgeAllData();
    data.saveData("currentDataVersion", DATA_VERSION);
}

void Startup::resetShared() {
    // A shake left running would otherwise block every later one.
    stopShake();
    // Must follow stopShake, which needs the stage to remove its frame listener and put the
    // position back to 0, 0.
    ACTIVE_STAGE.reset();
    CURRENT_DATA.reset();
    CURRENT_IAP.reset();
    CHARACTER_DATA.clear();
    DEVICE_RECT = {0, 0, 640, 960};
    DEVICE_IDENTIFIER.clear();
    DEVICE_QUALITY = "high";
    DEVICE_CREDITS = 0;
    NETWORK_AVAILABLE = false;
    REQUIRE_CLOUD_LOAD = false;
    CURRENT_LOOT_AVAILABLE = -1;
    CURRENT_CHARACTER = "vadodo";
    CURRENT_LEVEL = 0;
    CURRENT_VICTORY_COUNT = 0;
    IS_MULTIPLAYER_GAME = false;
    IS_QUICK_GAME = false;
    IS_MULTIPLAYER_CONFIRM_LOSS = false;
    MULTIPLAYER_DATA.clear();
    MULTIPLAYER_OPPONENT_SEARCH.clear();
    SKIRMISH_OPPONENT.clear();
    SKIRMISH_CITY.clear();
    SKIRMISH_ID = 0;
    SKIRMISH_DIFFICULTY = 1;
    CLOSING_ANIMATION.clear();
    TURBOT_DEKE = false;
    HEAL_BURST_COST = 80000;
    ENERGY_BURST_COST = 20000;
    PLAYER_DICTIONARY = "dictionary.dat";
    PUBLISH_WIDTH = 640;
    PUBLISH_HEIGHT = 960;
    STAGE_WIDTH = -1;
    STAGE_HEIGHT = -1;
}

void Startup::quitGame() {
    pf::Application::current().quit();
}

void Startup::externalSetPlayer(const std::string& id) {
    CURRENT_CHARACTER = id;
}

void Startup::eventStageResize() {
    const auto& stage = pf::runtime().stage();
    // Stored before the area is set, because setVisibleArea raises an event whose listeners may
    // read these sizes.
    STAGE_WIDTH = stage.windowPixelWidth();
    STAGE_HEIGHT = stage.windowPixelHeight();
    setVisibleArea(visibleArea(STAGE_WIDTH, STAGE_HEIGHT));
}

// Widens or heightens the published area to the window's shape, with half of the extra on each
// side. A window of 1920 by 1080 has hs 0.889 and ws 0.333, so the width becomes 1706.7 and x
// -533. One of 1000 by 2000 has hs 0.48 and ws 0.64, so the height becomes 1280 and y -160.
pf::Rectangle Startup::visibleArea(int screenWidth, int screenHeight) {
    pf::Rectangle r{0, 0, double(PUBLISH_WIDTH), double(PUBLISH_HEIGHT)};
    // Without a real window size the published area is used, which also avoids a division by zero.
    if (screenWidth <= 0 || screenHeight <= 0) return r;
    double hs = double(PUBLISH_HEIGHT) / screenHeight;
    double ws = double(PUBLISH_WIDTH) / screenWidth;
    // An axis grows only if the window exceeds the published size along it; a smaller window keeps
    // the plain area.
    if (PUBLISH_WIDTH < screenWidth && ws < hs) {
        r.width = screenWidth * hs;
        r.x = -std::floor((r.width - PUBLISH_WIDTH) / 2);
    }
    if (PUBLISH_HEIGHT < screenHeight && ws > hs) {
        r.height = screenHeight * ws;
        r.y = -std::floor((r.height - PUBLISH_HEIGHT) / 2);
    }
    return r;
}

// Brings the stored state into the classes again, now that the core data has filled them. Stored
// values win over those in memory, and missing ones are written with their defaults, so it can be
// called repeatedly.
void Startup::refreshLoadedData() {
    HelpSystem::loadStoredState(*CURRENT_DATA);
    Achievement::refreshAchievementStatus();
    auto& data = *CURRENT_DATA;
    TURBOT_DEKE = data.loadData("turbotDeke").asBool(false);
    for (const char* volume : {"optionMusicVolume", "optionSoundVolume"}) {
        if (data.loadData(volume).isNull()) data.saveData(volume, 1);
    }
    applySoundSwitches();
    pf::Value difficulty = data.loadData("skirmishDifficulty");
    if (difficulty.isNull()) {
        // A missing difficulty is saved from the value in memory, which starts at 1.
        data.saveData("skirmishDifficulty", SKIRMISH_DIFFICULTY);
    } else {
        SKIRMISH_DIFFICULTY = difficulty.asNumber(SKIRMISH_DIFFICULTY);
    }
}

} // namespace vz
