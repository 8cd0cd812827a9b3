/*
 * Carries a battle over the data server: it sends this side's moves and waits for the opponent's.
 * submitTurnToServer queues a move, sendNextServerSave sends one at a time, and eventTurnDataSent
 * sends the next after an "OK". On the other side, startMpWait begins a poll that repeats by timer
 * until the server counts more moves than gameData holds; loadNewGameData then fetches the record,
 * and eventGetGameResponse checks it and starts the replay. Failures along the send and load paths
 * end in a notice whose tap leads back to the main menu.
 */
#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/MatchRecorder.hpp"
#include "battle/OnlineWait.hpp"
#include "content/Tile.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/IAP.hpp"
#include "platform/application.hpp"
#include "platform/event.hpp"
#include "platform/http.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "ui/ButtonClass.hpp"

#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

std::shared_ptr<pf::URLLoader> newLoader() {
    return std::make_shared<pf::URLLoader>();
}

// An empty label plays the clip from its first frame, while a named one stops on it. A label the
// clip lacks leaves it where it was.
void playFrom(const pf::DisplayObjectPtr& notice, const std::string& label) {
    auto* clip = dynamic_cast<pf::MovieClip*>(notice.get());
    if (!clip) return;
    if (label.empty()) {
        clip->gotoAndPlay(1);
    } else if (clip->hasLabel(label)) {
        clip->gotoAndStop(label);
    }
}

// The server's own sentences say what was wrong; its bare codes are put into words.
std::string refusalInPlainWords(const std::string& reply) {
    if (reply.empty()) return "The server gave an empty answer.";
    if (reply == UserAuthentication::BAD_VERSION_REPLY)
        return "This version of the game is too old for the server.";
    if (reply == "invalid signature")
        return "The server could not check the move: the game and the server are set up with "
               "different salts.";
    return "The server refused the move: " + reply;
}

} // namespace

void BattleScreen::listenForOnlineStatus() {
    // Remembers the count at the start, so eventAPNSReceived announces only a later rise.
    currentMpStatusCount = UserAuthentication::MP_STATUS_COUNT;
    UserAuthentication::MP_STATUS_DISPATCHER->addEventListener(
        UserAuthentication::MP_STATUS_ALERT, this, &BattleScreen::eventAPNSReceived);
}

// The same handler hangs on two sources, the status dispatcher and the push notifications, and has
// to come off both. Moves still in the queue are dropped unsent.
void BattleScreen::endOnlineRequests() {
    UserAuthentication::MP_STATUS_DISPATCHER->removeEventListener(
        UserAuthentication::MP_STATUS_ALERT, this, &BattleScreen::eventAPNSReceived);
    pf::Application::current().pushNotifications().removeEventListener(
        pf::PushNotificationEvent::NOTIFICATION, this, &BattleScreen::eventAPNSReceived);
    for (const auto& loader : {gameLoader, loaderForMpEnemyAction}) {
        if (loader) loader->close();
    }
    serverDataQueue.clear();
}

// With actionIndex at 7 and two moves waiting, those hold 7 and 8 and this one gets 9. The sum
// stays right because sendNextServerSave raises actionIndex by one for each move it takes off the
// queue. The opponent's name goes along only when the move ends the turn.
void BattleScreen::submitTurnToServer(const std::string& move, bool endsTurn,
                                      const std::string& forfeit) {
    if (!gameData) return;
    // The moves still queued go before this one: each queued move has the next index.
    const OnlineWait::Move request{
        .move = move,
        .opponent = endsTurn ? gameData->enemyUsername(UserAuthentication::username) : "",
        .gameID = gameData->gameID,
        .actionIndex = actionIndex + static_cast<std::int32_t>(serverDataQueue.size()),
        .forfeit = forfeit};
    // The credits travel with this move and the counter is cleared, so a later move cannot carry
    // them again.
    serverDataQueue.push_back({OnlineWait::moveAddress(request), creditsAwaitingMove});
    creditsAwaitingMove = 0;
    sendNextServerSave();
}

