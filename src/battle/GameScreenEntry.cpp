/*
 * Takes a match from its start data to the first turn, and takes the screen down at the end.
 * startGame and startMultiplayerGame check the sides, create GameMain, whose dictionaries then
 * load, and arm "watchForLoad". loadTimerTick polls until everything is ready, sets the screen up,
 * and on a later tick hands over to startAfterSetUp, which plays the intro or starts the battle. A
 * problem on the way goes to refuseMatch, which shows a dialog instead of a battle.
 * releaseAllTheThings undoes listeners, timers and shared references.
 */
#include "art/ArtLibrary.hpp"
#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/DialogWindow.hpp"
#include "battle/MatchRules.hpp"
#include "battle/TurnTimer.hpp"
#include "content/Character.hpp"
#include "content/City.hpp"
#include "content/GameMain.hpp"
#include "content/MatchRobot.hpp"
#include "content/RobotOperations.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "content/XMLHandler.hpp"
#include "core/DataManager.hpp"
#include "core/GameData.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "help/HelpSystem.hpp"
#include "platform/event.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "ui/Cutscene.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/TransitionAnimation.hpp"

#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double LOAD_POLL_MS = 100;

// Turns a string of one-letter tags into a list: "abc" becomes "a,b,c". The comma goes before each
// tag but the first, so there is no trailing one, and an empty string stays empty.
std::string joinedWithCommas(const std::string& tags) {
    std::string layout;
    for (char tag : tags) {
        if (!layout.empty()) layout += ',';
        layout += tag;
    }
    return layout;
}

// Returns an empty string when the robot is named and known to the library. The side must not be
// null; validateSides checks that first.
std::string robotProblem(const std::shared_ptr<Character>& side, const std::string& who) {
    const std::string robot = side->mechaID();
    if (robot.empty()) return "The " + who + " \"" + side->id + "\" names no robot.";
    if (!pf::Library::has(robot)) {
        return "The robot \"" + robot + "\" of the " + who + " \"" + side->id + "\" is unknown.";
    }
    return {};
}

} // namespace

void BattleScreen::startGame(const pf::XmlElement& mission, const pf::XmlElement& layout) {
    // Shared with startMultiplayerGame, so a screen starts one match at most, even after a
    // refusal.
    if (started_) return;
    started_ = true;
    // Set before the checks below, because introToPlay reads the cutscenes from it.
    gameXML = mission;
    gameScreenXML->updateXML(layout);
    // Dividing by 4.0 keeps the fraction: no victories give 1, six give 2.5. A match without a
    // mission replaces this with the skirmish difficulty further down.
    gameDifficultyDelta = 1 + Startup::CURRENT_VICTORY_COUNT / 4.0;
    if (!mission && !Startup::IS_QUICK_GAME) {
        refuseMatch("No mission was given for this campaign match.");
        return;
    }
    // Must come before the dictionary and board are chosen: the skirmish branch dereferences the
    // arena without a test and relies on validateSides having found it.
    if (const std::string problem = validateSides(); !problem.empty()) {
        refuseMatch(problem);
        return;
    }
    // The mission's opening movie and its robots compile on workers while the dictionaries load.
    if (const pf::XmlElement intro = introToPlay()) Cutscene::prepareMovie(introMoviePath(intro));
    std::string opponentDictionary;
    std::string boardLayout;
    if (!mission) {
        gameDifficultyDelta = Startup::SKIRMISH_DIFFICULTY;
        opponentDictionary = MatchRules::skirmishDictionary(Startup::SKIRMISH_DIFFICULTY);
        boardLayout = City::getCityByID(Startup::SKIRMISH_CITY)->mpTileset.value_or("");
    } else {
        opponentDictionary = MatchRules::campaignDictionary(
            mission.attribute("dictionary").value_or(""), Startup::CURRENT_VICTORY_COUNT);
        boardLayout = mission.child("tiles").text();
    }
    myGame =
        std::make_shared<GameMain>(Startup::PLAYER_DICTIONARY, opponentDictionary, boardLayout);
    // From here on loadTimerTick decides when the match begins; nothing on the screen may use the
    // dictionaries yet.
    setTimerAction("watchForLoad", LOAD_POLL_MS);
}

