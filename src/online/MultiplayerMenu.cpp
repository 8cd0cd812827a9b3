/*
 * Runs the multiplayer lobby: it fetches the player's matches, lists them and sends the player on
 * to the right screen. getActiveGames and startGame both go through send, and eventReply uses
 * request_ to pass the answer to buildLobby or routeMatch. Taps on rows and buttons either open a
 * panel on this menu or raise an event such as CHOOSE_PLAYER or START_TOURNAMENT for a listener to
 * act on. What the next screen needs travels in the static fields of Startup, so these are set
 * before the event is raised.
 */
#include "online/MultiplayerMenu.hpp"

#include "core/GameData.hpp"
#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "core/UserAuthentication.hpp"
#include "online/ChallengePlayer.hpp"
#include "online/GameInfo.hpp"
#include "online/Leaderboard.hpp"
#include "online/MatchRow.hpp"
#include "online/OnlineScreens.hpp"
#include "platform/library.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <algorithm>
#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

// Prefix of a reply that carries data. A lobby reply may also be OK alone, which buildLobby takes
// as two empty lists.
const std::string OK_PREFIX = "OK;";
const std::string INVALID_CREDENTIALS = "invalid credentials";
const std::string NOT_ACCEPTED = "Your opponent has not accepted this challenge...yet.";
constexpr std::uint32_t TITLE_TINT = 0xFF99FF;

std::string version() {
    return std::to_string(Startup::MULTIPLAYER_VERSION);
}

} // namespace

// The backdrop is the one child added here; the title bar joins it in buildLobby once a list has
// arrived, and the overlay in send.
MultiplayerMenu::MultiplayerMenu()
    : MenuClass("multiplayerMenuObject"), titleBar_(std::make_shared<TitleBar>()),
      communicating_(pf::Library::create<pf::MovieClip>("communicatingScreen")) {
    if (!communicating_)
        throw std::invalid_argument("no clip art is registered as 'communicatingScreen'");
    setName("multiplayerMenu");
    addChild(makeScreenBackdrop());
    titleBar_->enableBackButton();
    titleBar_->addEventListener(TitleBar::TITLE_BAR_BUTTON_CLICK, this,
                                &MultiplayerMenu::eventLeave);
    communicating_->setName("communicating");
}

void MultiplayerMenu::getActiveGames() {
    send(Request::List, UserAuthentication::scriptRequest(UserAuthentication::GAME_LOAD_SCRIPT,
                                                          {{"p", UserAuthentication::username},
                                                           {"a", UserAuthentication::passwordHash},
                                                           {"v", version()}}));
}

// Asks the same script as getActiveGames, with the match id added as g.
void MultiplayerMenu::startGame(std::int32_t id) {
    send(Request::Match, UserAuthentication::scriptRequest(UserAuthentication::GAME_LOAD_SCRIPT,
                                                           {{"p", UserAuthentication::username},
                                                            {"a", UserAuthentication::passwordHash},
                                                            {"g", std::to_string(id)},
                                                            {"v", version()}}));
}

// Both kinds of request share one loader and one overlay. request_ is overwritten along with the
// loader, so it matches the request whose reply can still arrive.
void MultiplayerMenu::send(Request kind, const pf::URLRequest& request) {
    request_ = kind;
    // Dropping the loader under way cancels its request: only the latest one answers.
    loader_ = std::make_shared<pf::URLLoader>();
    loader_->addEventListener(pf::Event::COMPLETE, this, &MultiplayerMenu::eventReply);
    loader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &MultiplayerMenu::eventFailure);
    loader_->load(request);
    addChild(communicating_);
    communicating_->gotoAndPlay(1);
}

void MultiplayerMenu::eventReply() {
    const std::string reply = loader_->data();
    loader_.reset();
    if (request_ == Request::Match) {
        routeMatch(reply);
        return;
    }
    // An answer to a list request clears the flag even when it reports an error; a match reply or
    // a failed connection leaves it as it was.
    UserAuthentication::MP_STATUS_FLAG = false;
    if (reply == INVALID_CREDENTIALS) {
        showError("errorCredentials");
    } else if (reply == UserAuthentication::BAD_VERSION_REPLY) {
        showError("errorState");
        showMessage(UserAuthentication::OUT_OF_DATE_MESSAGE);
    } else if (reply.starts_with("OK")) {
        buildLobby(reply);
    } else {
        // A reply the lobby cannot read is no list of matches: say so rather than show none.
        showError("errorState");
    }
}

void MultiplayerMenu::eventFailure() {
    loader_.reset();
    showError("errorState");
}

// Errors shown here end the visit: a tap on the frame goes to eventLeave, which raises
// CANCEL_TOURNAMENT.
void MultiplayerMenu::showError(const std::string& frame) {
    addChild(communicating_);
    communicating_->gotoAndStop(frame);
    communicating_->addEventListener(pf::MouseEvent::MOUSE_UP, this, &MultiplayerMenu::eventLeave);
}

void MultiplayerMenu::showMessage(const std::string& text) {
    auto dialog = std::make_shared<ModalDialog>();
    dialog->displayDialog(text, true);
    addChild(dialog);
}