// Keeps a single save in flight, so moves reach the server in index order. Address and credits are
// copied out before the front entry is erased.
void BattleScreen::sendNextServerSave() {
    if (savingDataToServer || serverDataQueue.empty() || hasBeenEnded) return;
    savingDataToServer = true;
    playFrom(loadingNotice, "");
    gameLoaderURL = serverDataQueue.front().address;
    creditsInFlight = serverDataQueue.front().credits;
    serverDataQueue.erase(serverDataQueue.begin());
    gameLoader = newLoader();
    gameLoader->addEventListener(pf::Event::COMPLETE, this, &BattleScreen::eventTurnDataSent);
    gameLoader->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &BattleScreen::eventIOError);
    gameLoader->load(pf::URLRequest(gameLoaderURL));
    ++actionIndex;
    if (loadingNotice) addChild(loadingNotice);
}

void BattleScreen::eventTurnDataSent() {
    const std::string reply = gameLoader ? gameLoader->data() : std::string();
    // Anything but exactly "OK" leaves savingDataToServer set, so the moves behind a refused one
    // are not sent past it.
    if (reply != "OK") {
        std::cerr << "vocabrazor: the data server did not take the move: \"" << reply << "\"\n";
        showMoveRefused(reply);
        return;
    }
    // Credits are booked only now that the server has taken the move they belong to.
    if (creditsInFlight > 0 && Startup::CURRENT_IAP)
        Startup::CURRENT_IAP->adjustCredits(creditsInFlight);
    creditsInFlight = 0;
    if (loadingNotice && loadingNotice->parent() == this) removeChild(loadingNotice.get());
    // Must be cleared before the call below, which returns at once while a save is marked as
    // running.
    savingDataToServer = false;
    sendNextServerSave();
}

// Shared by failed saves, refused moves and unusable records. It brings the notice up in its error
// state and makes a tap on it return to the main menu.
void BattleScreen::eventIOError() {
    if (!loadingNotice) return;
    addChild(loadingNotice);
    playFrom(loadingNotice, "errorState");
    loadingNotice->addEventListener(pf::MouseEvent::MOUSE_UP, this,
                                    &BattleScreen::eventReturnToMainMenu);
}

void BattleScreen::showMoveRefused(const std::string& reply) {
    // Runs first because it shows the notice and hooks up the tap; the steps below only change
    // what the notice says.
    eventIOError();
    if (reply == UserAuthentication::INVALID_CREDENTIALS_REPLY) {
        playFrom(loadingNotice, "errorCredentials");
        return;
    }
    auto* notice = dynamic_cast<pf::DisplayObjectContainer*>(loadingNotice.get());
    if (!notice) return;
    if (auto title = notice->child<pf::TextField>("errorTitle")) title->setText("MOVE REFUSED");
    if (auto hint = notice->child<pf::TextField>("errorHint"))
        hint->setText(refusalInPlainWords(reply) + "\nTap to close.");
}

// Sends nothing when the record already names a winner. Otherwise the claim waits for the next
// frame event, whose handler removes itself first and so sends it once.
void BattleScreen::claimOnlineVictory() {
    if (!Startup::IS_MULTIPLAYER_GAME || !gameData || !gameData->winner.empty()) return;
    addEventListener(pf::Event::ENTER_FRAME, this, &BattleScreen::eventMultiplayerSendVictoryData);
}

void BattleScreen::eventMultiplayerSendVictoryData() {
    removeEventListener(pf::Event::ENTER_FRAME, this,
                        &BattleScreen::eventMultiplayerSendVictoryData);
    submitTurnToServer("V", true, "0");
}

