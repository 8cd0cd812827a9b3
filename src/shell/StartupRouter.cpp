/*
 * Moves the player between the main menu, character select, multiplayer menu, databank, battle and
 * credits, which are put on and taken off the Startup root as children. Screens report back
 * through event listeners, and the handlers here choose what follows. Larger changes run behind
 * TransitionAnimation: a handler sets a pending flag and queues a callback, which does its work
 * only while that flag is set and clears it first. CURRENT_LEVEL carries the campaign position,
 * held one below the mission to play until startNextLevelTransitionComplete adds one. Cancelling a
 * screen leads to returnToMainMenu, which strips the root and puts the menu back.
 */
#include "art/ArtLibrary.hpp"
#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "content/City.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/GameData.hpp"
#include "core/GameScreen.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "frontend/Databank.hpp"
#include "frontend/MainTitle.hpp"
#include "help/HelpSystem.hpp"
#include "online/MultiplayerMenu.hpp"
#include "platform/application.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "ui/CursorClass.hpp"
#include "ui/Cutscene.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/TransitionAnimation.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string LEVEL_KEY = "LOCAL_CURRENT_LEVEL_";
const std::string VICTORIES_KEY = "LOCAL_CURRENT_VICTORIES_";
const std::string TIMER_KEY = "LOCAL_CURRENT_TIMER_";
const std::string CREDITS = "CREDITS";
const std::string CREDITS_MOVIE = "creditsClip";

int missionCount(const platform::XmlElement& missions) {
    return missions ? static_cast<int>(missions.children("mission").size()) : 0;
}

// The missions of a character's file, or none while the file is missing or lists none.
platform::XmlElement missionsOf(const std::string& id) {
    auto character = Startup::getCharacter(id);
    if (!character) return {};
    auto missions = character->coreXML().child("missions");
    return missionCount(missions) > 0 ? missions : platform::XmlElement{};
}

// True only for a direct child of root, and false for null, so callers can test a member that was
// never filled before they pass it to removeChild.
bool shownOn(const pf::DisplayObjectContainer& root, const std::shared_ptr<pf::DisplayObject>& o) {
    return o && o->parent() == &root;
}

// Lets go of an object after the callback that is dispatching on it has returned.
void releaseLater(std::shared_ptr<pf::DisplayObject> object) {
    // The closure has an empty body; what matters is that it owns the reference until the deferred
    // queue is done with it. A null object passes through harmlessly, so callers need not check
    // first.
    pf::runtime().defer([object = std::move(object)] {});
}

} // namespace

// Reuses the existing MainTitle if there is one and calls init on it again, so the menu is brought
// up to date on each return. Later addChild calls land above earlier ones, hence the order: menu,
// cursor, then the transition that covers them.
void Startup::addMainMenu() {
    if (!mainMenu_) mainMenu_ = pf::Library::create<MainTitle>("mainMenu");
    mainMenu_->init();
    SoundManager::playMusicByName("intro1");
    SoundManager::setNextSong("intro2");
    mainMenu_->addEventListener(MainTitle::START_NEW_GAME, this,
                                &Startup::eventStartPlayingFromMainMenu);
    mainMenu_->addEventListener(MainTitle::SHOW_DATABANK, this,
                                &Startup::eventShowDatabankFromMainMenu);
    addChild(mainMenu_);
    putCursorOnTop();
    // A transition already running is lifted back over the newly added menu. Without one, the
    // fadeIn clip covers the menu's appearance instead.
    if (TransitionAnimation::ACTIVE_TRANSITION) {
        addChild(TransitionAnimation::ACTIVE_TRANSITION);
    } else if (auto fade = pf::Library::create("fadeIn")) {
        addChild(fade);
    }
    CURRENT_DATA->saveData("", nullptr, false, true);
    menuReached_ = true;
    // A storage notice that came up earlier waits in pendingStorageNotice_ until there is a menu
    // to show it over.
    if (!pendingStorageNotice_.empty()) showStorageNotice(pendingStorageNotice_);
    if (CURRENT_LOOT_AVAILABLE > 0) {
        HelpSystem::targetMC = mainMenu_;
        HelpSystem::showHelp("lootAvailable");
    }
}

void Startup::putCursorOnTop() {
    // Adding a child that is already present moves it to the top, so this must be repeated after
    // other children are added or the cursor ends up beneath them.
    if (CursorClass::activeCursor) addChild(CursorClass::activeCursor);
}