void MultiplayerMenu::removeOverlay() {
    if (communicating_->parent() == this) removeChild(communicating_.get());
}

// Splits OK;a;b|c into active a and b, finished c. Without a bar, find gives npos, so substr takes
// the whole text as active and the finished list stays empty. Both lists are cleared first, so
// nothing survives from an earlier reply.
void MultiplayerMenu::buildLobby(const std::string& reply) {
    activeGames_.clear();
    finishedGames_.clear();
    if (reply.starts_with(OK_PREFIX)) {
        const std::string lists = reply.substr(OK_PREFIX.size());
        const auto bar = lists.find('|');
        activeGames_ = StringUtils::split(std::string_view(lists).substr(0, bar), ';');
        if (bar != std::string::npos)
            finishedGames_ = StringUtils::split(std::string_view(lists).substr(bar + 1), ';');
    }
    removeOverlay();
    const double width = Startup::DEVICE_RECT.width;
    gameList_ = makeScreenList();
    titleBar_->setText("MULTIPLAYER", TITLE_TINT);
    addButtonRow(width);
    if (!activeGames_.empty()) {
        // The first entry decides the heading: an empty one stands for no active matches, and
        // addMatchRows stops at it.
        gameList_->addToList(
            makeHeaderRow(activeGames_.front().empty() ? "NO ACTIVE BATTLES" : "ACTIVE BATTLES",
                          DIRECT_CHALLENGE_KEY, "", width));
    }
    addMatchRows(activeGames_, false, width);
    // A finished list of nothing but empty entries gets no heading.
    const bool anyFinished = std::any_of(finishedGames_.begin(), finishedGames_.end(),
                                         [](const std::string& header) { return !header.empty(); });
    if (anyFinished) {
        gameList_->addToList(makeHeaderRow("COMPLETED BATTLES", DIRECT_CHALLENGE_KEY, "", width));
        addMatchRows(finishedGames_, true, width);
    }
    gameList_->filterList();
    addChild(gameList_);
    addChild(titleBar_);
}

void MultiplayerMenu::addButtonRow(double width) {
    auto row = pf::Library::create<pf::DisplayObjectContainer>("newMpGameButtons");
    if (!row) throw std::invalid_argument("no clip art is registered as 'newMpGameButtons'");
    row->setName("rowClip");
    // The three buttons are drawn centred on the design width.
    row->setX((width - Startup::PUBLISH_WIDTH) / 2);
    const struct {
        const char* name;
        const char* title;
        const char* subtitle;
        const char* icon;
        const std::string& key;
    } buttons[] = {
        {"newGameSpecific", "DIRECT", "CHALLENGE", "newGameFriend", DIRECT_CHALLENGE_KEY},
        {"newGameRandom", "RANDOM", "OPPONENT", "newGameRand", RANDOM_OPPONENT_KEY},
        {"leaderboards", "LEADER", "BOARDS", "trophy", LEADERBOARD_KEY}};
    for (const auto& b : buttons) {
        auto button = row->child<SquareButton>(b.name);
        if (!button) continue;
        button->setup(b.title, b.subtitle, caption::CYAN, b.icon);
        button->actionID = b.key;
        // The target is captured as a plain pointer: a shared one would make the button keep
        // itself alive through its own listener.
        button->addEventListener(
            ButtonClass::BUTTON_CLICK, this,
            [this, target = button.get()](pf::Event&) { eventButtonClick(*target); });
    }
    // The clip is wrapped in a button to go into the list like the other rows. The holder gets no
    // click listener here; the three inner buttons do the work.
    auto holder = std::make_shared<ButtonClass>();
    holder->actionID = DIRECT_CHALLENGE_KEY;
    holder->addChild(row);
    gameList_->addToList(holder);
}

void MultiplayerMenu::addMatchRows(const std::vector<std::string>& headers, bool finished,
                                   double width) {
    const std::string& me = UserAuthentication::username;
    for (const auto& header : headers) {
        // An empty entry ends the active list but is merely skipped in the finished one: valid a,
        // empty, valid b gives one active row or two finished ones.
        if (header.empty()) {
            if (finished) continue;
            break;
        }
        GameData match;
        (void)match.deserialize(header);
        // A row that names no match could open nothing.
        if (match.gameID <= 0) continue;
        auto row = makeMatchRow(match, me, finished, width);
        row.button->addEventListener(
            ButtonClass::BUTTON_CLICK, this,
            [this, target = row.button.get(), finished, status = row.status](pf::Event&) {
                eventMatchClick(*target, finished, status);
            });
        gameList_->addToList(row.button);
    }
}