// Locks the player's controls and starts polling. The alert flag is reset before the first check,
// so an alert from before this wait is not taken for a new one.
void BattleScreen::startMpWait() {
    allowInterfaceActions = false;
    if (tileBoard_) tileBoard_->enableTiles(false);
    enablePlayerPowerButton(false);
    showMultiplayerEnemyTurnNotifier();
    isAwaitingMpTurn = true;
    hasReceivedMpStatusAlert = false;
    eventCheckForMpTurn();
}

void BattleScreen::showMultiplayerEnemyTurnNotifier() {
    auto notice = std::make_shared<ButtonClass>();
    // Stored before the early return, so during a replay or a load an empty button that is never
    // shown replaces the previous one.
    enemyTurnDisplay = notice;
    if (replayMode || isLoadingData) return;
    if (pf::Library::has("enemyTurnNotifier"))
        notice->addChild(pf::Library::create("enemyTurnNotifier"));
    --UserAuthentication::MP_STATUS_COUNT;
    notice->addEventListener(ButtonClass::BUTTON_CLICK, this, &BattleScreen::eventReturnToMainMenu);
    notice->setRollover(0xFFFFFF, 0, 0);
    addChild(notice);
    pf::Application::current().pushNotifications().addEventListener(
        pf::PushNotificationEvent::NOTIFICATION, this, &BattleScreen::eventAPNSReceived);
}

// Asks the server how many moves the match has. Timers are stopped first so that two checks do not
// overlap; both reply handlers set the timer again unless new moves have come.
void BattleScreen::eventCheckForMpTurn() {
    setTimerAction(ActionTimer::STOP_ALL);
    if (!gameData) return;
    loaderForMpEnemyAction = newLoader();
    loaderForMpEnemyAction->addEventListener(pf::Event::COMPLETE, this,
                                             &BattleScreen::eventEnemyActionDataReceived);
    loaderForMpEnemyAction->addEventListener(pf::IOErrorEvent::IO_ERROR, this,
                                             &BattleScreen::eventEnemyActionIOError);
    loaderForMpEnemyAction->load(UserAuthentication::scriptRequest(
        UserAuthentication::MP_STATUS_SCRIPT, {{"p", UserAuthentication::username},
                                               {"a", UserAuthentication::passwordHash},
                                               {"g", std::to_string(gameData->gameID)},
                                               {"v", std::to_string(Startup::MULTIPLAYER_VERSION)},
                                               {"d", Startup::DEVICE_IDENTIFIER}}));
}

// A failed check is not shown to the player; the wait goes on with another try after RETRY_MS.
void BattleScreen::eventEnemyActionIOError() {
    setTimerAction("checkForMpTurn", OnlineWait::RETRY_MS);
}

// With 12 known moves and a count of 14, currentReplayIndex becomes 11, the last move already
// applied, and actionIndex becomes 14, the index for the next move sent from here. A count that is
// not higher keeps the poll going.
void BattleScreen::eventEnemyActionDataReceived() {
    const std::int32_t count = OnlineWait::moveCount(loaderForMpEnemyAction->data());
    const auto known = static_cast<std::int32_t>(gameData->gameMoves.size());
    if (count > known) {
        hasReceivedMpStatusAlert = false;
        currentReplayIndex = known - 1;
        actionIndex = count;
        loadNewGameData();
        return;
    }
    // An alert during the wait was only noted. The waiting flag is lifted for this one call,
    // because eventAPNSReceived would otherwise just note it again instead of showing it.
    if (hasReceivedMpStatusAlert) {
        isAwaitingMpTurn = false;
        eventAPNSReceived();
        isAwaitingMpTurn = true;
        hasReceivedMpStatusAlert = false;
    }
    setTimerAction("checkForMpTurn", OnlineWait::POLL_MS);
}

