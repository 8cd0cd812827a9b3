/*
 * Adds the online side of the character select screen, which either issues a challenge or accepts
 * one. buildOnlineControls picks the mode from Startup::MULTIPLAYER_DATA and reads the challenge
 * into workingGameData, so it has to run before the arena and marker steps, which use both. Button
 * presses lead to sendRequest, which notes the request in pending_ and loads a server script. The
 * reply handlers then raise START_TOURNAMENT, show the server's message, or stop the loading
 * notice on an error frame, where a tap raises CANCEL_TOURNAMENT.
 */
#include "content/City.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "help/HelpEntry.hpp"
#include "help/HelpSystem.hpp"
#include "platform/event.hpp"
#include "platform/http.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "platform/value.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"

#include <cmath>
#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

// Frame labels of the communicatingScreen clip; showErrorFrame stops the loading notice on one of
// them.
const std::string ERROR_STATE = "errorState";
const std::string ERROR_CREDENTIALS = "errorCredentials";

void setText(pf::DisplayObjectContainer& holder, const char* part, const std::string& text) {
    if (auto field = holder.child<pf::TextField>(part)) field->setText(text);
}

// NaN stands for an unset position or scale and becomes 0 or 1, and UNSET_MARGIN switches an edge
// off. The edges come last, so positionToEdge works on a button that already has its final scale;
// if both margins are set, top is applied after bottom.
void placeAt(SquareButton& button, double x, double y, double scale, double bottom, double top) {
    button.setPosition(std::isnan(x) ? 0 : x, std::isnan(y) ? 0 : y);
    button.setScaleX(std::isnan(scale) ? 1 : scale);
    button.setScaleY(std::isnan(scale) ? 1 : scale);
    if (bottom != CharacterSelectMenu::UNSET_MARGIN)
        Startup::positionToEdge(button, "bottom", bottom);
    if (top != CharacterSelectMenu::UNSET_MARGIN) Startup::positionToEdge(button, "top", top);
}

// "4" for 4.0, "1.25" for 1.25: the shortest text that reads back as the same number.
std::string shortestNumber(double value) {
    return pf::encodeJson(pf::Value(value));
}

} // namespace

// The block and decline buttons, made with the screen's other buttons, go on the screen only in
// accept mode.
void CharacterSelectMenu::buildOnlineControls() {
    // A waiting challenge record means accept mode, an empty one that the player is issuing a
    // challenge; the later steps branch on this flag.
    accepting_ = !Startup::MULTIPLAYER_DATA.empty();
    // Left set by a finished online match, the flag would swap the owned tiles of the preview and
    // of the board the challenge sends.
    Tile::INVERT_OWNED_TILES = false;
    if (accepting_ && !workingGameData.deserialize(Startup::MULTIPLAYER_DATA)) {
        std::cerr << "Champion select: the challenge's record cannot be read in full.\n";
    }
    selectedOpponentHighlight = pf::Library::create("opponentSelectedIcon");
    if (selectedOpponentHighlight) {
        selectedOpponentHighlight->setName("selectedOpponentHighlight");
        // The marker lies over a portrait, so it must let clicks through to what is below.
        selectedOpponentHighlight->setMouseEnabled(false);
    }
    if (!accepting_) return;
    activeBlockButton = pf::Library::create<SquareButton>("buttonSquare");
    activeDeclineButton = pf::Library::create<SquareButton>("buttonSquare");
    // Both or neither: the listeners are attached only past this check, which is why
    // eventConfirmTwice can use the buttons without testing them.
    if (!activeBlockButton || !activeDeclineButton) return;
    activeBlockButton->setName("blockButton");
    activeDeclineButton->setName("declineButton");
    activeBlockButton->setup("BLOCK", "THIS USER", 0xFF9999, "block");
    activeDeclineButton->setup("DECLINE", "CHALLENGE", caption::PALE_YELLOW, "thumbDown");
    placeAt(*activeDeclineButton, layout_.declineButtonX, layout_.declineButtonY,
            layout_.declineButtonScale, layout_.declineButtonBottom, layout_.declineButtonTop);
    placeAt(*activeBlockButton, layout_.blockButtonX, layout_.blockButtonY,
            layout_.blockButtonScale, layout_.blockButtonBottom, layout_.blockButtonTop);
    activeDeclineButton->addEventListener(ButtonClass::BUTTON_CLICK, this, [this](pf::Event&) {
        eventConfirmTwice(Request::Decline);
    });
    activeBlockButton->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                        [this](pf::Event&) { eventConfirmTwice(Request::Block); });
    activeDisplay->addChild(activeBlockButton);
    activeDisplay->addChild(activeDeclineButton);
}