void BattleScreen::startMultiplayerGame(const pf::XmlElement& layout) {
    if (started_) return;
    started_ = true;
    // An online match has no mission, so its board and arena come from gameData instead.
    gameXML = {};
    gameScreenXML->updateXML(layout);
    gameData = std::make_shared<GameData>();
    if (!gameData->deserialize(Startup::MULTIPLAYER_DATA)) {
        refuseMatch("The online match's record cannot be read.");
        return;
    }
    // A static flag shared by the tiles, so it is set anew for each online match. The test for an
    // empty name keeps a player without one from matching a record whose startingPlayer is empty
    // too.
    Tile::INVERT_OWNED_TILES = !UserAuthentication::username.empty() &&
                               gameData->startingPlayer == UserAuthentication::username;
    if (const std::string problem = validateSides(); !problem.empty()) {
        refuseMatch(problem);
        return;
    }
    // Both sides get the same dictionary. The recorded tags are one unbroken string, while the
    // layout is passed as a comma-separated list.
    myGame = std::make_shared<GameMain>(Startup::PLAYER_DICTIONARY, Startup::PLAYER_DICTIONARY,
                                        joinedWithCommas(gameData->startingConfiguration));
    setTimerAction("watchForLoad", LOAD_POLL_MS);
}

// Returns the first problem found as a sentence for the dialog, or an empty string. Though const,
// it has an effect: once both sides pass, it starts compiling their robots. For an online match
// gameData must be read beforehand, as the sides and arena are taken from it.
std::string BattleScreen::validateSides() const {
    std::shared_ptr<Character> player, opponent;
    std::string cityID;
    if (Startup::IS_MULTIPLAYER_GAME && gameData) {
        const std::string& user = UserAuthentication::username;
        player = Startup::getCharacter(gameData->playerMechaID(user));
        opponent = Startup::getCharacter(gameData->enemyMechaID(user));
        if (!player) return "The online match names an unknown pilot.";
        if (!opponent) return "The online match names an unknown opponent.";
        cityID = gameData->stageID;
    } else {
        player = Startup::getCurrentCharacter();
        opponent = Startup::getCurrentOpponent();
        if (!player) return "The pilot \"" + Startup::CURRENT_CHARACTER + "\" is unknown.";
        if (!opponent) return "The opponent of this match is unknown.";
        if (Startup::IS_QUICK_GAME) cityID = Startup::SKIRMISH_CITY;
    }
    // A campaign match leaves cityID empty and skips this test. A quick game is tested even with
    // an empty ID, so that a missing choice is refused here and not dereferenced later.
    if (!cityID.empty() || Startup::IS_QUICK_GAME) {
        auto city = City::getCityByID(cityID);
        if (!city) return "The arena \"" + cityID + "\" is unknown.";
        // Needed for quick games alone, whose board is the arena's tileset. Online the board comes
        // from the record, so an arena without a tileset will do.
        if (Startup::IS_QUICK_GAME && !city->mpTileset) {
            return "The arena \"" + cityID + "\" has no board.";
        }
    }
    if (auto problem = robotProblem(player, "pilot"); !problem.empty()) return problem;
    if (auto problem = robotProblem(opponent, "opponent"); !problem.empty()) return problem;
    // Both robots compile on workers while the dictionaries load, not in the tick that shows them.
    art::prepareClipClass(player->mechaID());
    art::prepareClipClass(opponent->mechaID());
    return {};
}