void BattleScreen::loadNewGameData() {
    // Stops any check still due, so the poll cannot run on while the record is loading.
    setTimerAction(ActionTimer::STOP_ALL);
    if (enemyTurnDisplay && enemyTurnDisplay->parent() == this) removeChild(enemyTurnDisplay.get());
    if (aiThoughtBubble && aiThoughtBubble->hasLabel("foundWord")) {
        aiThoughtBubble->gotoAndPlay("foundWord");
    }
    gameLoader = newLoader();
    gameLoader->addEventListener(pf::Event::COMPLETE, this, &BattleScreen::eventGetGameResponse);
    gameLoader->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &BattleScreen::eventIOError);
    const auto request =
        UserAuthentication::scriptRequest(UserAuthentication::GAME_LOAD_SCRIPT,
                                          {{"p", UserAuthentication::username},
                                           {"a", UserAuthentication::passwordHash},
                                           {"g", std::to_string(gameData->gameID)},
                                           {"v", std::to_string(Startup::MULTIPLAYER_VERSION)}});
    gameLoaderURL = pf::toHttpRequest(request).url;
    gameLoader->load(request);
}

// Only a record of this match that holds more moves than the battle knows can go on: the new
// moves are those after the ones the battle has already applied.
void BattleScreen::eventGetGameResponse() {
    std::string text;
    std::string problem;
    std::optional<GameData> record;
    // The checks run in order and the first failure sets the problem. The match and move-count
    // tests read the record, so they must come after it has been parsed.
    if (!OnlineWait::recordText(gameLoader->data(), text)) {
        problem = "the data server answered \"" + gameLoader->data().substr(0, 40) + "\"";
    } else if (record = MatchRecorder::readRecord(text, problem); !record) {
        problem = "its record cannot be played: " + problem;
    } else if (record->gameID != gameData->gameID) {
        problem = "the data server sent another match's record";
    } else if (record->gameMoves.size() <= gameData->gameMoves.size()) {
        problem = "the data server's record holds no moves beyond the " +
                  std::to_string(gameData->gameMoves.size()) + " the battle knows";
    }
    if (!problem.empty()) {
        std::cerr << "vocabrazor: the online match cannot go on: " << problem << '\n';
        eventIOError();
        return;
    }
    // Text and record are replaced only after all checks pass, so a bad answer leaves the battle's
    // data as it was.
    Startup::MULTIPLAYER_DATA = text;
    *gameData = std::move(*record);
    // In replay mode tile clicks are ignored and SubmitWord fires without asking the dictionary.
    replayMode = true;
    stepThroughReplay();
}

// During the wait an alert is only noted, for eventEnemyActionDataReceived to deal with. Otherwise
// it shows when the count has risen: with 3 stored, a count of 4 is announced and stored, and a
// second alert at 4 does nothing. A notifier already up is replayed rather than added twice.
void BattleScreen::eventAPNSReceived() {
    if (isAwaitingMpTurn) {
        hasReceivedMpStatusAlert = true;
        return;
    }
    if (!UserAuthentication::MP_STATUS_FLAG ||
        UserAuthentication::MP_STATUS_COUNT <= currentMpStatusCount) {
        return;
    }
    currentMpStatusCount = UserAuthentication::MP_STATUS_COUNT;
    if (multiplayerNotificationDisplay) {
        if (multiplayerNotificationDisplay->hasLabel("flashNotifier")) {
            multiplayerNotificationDisplay->gotoAndPlay("flashNotifier");
        }
        return;
    }
    if (!pf::Library::has("apnsUpdateNotifier")) return;
    auto notice = std::make_shared<ButtonClass>("apnsUpdateNotifier");
    notice->addEventListener(ButtonClass::BUTTON_CLICK, this, &BattleScreen::eventReturnToMainMenu);
    multiplayerNotificationDisplay = notice;
    addChild(notice);
}

void BattleScreen::eventHoldEnemyTurn() {
    // The held pass runs once; it arms the hold again itself while the pause menu stays.
    setTimerAction(ActionTimer::STOP_ALL);
    EnemyTurn();
}

} // namespace vz