// Makes the board and the info panel first, because the closing setMultiplayerStage call fills
// both.
void CharacterSelectMenu::buildOnlineArena() {
    multiplayerTileboardSetup = pf::Library::create<TileBoard>("tileboardClass");
    if (multiplayerTileboardSetup) {
        multiplayerTileboardSetup->setName("multiplayerTileboardSetup");
        multiplayerTileboardSetup->initialize();
        multiplayerTileboardSetup->characterSelectSetup(true);
        multiplayerTileboardSetup->setPosition(
            std::isnan(layout_.wordBoardX) ? 0 : layout_.wordBoardX,
            std::isnan(layout_.wordBoardY) ? 0 : layout_.wordBoardY);
        const double scale = std::isnan(layout_.wordBoardScale) ? 1 : layout_.wordBoardScale;
        multiplayerTileboardSetup->setScaleX(scale);
        multiplayerTileboardSetup->setScaleY(scale);
        activeDisplay->addChild(multiplayerTileboardSetup);
    }
    activeMultiplayerStageInfo = pf::Library::create<pf::MovieClip>("multiplayerStageInfo");
    if (activeMultiplayerStageInfo) {
        activeMultiplayerStageInfo->setName("multiplayerStageInfo");
        activeMultiplayerStageInfo->setPosition(
            std::isnan(layout_.multiplayerStageInfoX) ? 0 : layout_.multiplayerStageInfoX,
            std::isnan(layout_.multiplayerStageInfoY) ? 0 : layout_.multiplayerStageInfoY);
        activeDisplay->addChild(activeMultiplayerStageInfo);
    }
    const auto& cities = City::activeCities();
    // The first active city is where the choice starts, and in accept mode the fallback for a
    // stageID that finds no city. With no cities it is null, which setMultiplayerStage accepts.
    std::shared_ptr<City> arena = cities.empty() ? nullptr : cities.front();
    const std::string label = accepting_ ? "accept" : "extend";
    if (activeMultiplayerStageInfo && activeMultiplayerStageInfo->hasLabel(label)) {
        // Played, not held: the panel grows in its dark backing and stops by itself at its rest.
        activeMultiplayerStageInfo->gotoAndPlay(label);
    }
    auto arrow = [this](const char* name) {
        return activeMultiplayerStageInfo ? activeMultiplayerStageInfo->getChildByName(name)
                                          : nullptr;
    };
    if (accepting_) {
        if (auto named = City::getCityByID(workingGameData.stageID)) arena = named;
        // The challenge already names its arena, so the arrows that would change it are hidden.
        for (const char* name : {"nextButton", "prevButton"}) {
            if (auto button = arrow(name)) button->setVisible(false);
        }
    } else {
        if (auto next = arrow("nextButton")) {
            next->addEventListener(ButtonClass::BUTTON_CLICK, this, [this](pf::Event&) {
                if (currentMpCity) setMultiplayerStage(City::nextCity(currentMpCity->id));
            });
        }
        if (auto prev = arrow("prevButton")) {
            prev->addEventListener(ButtonClass::BUTTON_CLICK, this, [this](pf::Event&) {
                if (currentMpCity) setMultiplayerStage(City::prevCity(currentMpCity->id));
            });
        }
    }
    setMultiplayerStage(arena);
}

// Makes the city the current arena and shows it. A null city keeps the present one, so callers can
// pass a lookup's result unchecked; while there is no arena at all, nothing is drawn.
void CharacterSelectMenu::setMultiplayerStage(const std::shared_ptr<City>& city) {
    if (city) currentMpCity = city;
    if (!currentMpCity) return;
    const City& arena = *currentMpCity;
    if (activeMultiplayerStageInfo) {
        setText(*activeMultiplayerStageInfo, "cityName", arena.name);
        setText(*activeMultiplayerStageInfo, "description", arena.mpDescription.value_or(""));
        // The factor is shown in whole percent, rounded down: 1.25 gives "Starting health: 125%".
        setText(*activeMultiplayerStageInfo, "startingHealth",
                "Starting health: " +
                    std::to_string(
                        static_cast<long long>(std::floor(arena.mpDefaultHealthFactor * 100))) +
                    "%");
    }
    // A city without a tileset leaves the board as it is. Catching the exception here keeps one
    // city's bad tileset from ending the whole screen.
    if (multiplayerTileboardSetup && arena.mpTileset) {
        try {
            multiplayerTileboardSetup->setTileTypesFromSaveGame(*arena.mpTileset);
        } catch (const std::invalid_argument& error) {
            std::cerr << "Champion select: the arena '" << arena.id
                      << "' has a board that cannot be laid: " << error.what() << "\n";
        }
    }
}

