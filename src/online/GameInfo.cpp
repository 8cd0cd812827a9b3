/*
 * Lays out the result panel and fills it from a match record. The constructor hides the art's two
 * icon marks and places the buttons; setGameData then works out who won and puts each character's
 * icon where its mark stands, replacing icons from an earlier call. Button clicks leave as events
 * for the owner to act on, and the rematch click relies on the opponent's name that setGameData
 * stored.
 */
#include "online/GameInfo.hpp"

#include "content/Character.hpp"
#include "core/GameData.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/text_field.hpp"
#include "ui/SquareButton.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double CLOSE_SCALE = 0.7;
constexpr double GAP = 12;
constexpr std::uint32_t REMATCH_TINT = 0xFF99FF;

std::shared_ptr<SquareButton> makeButton(const std::string& symbol, const std::string& name,
                                         const std::string& title, const std::string& subtitle,
                                         std::uint32_t tint, const std::string& icon) {
    auto button = std::make_shared<SquareButton>(symbol);
    button->setName(name);
    button->setup(title, subtitle, tint, icon);
    return button;
}

// Gives null for an unknown character, which placeIcon takes as no icon. The damaged look is named
// after the id: "abc" asks for "abcMecha_icon_damage".
pf::DisplayObjectPtr iconOf(const std::string& characterID, bool damaged) {
    auto character = Startup::getCharacter(characterID);
    if (!character) return nullptr;
    return character->getCharacterIcon(damaged ? characterID + "Mecha_icon_damage" : "");
}

} // namespace

GameInfo::GameInfo()
    : TimelineClip("endGameInfo"), closeButton_(makeButton("buttonSquare", "closeButton", "CLOSE",
                                                           "WINDOW", caption::GREEN, "x")),
      reviewButton_(makeButton("buttonSquareWide", "reviewButton", "REVIEW",
                               "WATCH A REPLAY OF THIS GAME", caption::ORANGE, "replay")),
      rematchButton_(makeButton("buttonSquareWide", "rematchButton", "REMATCH",
                                "CHALLENGE THIS OPPONENT AGAIN", REMATCH_TINT, "star")) {
    // Hidden but not removed: placeButtons and placeIcon still read the marks' place and scale.
    for (const char* placeholder : {"winIcon", "loseIcon"}) {
        if (auto icon = getChildByName(placeholder)) icon->setVisible(false);
    }
    // Scaled before placeButtons, which works from the button's width and height.
    closeButton_->setScale(CLOSE_SCALE);
    placeButtons();
    closeButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, [this](pf::Event&) {
        dispatchEvent(pf::Event(DISMISS_DISPLAY));
    });
    reviewButton_->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                    [this](pf::Event&) { dispatchEvent(pf::Event(SHOW_REPLAY)); });
    rematchButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, [this](pf::Event&) {
        // Stored before the event goes out, so that its listeners can already read it.
        Startup::MULTIPLAYER_OPPONENT_SEARCH = opponentUsername_;
        dispatchEvent(pf::Event(OFFER_REMATCH));
    });
}

// Puts close in the background's lower right corner, review centred below the loser's mark and
// rematch under review. With a background of 600 x 400 at the origin and a close button of 70 x
// 70, close lands at 518, 318. The buttons are added here too, so art without "bg" gets none.
void GameInfo::placeButtons() {
    auto bg = getChildByName("bg");
    auto loser = getChildByName("loseIcon");
    if (!bg) return;
    const auto box = bg->getBounds(this);
    closeButton_->setPosition(box.x + box.width - closeButton_->width() - GAP,
                              box.y + box.height - closeButton_->height() - GAP);
    // Without the loser's mark the two wide buttons start at half the background's height.
    const double below = loser ? loser->getBounds(this).bottom() + GAP : box.y + box.height / 2;
    reviewButton_->setPosition(box.x + (box.width - reviewButton_->width()) / 2, below);
    rematchButton_->setPosition(reviewButton_->x(), below + reviewButton_->height() + GAP);
    // Review goes in first and so lies lowest of the three; placeIcon uses its index to slip icons
    // in beneath them all.
    addChild(reviewButton_);
    addChild(rematchButton_);
    addChild(closeButton_);
}

void GameInfo::setGameData(const GameData& record) {
    const std::string& me = UserAuthentication::username;
    opponentUsername_ = record.enemyUsername(me);
    // The opponent has won only if the recorded winner is exactly that name; otherwise the
    // player's side is taken as the winning one. The loser's name and both icons follow from this,
    // while the winner's name is shown as recorded.
    const bool opponentWon = record.winner == opponentUsername_;
    if (auto field = child<pf::TextField>("winningPlayer")) field->setText(record.winner);
    if (auto field = child<pf::TextField>("losingPlayer"))
        field->setText(opponentWon ? record.playerUsername(me) : opponentUsername_);
    const std::string& winnerMecha =
        opponentWon ? record.enemyMechaID(me) : record.playerMechaID(me);
    const std::string& loserMecha =
        opponentWon ? record.playerMechaID(me) : record.enemyMechaID(me);
    placeIcon(winnerIcon_, iconOf(winnerMecha, false), "winIcon");
    placeIcon(loserIcon_, iconOf(loserMecha, true), "loseIcon");
}

// Takes the old icon out before slot is overwritten, since slot is how the panel finds it again. A
// null icon leaves the slot empty.
void GameInfo::placeIcon(pf::DisplayObjectPtr& slot, pf::DisplayObjectPtr icon,
                         const std::string& placeholder) {
    if (slot && slot->parent() == this) removeChild(slot.get());
    slot = std::move(icon);
    if (!slot) return;
    if (auto mark = getChildByName(placeholder)) {
        slot->setPosition(mark->x(), mark->y());
        slot->setScaleX(mark->scaleX());
        slot->setScaleY(mark->scaleY());
    }
    slot->setMouseEnabled(false);
    // Above the art, beneath the buttons.
    addChildAt(slot, getChildIndex(reviewButton_.get()));
}

} // namespace vz