// Each tick goes one step further: wait for the dictionaries, wait for the robots, set up, then
// start. Once setUp_ is true, the next tick goes straight to startAfterSetUp.
void BattleScreen::loadTimerTick() {
    if (setUp_) return startAfterSetUp();
    const LoadStatus status = myGame->IsLoaded();
    if (status == LoadStatus::Loading) {
        // Counts the timer's nominal delay and not measured time, so ten ticks of 100 ms count as
        // 1000. When the limit is reached the code falls through with the status still Loading,
        // which the next test reports as a timeout.
        waitedMs_ += turnActionTimer_->delay();
        if (waitedMs_ < DICTIONARY_TIMEOUT) return;
    }
    if (status != LoadStatus::Loaded) {
        std::string files;
        // Names just the dictionaries that are not loaded, joined by "and" if both are missing.
        for (const auto& dictionary : {myGame->myDictionary, myGame->enemyDictionary}) {
            if (!dictionary || dictionary->IsLoaded() == LoadStatus::Loaded) continue;
            if (!files.empty()) files += " and ";
            files += "\"" + dictionary->path() + "\"";
        }
        const std::string what =
            status == LoadStatus::Failed ? " cannot be read." : " did not load in time.";
        refuseMatch("The dictionary " + files + what);
        return;
    }
    // A busy machine may still be compiling the robots: poll again rather than freeze a frame.
    if (!art::preparedClassesReady() && waitedMs_ < ROBOT_COMPILE_WAIT) {
        // The same counter already holds the time spent on the dictionaries, so a slow load leaves
        // less time for the robots, or none. When it is used up the set-up goes ahead without
        // waiting for them.
        waitedMs_ += turnActionTimer_->delay();
        return;
    }
    // The set-up, the battle start and the first drawing of the screen each take a frame of
    // their own, so that a busy machine drops none of them; the covering transition hides the
    // screen meanwhile.
    setUp_ = true;
    // A delay of 0 brings the next tick as soon as possible, and setUp_ sends it to the start of
    // the battle.
    setTimerAction("watchForLoad", 0);
    startGameAfterLoad();
}

void BattleScreen::startAfterSetUp() {
    // setUp_ stays true, so another tick of the load timer would start the battle a second time.
    setTimerAction(ActionTimer::STOP_ALL);
    if (currentBeginMatchScreen) {
        currentBeginMatchScreen->setVisible(true);
        currentBeginMatchScreen->gotoAndPlay(1);
    }
    // Subscribed before the intro or the battle starts, so that a BEGIN_MATCH raised by either is
    // not missed.
    addEventListener(BEGIN_MATCH, this, &BattleScreen::eventBeginMatch);
    if (const pf::XmlElement intro = introToPlay()) {
        playIntroCutscene(intro);
    } else {
        StartBattle();
    }
    if (isCampaign()) applyMissionSpecial();
    pf::runtime().post([this] { setVisible(true); }, this);
}

bool BattleScreen::isCampaign() {
    return !Startup::IS_QUICK_GAME && !Startup::IS_MULTIPLAYER_GAME;
}

// Returns the first intro in the mission, or an empty element that tests false. A saved match is
// resumed without its intro. startGame uses the result to prepare the movie and startAfterSetUp to
// play it.
pf::XmlElement BattleScreen::introToPlay() const {
    if (!isCampaign() || hasSavedMatch()) return {};
    for (const auto& cutscene : gameXML.children("cutscene")) {
        if (cutscene.attribute("type").value_or("") == "intro") return cutscene;
    }
    return {};
}

// A "file" attribute wins over "link": file="a.swf" gives "data/a.swf", while a link is resolved
// by Cutscene. Preparing and playing both use this path, so the prepared movie is the one that
// plays.
std::string BattleScreen::introMoviePath(const pf::XmlElement& cutscene) {
    const std::string file = cutscene.attribute("file").value_or("");
    return !file.empty() ? "data/" + file
                         : Cutscene::moviePath(cutscene.attribute("link").value_or(""));
}

// A null value and an empty string both count as no saved match.
bool BattleScreen::hasSavedMatch() const {
    if (!Startup::CURRENT_DATA) return false;
    const pf::Value saved = Startup::CURRENT_DATA->loadData(localRecordKey());
    return !saved.isNull() && !saved.asString().empty();
}

// The listener is in place before the movie starts, because its completion event is what leads on
// to StartBattle. Finishing the transition then uncovers the movie.
void BattleScreen::playIntroCutscene(const pf::XmlElement& cutscene) {
    workingCutscene = std::make_shared<Cutscene>();
    addChild(workingCutscene);
    workingCutscene->addEventListener(Cutscene::CUTSCENE_COMPLETE, this,
                                      &BattleScreen::eventCutsceneComplete);
    workingCutscene->startCutsceneFromURL(introMoviePath(cutscene));
    TransitionAnimation::finishTransition();
}

void BattleScreen::eventCutsceneComplete() {
    if (workingCutscene) {
        workingCutscene->removeEventListener(Cutscene::CUTSCENE_COMPLETE, this,
                                             &BattleScreen::eventCutsceneComplete);
    }
    StartBattle();
}