void CharacterSelectMenu::markOpponentPortrait() {
    if (!accepting_) return;
    for (const auto& portrait : characterButtons_) {
        const std::string& id = portrait->name();
        // A portrait's name is a character id, so it is compared with both characters of the
        // record. If two portraits match, the later one in the list gets the marker.
        if (id != workingGameData.startingMecha && id != workingGameData.secondMecha) continue;
        selectedOpponentRect = Rect{portrait->x(), portrait->y(), portrait->width(),
                                    portrait->height(), portrait->scaleX()};
    }
    keepOpponentMarker(selectedOpponentRect ? selectedOpponentRect->scale : 1);
}

// Puts the marker on the stored portrait position and adds it as the front child. Does nothing
// until markOpponentPortrait has found a portrait, which it looks for only in accept mode.
void CharacterSelectMenu::keepOpponentMarker(double scale) {
    if (!selectedOpponentRect || !selectedOpponentHighlight) return;
    selectedOpponentHighlight->setPosition(selectedOpponentRect->x, selectedOpponentRect->y);
    selectedOpponentHighlight->setScaleX(scale);
    selectedOpponentHighlight->setScaleY(scale);
    activeDisplay->addChild(selectedOpponentHighlight);
}

void CharacterSelectMenu::finishOnlineScreen() {
    HelpSystem::showHelp(Startup::MULTIPLAYER_OPPONENT_SEARCH.empty()
                             ? "multiplayerReceiveChallenge"
                             : "multiplayerIssueChallenge");
    // A card that the board preview raised came before the portraits and the title bar.
    if (auto card = HelpSystem::activeCard(); card && card->parent() == activeDisplay.get())
        activeDisplay->addChild(card);
    // Added again after the help card, so that the marker ends up in front.
    if (selectedOpponentRect && selectedOpponentHighlight) {
        activeDisplay->addChild(selectedOpponentHighlight);
    }
}

void CharacterSelectMenu::eventStartOnline() {
    // Needs a chosen character. The reply handlers do not clear request_, so once a request has
    // gone out a further start press is ignored, even after an error.
    if (!activeCharacter_ || request_) return;
    sendRequest(accepting_ ? Request::Accept : Request::Issue);
}

// The first press arms the button, the second sends; later presses do nothing.
void CharacterSelectMenu::eventConfirmTwice(Request request) {
    const bool decline = request == Request::Decline;
    // The buttons count separately, so arming one does not arm the other: decline, block, decline
    // sends the decline on the third press.
    int& presses = decline ? declinePresses_ : blockPresses_;
    auto& button = decline ? activeDeclineButton : activeBlockButton;
    if (++presses == 1) {
        button->setup(decline ? "DECLINE" : "BLOCK", "ARE YOU SURE",
                      decline ? caption::YELLOW : caption::RED, "exclaim");
        button->startFlash();
    } else if (presses == 2) {
        sendRequest(request);
    }
}

// Builds the parameters for one kind of request, puts up the loading notice and starts the load.
// The meaning of a key depends on the script: "p" is the user name for a new game but the password
// hash for block and decline, and "u" is the opponent searched for when issuing but the player's
// own name for block and decline.
void CharacterSelectMenu::sendRequest(Request request) {
    const std::string& user = UserAuthentication::username;
    const std::string& hash = UserAuthentication::passwordHash;
    const std::string version = std::to_string(Startup::MULTIPLAYER_VERSION);
    UserAuthentication::Parameters parameters;
    std::string script;
    switch (request) {
    case Request::Issue: {
        script = UserAuthentication::GAME_NEW_SCRIPT;
        parameters = {{"p", user},
                      {"a", hash},
                      {"m", activeCharacterID()},
                      {"c", multiplayerTileboardSetup ? multiplayerTileboardSetup->getAllTileTypes()
                                                      : std::string()}};
        if (!Startup::MULTIPLAYER_OPPONENT_SEARCH.empty()) {
            parameters.emplace_back("u", Startup::MULTIPLAYER_OPPONENT_SEARCH);
        }
        // shortestNumber is used because std::to_string would write 1.25 as "1.250000". Without an
        // arena the factor is sent as "1".
        parameters.emplace_back(
            "e", shortestNumber(currentMpCity ? currentMpCity->mpDefaultHealthFactor : 1));
        parameters.emplace_back("s", currentMpCity ? currentMpCity->id : std::string());
        parameters.emplace_back("v", version);
        break;
    }
    case Request::Accept:
        script = UserAuthentication::GAME_NEW_SCRIPT;
        // The same script as for a new challenge, but with the id of the existing game and without
        // arena or board.
        parameters = {{"p", user},
                      {"a", hash},
                      {"m", activeCharacterID()},
                      {"i", std::to_string(workingGameData.gameID)},
                      {"h", workingGameData.seasoning},
                      {"v", version}};
        break;
    case Request::Block:
        script = UserAuthentication::MP_BLOCK_USER_SCRIPT;
        parameters = {
            {"u", user}, {"p", hash}, {"b", workingGameData.enemyUsername(user)}, {"v", version}};
        break;
    case Request::Decline:
        script = UserAuthentication::MP_DECLINE_GAME_SCRIPT;
        parameters = {{"u", user},
                      {"p", hash},
                      {"g", std::to_string(workingGameData.gameID)},
                      {"v", version}};
        break;
    }
    // Has to be set before the load, because eventRequestReply uses it to tell which request is
    // being answered.
    pending_ = request;
    loadingNotice = pf::Library::create<pf::MovieClip>("communicatingScreen");
    if (loadingNotice) {
        loadingNotice->setName("loadingNotice");
        loadingNotice->gotoAndPlay(1);
        activeDisplay->addChild(loadingNotice);
    }
    const auto address = UserAuthentication::scriptRequest(script, parameters);
    requestURL = pf::toHttpRequest(address).url;
    request_ = std::make_shared<pf::URLLoader>();
    // Both listeners go on before the load starts, so that neither outcome can be missed.
    request_->addEventListener(pf::Event::COMPLETE, this, &CharacterSelectMenu::eventRequestReply);
    request_->addEventListener(pf::IOErrorEvent::IO_ERROR, this,
                               &CharacterSelectMenu::eventRequestFailed);
    request_->load(address);
}