// Returns an empty element when no UI entry matches the target. Callers go straight on to child()
// on the result.
platform::XmlElement Startup::targetUIXML() const {
    for (const auto& ui : coreData_.children("UI")) {
        if (ui.attribute("target").value_or("") == CURRENT_COMPILE) return ui;
    }
    return {};
}

// Prefers a layout made for the exact stage size: on a 1024 by 768 stage the wanted target is
// CURRENT_COMPILE followed by "_1024x768". An entry that matches but has no children is passed
// over, and the general layout is used.
platform::XmlElement Startup::getCurrentUIXML() const {
    const std::string sized =
        CURRENT_COMPILE + "_" + std::to_string(STAGE_WIDTH) + "x" + std::to_string(STAGE_HEIGHT);
    for (const auto& ui : coreData_.children("UI")) {
        if (ui.attribute("target").value_or("") == sized && !ui.children().empty()) return ui;
    }
    return targetUIXML();
}

// Draws evenly from the characters that are not marked as support, narrowed to playable ones on
// request. Returns an empty string when none qualify.
std::string Startup::SelectRandomCharacterID(const platform::XmlElement& core, bool playableOnly) {
    std::vector<std::string> ids;
    for (const auto& entry : core.child("characters").children("character")) {
        if (entry.attribute("support").value_or("") == "true") continue;
        if (playableOnly && entry.attribute("playable").value_or("") != "true") continue;
        ids.push_back(entry.attribute("id").value_or(""));
    }
    if (ids.empty()) return "";
    // Taking 0.0001 off the count keeps the index in range even for a draw of exactly 1. With 4
    // ids, 1 * 3.9999 floors to 3, the last valid index, where 1 * 4 would run past the end.
    double n = static_cast<double>(ids.size());
    return ids[static_cast<size_t>(std::floor(pf::runtime().random() * (n - 0.0001)))];
}

void Startup::eventStartPlayingFromMainMenu() {
    MULTIPLAYER_OPPONENT_SEARCH.clear();
    // The main menu stays on the root beneath the multiplayer menu; transitionStartMPGame or
    // returnToMainMenuReady takes it off later.
    if (IS_MULTIPLAYER_GAME) {
        multiplayerMenu_ = std::make_shared<MultiplayerMenu>();
        addChild(multiplayerMenu_);
        putCursorOnTop();
        multiplayerMenu_->getActiveGames();
        multiplayerMenu_->addEventListener(MultiplayerMenu::CHOOSE_PLAYER, this,
                                           &Startup::eventAddMultiplayerCharacterSelect);
        multiplayerMenu_->addEventListener(MultiplayerMenu::START_TOURNAMENT, this,
                                           &Startup::eventStartPlayingFromMultiplayerMenu);
        multiplayerMenu_->addEventListener(MultiplayerMenu::CANCEL_TOURNAMENT, this,
                                           &Startup::eventReturnToMenu);
        TransitionAnimation::finishTransition();
        return;
    }
    if (IS_QUICK_GAME) {
        GameData record;
        pf::Value stored = CURRENT_DATA->loadData(GameData::SKIRMISH_KEY);
        // A record that cannot be read is no match to resume: the skirmish is drawn anew.
        if (!stored.isNull() && record.deserialize(stored.asString()) &&
            !record.startingPlayer.empty()) {
            CURRENT_CHARACTER = record.startingPlayer;
            SKIRMISH_OPPONENT = record.secondPlayer;
            SKIRMISH_CITY = record.stageID;
            SKIRMISH_ID = record.gameID;
        } else {
            // The difficulty widens the draw in two steps. Below 1.5 both sides are playable
            // characters; from 1.5 the opponent may also be a non-playable one; from 2 the
            // player's own character may be too.
            CURRENT_CHARACTER = SelectRandomCharacterID(coreData_, SKIRMISH_DIFFICULTY < 2);
            SKIRMISH_OPPONENT = SelectRandomCharacterID(coreData_, SKIRMISH_DIFFICULTY < 1.5);
            SKIRMISH_CITY = City::getRandomCityID();
            SKIRMISH_ID = static_cast<std::int32_t>(std::floor(pf::runtime().random() * 1000000));
        }
        if (shownOn(*this, mainMenu_)) removeChild(mainMenu_.get());
        // No finishTransition is needed on this path, because startCampaignOrSkirmish queues a
        // transition of its own.
        startCampaignOrSkirmish();
        putCursorOnTop();
        return;
    }
    openCharacterSelect(false);
    if (shownOn(*this, mainMenu_)) removeChild(mainMenu_.get());
    addChild(characterSelect_->activeDisplay);
    putCursorOnTop();
    TransitionAnimation::finishTransition();
}

