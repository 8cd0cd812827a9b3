/*
 * Turns one match record into a lobby row. makeMatchRow takes a clip from the library, fills its
 * fields through battleStatus and timeLeftCaption, wraps it in a button keyed by the match id,
 * then lays the icons and the avatar over it. The status text does more than inform: makeMatchRow
 * blanks the time when it equals DEFEAT_CAPTION, and the lobby compares it again when the row is
 * tapped, so a change of wording can change behaviour.
 */
#include "online/MatchRow.hpp"

#include "online/GravatarImage.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "ui/ButtonClass.hpp"

#include <algorithm>
#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t GOOD_NEWS = 0x66FF66, BAD_NEWS = 0xFF6666;
constexpr std::uint32_t HOURS_COLOUR = 0xFFFF99, DAYS_COLOUR = 0xFFFFFF;
constexpr std::int32_t MINUTE = 60000, HOUR = 3600000, DAY = 86400000;

const std::string ROW_CLIP = "rowClip";
const std::string AWAITING = "CHALLENGE ISSUED; AWAITING RESPONSE";

// Where the pictures sit, from the row's right end: two 40-unit icons, the second lower and to
// the right of the first, the avatar left of them, and the time left left of that.
constexpr double ICON_SIZE = 40, ICON_RIGHT = 96, ICON_TOP = 4, SECOND_RIGHT = 52, SECOND_TOP = 32;
constexpr double AVATAR_RIGHT = 164, AVATAR_TOP = 8;
constexpr double TIMER_RIGHT = 104;
constexpr double NAME_RIGHT = 180;

// Throws when the art is missing, so callers use the clip without a null check.
std::shared_ptr<pf::DisplayObjectContainer> makeClip(const std::string& className) {
    auto clip = pf::Library::create<pf::DisplayObjectContainer>(className);
    if (!clip) throw std::invalid_argument("no clip art is registered as '" + className + "'");
    clip->setName(ROW_CLIP);
    return clip;
}

std::shared_ptr<ButtonClass> rowButton(std::shared_ptr<pf::DisplayObjectContainer> clip,
                                       const std::string& key) {
    auto button = std::make_shared<ButtonClass>();
    button->actionID = key;
    button->addChild(std::move(clip));
    return button;
}

// Keeps pictures laid over a row from taking the mouse themselves. A container has a separate
// switch for its children, so both are turned off.
void deaf(pf::DisplayObject& object) {
    object.setMouseEnabled(false);
    if (auto* container = dynamic_cast<pf::DisplayObjectContainer*>(&object))
        container->setMouseChildren(false);
}

// The character's icon, or the generic one for an id whose clip does not exist.
pf::DisplayObjectPtr robotIcon(const std::string& characterID) {
    auto icon = pf::Library::create(characterID + "Mecha_icon");
    if (!icon) icon = pf::Library::create("basicMecha_icon");
    if (!icon) return nullptr;
    icon->setWidth(ICON_SIZE);
    icon->setHeight(ICON_SIZE);
    deaf(*icon);
    return icon;
}

// A caption without a colour leaves the field's present colour alone.
void setCaption(pf::TextField* field, const MatchCaption& caption) {
    if (!field) return;
    field->setText(caption.text);
    if (caption.colour) field->setTextColor(*caption.colour);
}

} // namespace

// An empty character id on the other side means the opponent has not answered yet. A name that is
// neither player of the match gives false.
bool awaitingResponse(const GameData& match, const std::string& me) {
    const bool started = match.startingPlayer == me;
    return (started && match.secondMecha.empty()) ||
           (!started && match.secondPlayer == me && match.startingMecha.empty());
}