// Clears what an earlier choice left in Startup before the next step. The direct path keeps
// MULTIPLAYER_OPPONENT_SEARCH; the other buttons empty it as well.
void MultiplayerMenu::eventButtonClick(ButtonClass& button) {
    Startup::IS_MULTIPLAYER_CONFIRM_LOSS = false;
    if (button.actionID == DIRECT_CHALLENGE_KEY) {
        Startup::MULTIPLAYER_DATA.clear();
        openChallengeDialog();
        return;
    }
    Startup::MULTIPLAYER_DATA.clear();
    Startup::MULTIPLAYER_OPPONENT_SEARCH.clear();
    if (button.actionID == RANDOM_OPPONENT_KEY) {
        raise(CHOOSE_PLAYER);
    } else if (button.actionID == LEADERBOARD_KEY) {
        leaderboard_ = std::make_shared<Leaderboard>();
        addChild(leaderboard_);
    }
}

// A finished match opens from the header already loaded, without a request. An active one is
// fetched anew, and the flag records whether its row read DEFEAT!. The key parses as a number
// because addMatchRows admits only ids above zero and makeMatchRow writes them as decimal text.
void MultiplayerMenu::eventMatchClick(ButtonClass& row, bool finished, const std::string& status) {
    if (finished) {
        openGameInfo(row.actionID);
        return;
    }
    Startup::IS_MULTIPLAYER_CONFIRM_LOSS = status == DEFEAT_CAPTION;
    startGame(std::stoi(row.actionID));
}

void MultiplayerMenu::openChallengeDialog() {
    closeChallengeDialog();
    challengeDialog_ = std::make_shared<ChallengePlayer>();
    challengeDialog_->addEventListener(ChallengePlayer::DISMISS_DISPLAY, this,
                                       &MultiplayerMenu::closeChallengeDialog);
    challengeDialog_->addEventListener(ChallengePlayer::ISSUE_CHALLENGE, this, [this](pf::Event&) {
        closeChallengeDialog();
        raise(CHOOSE_PLAYER);
    });
    addChild(challengeDialog_);
}

// Does nothing when no dialog is open, so openChallengeDialog can call it unconditionally to keep
// at most one.
void MultiplayerMenu::closeChallengeDialog() {
    if (!challengeDialog_) return;
    if (challengeDialog_->parent() == this) removeChild(challengeDialog_.get());
    challengeDialog_.reset();
}

// Finds the header whose id, written as text, equals the row's key, decoding again because only
// the raw text is kept. The first match wins; with none, nothing opens and a panel already open
// stays.
void MultiplayerMenu::openGameInfo(const std::string& key) {
    for (const auto& header : finishedGames_) {
        GameData match;
        (void)match.deserialize(header);
        if (header.empty() || std::to_string(match.gameID) != key) continue;
        closeGameInfo();
        gameInfo_ = std::make_shared<GameInfo>();
        gameInfo_->actionID = match.gameID;
        gameInfo_->setGameData(match);
        gameInfo_->addEventListener(GameInfo::DISMISS_DISPLAY, this,
                                    &MultiplayerMenu::closeGameInfo);
        gameInfo_->addEventListener(GameInfo::SHOW_REPLAY, this, [this](pf::Event&) {
            // Read before closeGameInfo, which resets gameInfo_ and would leave nothing to take
            // the id from.
            const std::int32_t id = gameInfo_->actionID;
            closeGameInfo();
            Startup::IS_MULTIPLAYER_CONFIRM_LOSS = false;
            startGame(id);
        });
        gameInfo_->addEventListener(GameInfo::OFFER_REMATCH, this, [this](pf::Event&) {
            Startup::MULTIPLAYER_DATA.clear();
            closeGameInfo();
            raise(CHOOSE_PLAYER);
        });
        addChild(gameInfo_);
        return;
    }
}

void MultiplayerMenu::closeGameInfo() {
    if (!gameInfo_) return;
    if (gameInfo_->parent() == this) removeChild(gameInfo_.get());
    gameInfo_.reset();
}

// Decides where a fetched match leads. A started one raises START_TOURNAMENT, the player's own
// unanswered challenge shows a message and stays in the lobby, and a challenge still to be
// answered raises CHOOSE_PLAYER. Error replies return early, which keeps the overlay that carries
// their frame.
void MultiplayerMenu::routeMatch(const std::string& reply) {
    if (reply == INVALID_CREDENTIALS) {
        showError("errorCredentials");
        return;
    }
    GameData match;
    // A record that cannot be played is a broken reply, not a match to open.
    if (!reply.starts_with(OK_PREFIX) || !match.deserialize(reply.substr(OK_PREFIX.size()))) {
        showError("errorState");
        return;
    }
    // Stored without the prefix and before an event is raised, so listeners find the record in
    // place.
    Startup::MULTIPLAYER_DATA = reply.substr(OK_PREFIX.size());
    if (match.hasStarted != "0") {
        Startup::IS_MULTIPLAYER_GAME = true;
        raise(START_TOURNAMENT);
    } else if (awaitingResponse(match, UserAuthentication::username)) {
        showMessage(NOT_ACCEPTED);
    } else {
        raise(CHOOSE_PLAYER);
    }
    removeOverlay();
}

void MultiplayerMenu::eventLeave() {
    raise(CANCEL_TOURNAMENT);
}

void MultiplayerMenu::raise(const std::string& type) {
    dispatchEvent(pf::Event(type));
}

} // namespace vz