// Online and local play share this menu and differ only in the handler for START_TOURNAMENT. The
// caller adds activeDisplay to the root itself.
void Startup::openCharacterSelect(bool online) {
    characterSelect_ = std::make_shared<CharacterSelectMenu>();
    characterSelect_->initialize(targetUIXML().child("characterSelect"));
    characterSelect_->addEventListener(CharacterSelectMenu::START_TOURNAMENT, this,
                                       online ? &Startup::eventMultiplayerChallengeIssued
                                              : &Startup::eventStartPlayingFromCharacterSelect);
    characterSelect_->addEventListener(CharacterSelectMenu::CANCEL_TOURNAMENT, this,
                                       &Startup::eventReturnToMenu);
}

void Startup::eventStartPlayingFromCharacterSelect() {
    CURRENT_CHARACTER = characterSelect_->activeCharacterID();
    startCampaignOrSkirmish();
}

// Loads the saved progress for CURRENT_CHARACTER and queues the transition to the battle.
// CURRENT_CHARACTER and, for a quick game, the SKIRMISH_ values must be set before the call.
void Startup::startCampaignOrSkirmish() {
    platform::XmlElement missions;
    if (!IS_QUICK_GAME) {
        // The turbot choice plays zavizoda's missions. The check comes before the level is reset
        // or the turbot flag saved, so a campaign without missions changes neither and leaves just
        // a message on screen.
        missions = missionsOf(CURRENT_CHARACTER == "turbot" ? "zavizoda" : CURRENT_CHARACTER);
        if (!missions) {
            ModalDialog::displayMessage(CAMPAIGN_UNAVAILABLE, true);
            putCursorOnTop();
            return;
        }
    }
    // One below the first mission, so a character with no saved level starts at index 0 after the
    // later step up.
    CURRENT_LEVEL = -1;
    if (CURRENT_CHARACTER == "turbot") {
        CURRENT_CHARACTER = "zavizoda";
        TURBOT_DEKE = true;
        CURRENT_DATA->saveData("turbotDeke", true);
    }
    pf::Value level = CURRENT_DATA->loadData(LEVEL_KEY + CURRENT_CHARACTER);
    if (!level.isNull()) {
        // The stored level counts from 1; the step back is taken once it is in range.
        CURRENT_LEVEL =
            clampToInteger<std::int32_t>(clampToInteger<std::int32_t>(level.asNumber(0)) - 1.0);
    }
    CURRENT_VICTORY_COUNT = clampToInteger<std::int32_t>(
        CURRENT_DATA->loadData(VICTORIES_KEY + CURRENT_CHARACTER).asNumber(0));
    // The cap is two below the count because one is added later. With 5 missions, a stored 9 is
    // read as 8, cut to 3, and then raised to 4, the index of the last mission.
    if (missions) {
        missionsHolder_->updateXML(missions);
        // A stored level past the last mission resumes the last one.
        CURRENT_LEVEL = std::min(CURRENT_LEVEL, missionCount(missions) - 2);
    }
    nextLevelPending_ = true;
    // The robots known now compile on workers while the transition covers the screen; the
    // battle's own start gives them too little time on a busy machine.
    for (const auto& id : {CURRENT_CHARACTER, IS_QUICK_GAME ? SKIRMISH_OPPONENT : std::string()}) {
        if (auto character = getCharacter(id)) art::prepareClipClass(character->mechaID());
    }
    TransitionAnimation::addTransition(this, &Startup::startNextLevelTransitionComplete);
}