// The order of the tests matters: a winner ends the match, so it is looked at before currentTurn.
// A lost match reads DEFEAT! in the active list but DEFEATED... in the finished one, so a finished
// row never equals DEFEAT_CAPTION.
MatchCaption battleStatus(const GameData& match, const std::string& me, bool finished) {
    if (match.hasStarted != "0") {
        if (!match.winner.empty() && match.winner == me) return {"VICTORY!", GOOD_NEWS};
        if (!match.winner.empty()) {
            if (finished) return {"DEFEATED...", std::nullopt};
            return {DEFEAT_CAPTION, BAD_NEWS};
        }
        if (match.currentTurn == me) return {"YOUR TURN!", GOOD_NEWS};
        return {"OPPONENT'S TURN...", std::nullopt};
    }
    if (awaitingResponse(match, me)) return {AWAITING, std::nullopt};
    return {"YOU HAVE BEEN CHALLENGED!", GOOD_NEWS};
}

// Divisions round down: 3599999 reads 59M, 3600000 reads 1H and 86400000 reads 1D. Exactly 60000,
// zero and negative values read <1M!.
MatchCaption timeLeftCaption(std::int32_t t) {
    if (t <= MINUTE) return {"<1M!", std::nullopt};
    if (t < HOUR) return {std::to_string(t / MINUTE) + "M", std::nullopt};
    if (t < DAY) return {std::to_string(t / HOUR) + "H", HOURS_COLOUR};
    return {std::to_string(t / DAY) + "D", DAYS_COLOUR};
}

void stretchBand(pf::DisplayObjectContainer& clip, double width) {
    if (auto band = clip.getChildByName("bgClip")) band->setWidth(width);
}

std::shared_ptr<ButtonClass> makeHeaderRow(const std::string& text, const std::string& key,
                                           const std::string& filter, double width) {
    auto clip = makeClip("multiplayerGameEntryHeader");
    stretchBand(*clip, width);
    if (auto field = clip->child<pf::TextField>("headerText")) field->setText(text);
    auto button = rowButton(clip, key);
    button->filterString = filter;
    return button;
}

MatchRow makeMatchRow(const GameData& match, const std::string& me, bool finished, double width) {
    auto clip = makeClip("multiplayerGameEntry");
    stretchBand(*clip, width);
    auto name = clip->child<pf::TextField>("opponentName");
    auto status = clip->child<pf::TextField>("battleStatus");
    auto timer = clip->child<pf::TextField>("battleTimer");
    if (name) {
        name->setText(match.startingPlayer + " vs. " + match.secondPlayer);
        // The name stops 180 units short of the row's right end: with a width of 640 and the field
        // at 10 it gets 450. A very narrow row would give a negative width, hence the floor of
        // zero.
        name->setWidth(std::max(0.0, width - NAME_RIGHT - name->x()));
    }
    const MatchCaption shown = battleStatus(match, me, finished);
    setCaption(status.get(), shown);
    if (timer) {
        // The field's own width is subtracted so that its right edge, not its left, sits 104 units
        // from the row's end.
        timer->setX(width - TIMER_RIGHT - timer->width());
        if (finished || shown.text == DEFEAT_CAPTION)
            timer->setText("");
        else
            setCaption(timer.get(), timeLeftCaption(match.actionTimeout));
    }

    // The clip goes into the button first, so the pictures added below are drawn above its band.
    MatchRow row{rowButton(clip, std::to_string(match.gameID)), nullptr, shown.text};
    if (!match.startingMecha.empty()) {
        if (auto icon = robotIcon(match.startingMecha)) {
            icon->setPosition(width - ICON_RIGHT, ICON_TOP);
            row.button->addChild(icon);
        }
    }
    if (!match.secondMecha.empty()) {
        if (auto icon = robotIcon(match.secondMecha)) {
            icon->setPosition(width - SECOND_RIGHT, SECOND_TOP);
            row.button->addChild(icon);
        }
    }
    row.avatar = std::make_shared<GravatarImage>();
    row.avatar->setName("avatar");
    row.avatar->setPosition(width - AVATAR_RIGHT, AVATAR_TOP);
    deaf(*row.avatar);
    if (!finished && timer) row.avatar->mcToRealign = timer;
    row.button->addChild(row.avatar);
    row.avatar->loadGravatar(match.enemyEmail(me));
    return row;
}

} // namespace vz