void CharacterSelectMenu::eventRequestReply() {
    const std::string reply = request_->data();
    if (reply == UserAuthentication::BAD_VERSION_REPLY) {
        showErrorFrame(ERROR_STATE);
        activeDialog_ = std::make_shared<ModalDialog>();
        activeDialog_->displayDialog(UserAuthentication::OUT_OF_DATE_MESSAGE, true);
        activeDisplay->addChild(activeDialog_);
        return;
    }
    if (reply == "invalid credentials") {
        showErrorFrame(ERROR_CREDENTIALS);
        return;
    }
    switch (pending_) {
    case Request::Issue:
        if (loadingNotice && loadingNotice->parent())
            loadingNotice->parent()->removeChild(loadingNotice.get());
        raise(START_TOURNAMENT);
        return;
    case Request::Accept:
        // The match record follows the prefix: "OK;abc" stores "abc". It replaces MULTIPLAYER_DATA
        // before the event is raised, so that listeners find the new record.
        if (reply.rfind("OK;", 0) == 0) {
            Startup::MULTIPLAYER_DATA = reply.substr(3);
            raise(START_TOURNAMENT);
            return;
        }
        break;
    case Request::Block:
    case Request::Decline:
        // Here the prefix ends in a colon, not in Accept's semicolon, and the rest is a message
        // for the player. The screen is left only when that message is dismissed.
        if (reply.rfind("OK:", 0) == 0) {
            activeDialog_ = std::make_shared<ModalDialog>();
            activeDialog_->displayDialog(reply.substr(3), true);
            activeDialog_->addEventListener(ModalDialog::MODAL_DISMISSED, this,
                                            &CharacterSelectMenu::eventServerMessageDismissed);
            activeDisplay->addChild(activeDialog_);
            return;
        }
        break;
    }
    // The address is cut at its '?' so that query parameters, which can include the password hash,
    // stay out of the log.
    std::cerr << "Champion select: the data server answered \"" << reply.substr(0, 60) << "\" to "
              << requestURL.substr(0, requestURL.find('?')) << ".\n";
    showErrorFrame(ERROR_STATE);
}

void CharacterSelectMenu::eventRequestFailed() {
    std::cerr << "Champion select: the data server could not be reached.\n";
    showErrorFrame(ERROR_STATE);
}

// Stops the notice on the labelled frame and makes a tap on it leave the screen. If the clip lacks
// the label, the notice stays on its own timeline but still takes the tap.
void CharacterSelectMenu::showErrorFrame(const std::string& label) {
    if (!loadingNotice) return;
    if (loadingNotice->hasLabel(label)) loadingNotice->gotoAndStop(label);
    loadingNotice->addEventListener(pf::MouseEvent::MOUSE_UP, this,
                                    [this](pf::Event&) { raise(CANCEL_TOURNAMENT); });
}

void CharacterSelectMenu::eventServerMessageDismissed() {
    raise(CANCEL_TOURNAMENT);
}

} // namespace vz