// Runs once the transition covers the screen, both for the first battle and between battles. The
// pending flag makes a repeated call do nothing.
void Startup::startNextLevelTransitionComplete() {
    if (!nextLevelPending_) return;
    nextLevelPending_ = false;
    if (characterSelect_ && shownOn(*this, characterSelect_->activeDisplay)) {
        removeChild(characterSelect_->activeDisplay.get());
    }
    // An online match has no next level, so its end leads back to the menu.
    if (IS_MULTIPLAYER_GAME) {
        returnToMainMenu();
        return;
    }
    // The lower bound matters after a finished campaign: the saved -1 is read as -2, the step up
    // gives -1, and that is raised to 0, the first mission.
    CURRENT_LEVEL = std::max(CURRENT_LEVEL + 1, 0);
    Tile::INVERT_OWNED_TILES = false;
    if (IS_QUICK_GAME) {
        CURRENT_LEVEL = 0;
    } else {
        // Saved before the battle starts, so a campaign left midway resumes the same mission: a
        // saved 3 is read as 2 and becomes 3 again here.
        CURRENT_DATA->saveData(LEVEL_KEY + CURRENT_CHARACTER, CURRENT_LEVEL);
    }
    const platform::XmlElement missions = missionsHolder_->coreXML();
    // Reached by winning the last mission: with 5 missions, index 4 steps up to 5. The saved level
    // goes back to -1 so the next campaign starts over, and the victory count rises by one.
    if (!IS_QUICK_GAME && CURRENT_LEVEL >= missionCount(missions)) {
        CURRENT_LEVEL = -1;
        CURRENT_DATA->saveData(LEVEL_KEY + CURRENT_CHARACTER, CURRENT_LEVEL);
        pf::Value victories = CURRENT_DATA->loadData(VICTORIES_KEY + CURRENT_CHARACTER);
        // The addition is done in floating point and clamped afterwards, so a count already at the
        // 32-bit maximum cannot overflow.
        CURRENT_DATA->saveData(
            VICTORIES_KEY + CURRENT_CHARACTER,
            victories.isNull() ? 1
                               : clampToInteger<std::int32_t>(
                                     clampToInteger<std::int32_t>(victories.asNumber(0)) + 1.0));
        if (CLOSING_ANIMATION.empty()) CLOSING_ANIMATION = CREDITS;
        playEndCredits();
        putCursorOnTop();
        Achievement::registerStatistic("spFinish", 1);
        return;
    }
    dropGameScreen();
    gameScreen_ = pf::Library::create<GameScreen>("gamePlay");
    gameScreen_->addEventListener(GameScreen::RETURN_TO_MENU, this, &Startup::eventReturnToMenu);
    addChild(gameScreen_);
    putCursorOnTop();
    pf::Application::current().reclaimMemory();
    gameScreen_->addEventListener(GameScreen::END_GAME_SCREEN, this, &Startup::eventGameScreenDone);
    platform::XmlElement layout = targetUIXML().child("gameScreen");
    if (IS_QUICK_GAME) {
        gameScreen_->startGame({}, layout);
    } else {
        // The index is in range here: it was raised to at least 0 above, and the branch for a
        // finished campaign returned for values at or past the count.
        gameScreen_->startGame(missions.children("mission")[static_cast<size_t>(CURRENT_LEVEL)],
                               layout);
    }
}

// Plays one movie and leaves in CLOSING_ANIMATION what should follow it. A character's own closing
// movie sets it to CREDITS, so the credits come next; the credits clear it, which ends the chain
// in eventEndCreditsComplete.
void Startup::playEndCredits() {
    TransitionAnimation::finishTransition();
    creditsMovie_ = std::make_shared<Cutscene>();
    std::string movie;
    if (CLOSING_ANIMATION.empty() || CLOSING_ANIMATION == CREDITS) {
        movie = CREDITS_MOVIE;
        CLOSING_ANIMATION.clear();
    } else {
        movie = CLOSING_ANIMATION;
        CLOSING_ANIMATION = CREDITS;
    }
    creditsMovie_->addEventListener(Cutscene::CUTSCENE_COMPLETE, this,
                                    &Startup::eventEndCreditsComplete);
    addChild(creditsMovie_);
    putCursorOnTop();
    creditsMovie_->startCutsceneFromURL(Cutscene::moviePath(movie));
}

void Startup::eventEndCreditsComplete() {
    // Taking the movie out of the member frees it for the next one that playEndCredits may create,
    // while the local reference keeps the object alive during its own event.
    auto movie = std::move(creditsMovie_);
    if (movie) {
        movie->removeEventListener(Cutscene::CUTSCENE_COMPLETE, this,
                                   &Startup::eventEndCreditsComplete);
        if (movie->parent() == this) removeChild(movie.get());
        releaseLater(movie);
    }
    pf::Application::current().reclaimMemory();
    if (!CLOSING_ANIMATION.empty()) {
        playEndCredits();
    } else {
        returnToMainMenu();
    }
}