// The first three letters of "special" choose an effect and a side, and the rest is an argument:
// "gnpAB" passes "AB" to the player's robot. A robot of another class fails the cast and is left
// alone, and an unknown code does nothing.
void BattleScreen::applyMissionSpecial() {
    const std::string special = gameXML.attribute("special").value_or("");
    if (special.empty()) return;
    const std::string code = special.substr(0, 3);
    const std::string rest = special.size() > 3 ? special.substr(3) : "";
    auto skiff = [](const pf::DisplayObjectPtr& robot) {
        if (auto* r = dynamic_cast<SkiffRobot*>(robot.get())) r->showSkiff();
    };
    auto damage = [](const pf::DisplayObjectPtr& robot) {
        if (auto* r = dynamic_cast<MatchRobot*>(robot.get())) r->showDamage(1, true);
    };
    // The letters after the code name what the robot shows (Zavizoda's trophies).
    auto specialCode = [&rest](const pf::DisplayObjectPtr& robot) {
        if (auto* r = dynamic_cast<SpecialRobot*>(robot.get())) r->setSpecial(rest);
    };
    if (code == "sps") skiff(playerMecha);
    if (code == "ses") skiff(enemyMecha);
    if (code == "pdm") damage(playerMecha);
    if (code == "edm") damage(enemyMecha);
    if (code == "gnp") specialCode(playerMecha);
    if (code == "gne") specialCode(enemyMecha);
    // Compared as a whole, since its first three letters match none of the codes above.
    if (special == "showSkiff") {
        skiff(playerMecha);
        skiff(enemyMecha);
    }
}

// Only reports the problem, so a caller must return right after it. It stops the load timer, and
// it must show the screen and finish the transition itself, because the normal start that does so
// is not reached. Dismissing the dialog leads back to the main menu.
void BattleScreen::refuseMatch(const std::string& problem) {
    std::cerr << "vocabrazor: the match cannot start: " << problem << '\n';
    setTimerAction(ActionTimer::STOP_ALL);
    failureDialog = std::make_shared<ModalDialog>();
    failureDialog->displayDialog("THE MATCH CANNOT START\n\n" + problem + "\n\n", true);
    failureDialog->addEventListener(ModalDialog::MODAL_DISMISSED, this,
                                    &BattleScreen::eventFailureDismissed);
    addChild(failureDialog);
    setVisible(true);
    TransitionAnimation::finishTransition();
}

void BattleScreen::eventFailureDismissed() {
    eventReturnToMainMenu();
}

void BattleScreen::releaseAllTheThings() {
    removeEventListener(BEGIN_MATCH, this, &BattleScreen::eventBeginMatch);
    if (currentDialog) {
        currentDialog->removeEventListener(DialogWindow::DIALOG_COMPLETE, this,
                                           &BattleScreen::eventOpeningDialogComplete);
    }
    // The dialog event may be listened for on the dialog or on the screen itself, so both are
    // cleared.
    removeEventListener(DialogWindow::DIALOG_COMPLETE, this,
                        &BattleScreen::eventOpeningDialogComplete);
    removeEventListener(DialogWindow::DIALOG_COMPLETE, this,
                        &BattleScreen::eventClosingDialogComplete);
    if (workingCutscene) {
        workingCutscene->removeEventListener(Cutscene::CUTSCENE_COMPLETE, this,
                                             &BattleScreen::eventCutsceneComplete);
    }
    setTimerAction(ActionTimer::STOP_ALL);
    turnActionTimer_->end();
    endOnlineRequests();
    endBurstPurchases();
    if (auto clock = std::dynamic_pointer_cast<TurnTimer>(currentTurnTimer)) clock->stopTurnTimer();
    if (tileBoard_) tileBoard_->enableTiles(false);
    removeChildren();
    // These statics outlive the screen. Each is cleared only while it still refers to this
    // screen's object, so that one already set by another screen is kept.
    if (HelpSystem::targetMC.lock() == helpLayer) HelpSystem::targetMC.reset();
    if (CURRENT_PLAYER == playerCharacter) CURRENT_PLAYER.reset();
    if (CURRENT_ENEMY == enemyCharacter) CURRENT_ENEMY.reset();
}

} // namespace vz