// Clears both references before disposing, so code reached from dispose() finds no current game.
// The screens are released later because this can run inside an event that the battle screen
// itself is dispatching.
void Startup::dropGameScreen() {
    auto own = std::move(gameScreen_);
    auto current = std::exchange(GameScreen::CURRENT_GAME, nullptr);
    for (const auto& screen : {own, current}) {
        if (!screen) continue;
        screen->setVisible(false);
        screen->dispose();
        if (auto* parent = screen->parent()) parent->removeChild(screen.get());
        releaseLater(screen);
    }
}

// Ignores an event from a screen that is no longer the current one. The outcome must be read
// before dropGameScreen, which empties gameScreen_.
void Startup::eventGameScreenDone(pf::Event& event) {
    if (!gameScreen_ || event.target() != gameScreen_.get()) return;
    if (!IS_MULTIPLAYER_GAME) CURRENT_DATA->saveData(TIMER_KEY + CURRENT_CHARACTER, -1);
    // Cancels out the later step up unless the battle was won. A lost mission 2 drops to 1 and
    // comes back as 2, while a victory leaves 2 and moves on to 3.
    if (gameScreen_->outcome() != "victory") --CURRENT_LEVEL;
    dropGameScreen();
    if (IS_MULTIPLAYER_GAME) {
        nextLevelPending_ = true;
        TransitionAnimation::addTransition(this, &Startup::startNextLevelTransitionComplete);
    } else if (IS_QUICK_GAME) {
        quickMenuPending_ = true;
        TransitionAnimation::addTransition(this, &Startup::eventAddMenuFromEndOfQuickGame);
    } else {
        // Clears the saved battle of this character, so the finished fight is not there to be
        // resumed.
        CURRENT_DATA->saveData(GameData::storageKey(false, CURRENT_CHARACTER), nullptr);
        nextLevelPending_ = true;
        TransitionAnimation::addTransition(this, &Startup::startNextLevelTransitionComplete);
    }
}

// The battle screen was already dropped by eventGameScreenDone, so the menu can be added without
// stripping the root.
void Startup::eventAddMenuFromEndOfQuickGame() {
    if (!quickMenuPending_) return;
    quickMenuPending_ = false;
    addMainMenu();
    TransitionAnimation::finishTransition();
}

void Startup::eventAddMultiplayerCharacterSelect() {
    openCharacterSelect(true);
    if (shownOn(*this, multiplayerMenu_)) removeChild(multiplayerMenu_.get());
    addChild(characterSelect_->activeDisplay);
    putCursorOnTop();
}

// With match data at hand the battle starts at once. Otherwise the player is told that the
// challenge was issued, and dismissing the dialog leads back to the menu.
void Startup::eventMultiplayerChallengeIssued() {
    if (!IS_MULTIPLAYER_GAME) return;
    if (!MULTIPLAYER_DATA.empty()) {
        startMultiplayerMatch();
    } else {
        showRouterDialog(CHALLENGE_ISSUED, false, &Startup::eventAcknowledgeChallengeModal);
    }
    putCursorOnTop();
}

void Startup::eventStartPlayingFromMultiplayerMenu() {
    IS_MULTIPLAYER_GAME = true;
    if (shownOn(*this, multiplayerMenu_)) {
        // A fully transparent mask lies over the menu while the match starts. The battle screen is
        // later added above it, and removeChildren clears it on the way back to the menu.
        if (auto blocker = pf::Library::create("blackMask")) {
            blocker->setName("inputBlocker");
            blocker->setAlpha(0);
            addChild(blocker);
        }
    }
    startMultiplayerMatch();
}

void Startup::startMultiplayerMatch() {
    onlineStartPending_ = true;
    TransitionAnimation::addTransition(this, &Startup::transitionStartMPGame);
}

// Swaps the menus for the battle screen. Both menus are moved out of their members, so the next
// addMainMenu builds a new MainTitle, and they are released later because their events may still
// be running.
void Startup::transitionStartMPGame() {
    if (!onlineStartPending_) return;
    onlineStartPending_ = false;
    Tile::INVERT_OWNED_TILES = false;
    dropGameScreen();
    gameScreen_ = pf::Library::create<GameScreen>("gamePlay");
    gameScreen_->addEventListener(GameScreen::RETURN_TO_MENU, this, &Startup::eventReturnToMenu);
    if (shownOn(*this, multiplayerMenu_)) {
        removeChild(multiplayerMenu_.get());
        releaseLater(std::move(multiplayerMenu_));
    }
    addChild(gameScreen_);
    if (shownOn(*this, mainMenu_)) {
        removeChild(mainMenu_.get());
        releaseLater(std::move(mainMenu_));
    }
    putCursorOnTop();
    pf::Application::current().reclaimMemory();
    gameScreen_->addEventListener(GameScreen::END_GAME_SCREEN, this, &Startup::eventGameScreenDone);
    // Online battles take the layout for the exact stage size when there is one, unlike the local
    // battles, which use the general layout for the target.
    gameScreen_->startMultiplayerGame(getCurrentUIXML().child("gameScreen"));
}

void Startup::eventShowDatabankFromMainMenu() {
    // A second event, arriving after the menu has left the root, is ignored. mainMenu_ stays held,
    // so the return reuses it.
    if (!shownOn(*this, mainMenu_)) return;
    removeChild(mainMenu_.get());
    databank_ = std::make_shared<Databank>();
    addChild(databank_);
    putCursorOnTop();
    databank_->addEventListener(Databank::CANCEL_TOURNAMENT, this, &Startup::eventReturnToMenu);
    TransitionAnimation::finishTransition();
}

void Startup::eventReturnToMenu() {
    returnToMainMenu();
}

// With a transition already running, the work is done at once under its cover instead of queuing
// another.
void Startup::returnToMainMenu() {
    menuReturnPending_ = true;
    if (!TransitionAnimation::ACTIVE_TRANSITION) {
        TransitionAnimation::addTransition(this, &Startup::returnToMainMenuReady);
    } else {
        returnToMainMenuReady();
    }
}

// Strips the root and rebuilds the menu. removeChildren also takes off the cursor and the
// transition, which addMainMenu puts back.
void Startup::returnToMainMenuReady() {
    if (!menuReturnPending_) return;
    menuReturnPending_ = false;
    dropGameScreen();
    removeChildren();
    releaseLater(std::move(databank_));
    releaseLater(std::move(multiplayerMenu_));
    releaseLater(std::move(routerDialog_));
    addMainMenu();
    if (REQUIRE_CLOUD_LOAD) {
        showRouterDialog(ACCOUNT_IN_USE, true, &Startup::eventAcknowledgeCloudSync);
    }
    // The transition is lifted again because a dialog may just have been added above it.
    if (TransitionAnimation::ACTIVE_TRANSITION) addChild(TransitionAnimation::ACTIVE_TRANSITION);
    TransitionAnimation::finishTransition();
}

// Replaces the previous router dialog and sends its dismissal to the given method. The challenge
// notice passes false for removeAfterResponse, since the return to the menu clears the root
// anyway.
void Startup::showRouterDialog(const std::string& text, bool removeAfterResponse,
                               void (Startup::*dismissed)()) {
    routerDialog_ = std::make_shared<ModalDialog>();
    routerDialog_->displayDialog(text, true, removeAfterResponse);
    routerDialog_->addEventListener(ModalDialog::MODAL_DISMISSED, this, dismissed);
    addChild(routerDialog_);
    putCursorOnTop();
}

void Startup::eventAcknowledgeChallengeModal() {
    returnToMainMenu();
}

void Startup::eventAcknowledgeCloudSync() {
    // Cleared before the reload, or the next return to the menu would show the account dialog
    // again.
    REQUIRE_CLOUD_LOAD = false;
    CURRENT_DATA->forceLoadFromCloud();
}

// Both flags are set before returnToMainMenu because that call may rebuild the menu immediately.
// The running battle is marked as not safe to save before it is disposed of, and
// REQUIRE_CLOUD_LOAD makes the rebuilt menu show the account dialog.
void Startup::dataReloadReturnToMainMenu() {
    if (GameScreen::CURRENT_GAME) GameScreen::CURRENT_GAME->safeToSave = false;
    REQUIRE_CLOUD_LOAD = true;
    returnToMainMenu();
}

} // namespace vz
