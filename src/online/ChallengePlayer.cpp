/*
 * Looks up an opponent by the typed text and reports the outcome to the owner through events.
 * Submitting covers the dialog with the communicating overlay and starts a loader, whose reply or
 * failure ends the attempt. A found opponent is written to Startup before ISSUE_CHALLENGE is
 * raised, so the owner's handler can read it there. A refusal takes the overlay off again, while a
 * failed request leaves it up to be tapped.
 */
#include "online/ChallengePlayer.hpp"

#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"

#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double BUTTON_GAP = 20, BUTTON_Y = 560;
const std::string FOUND_BY_EMAIL = "EMAIL OK:";
// Longer than any user name or e-mail address the server takes.
constexpr int MAX_TYPED = 254;

} // namespace

ChallengePlayer::ChallengePlayer()
    : TimelineClip("challengeSpecificUser"),
      challengeSearch_(child<pf::TextField>("challengeSearch")),
      cancelButton_(std::make_shared<SquareButton>("buttonSquare")),
      submitButton_(std::make_shared<SquareButton>("buttonSquare")),
      communicating_(pf::Library::create<pf::MovieClip>("communicatingScreen")) {
    // Tested before the first use below, so faulty art stops the construction with a clear
    // message.
    if (!challengeSearch_ || !communicating_)
        throw std::invalid_argument("the challenge dialog's art lacks challengeSearch or the "
                                    "communicating notice");
    challengeSearch_->setType(pf::TextFieldType::Input);
    challengeSearch_->setSelectable(true);
    challengeSearch_->setMaxChars(MAX_TYPED);
    challengeSearch_->setMouseEnabled(true);

    cancelButton_->setName("cancelButton");
    cancelButton_->setup("CANCEL", "CHALLENGE", caption::WHITE, "x");
    submitButton_->setName("submitButton");
    submitButton_->setup("SUBMIT", "CHALLENGE", caption::GREEN, "check");
    const auto& area = Startup::DEVICE_RECT;
    // Centres the two buttons and their gap as one block. For an area 1000 wide at x 0 and buttons
    // 200 wide, left is (1000 - 400 - 20) / 2 = 290. The second button then starts at 510 and ends
    // at 710, with 290 free on its right.
    const double left = area.x + (area.width - 2 * cancelButton_->width() - BUTTON_GAP) / 2;
    cancelButton_->setPosition(left, BUTTON_Y);
    submitButton_->setPosition(left + cancelButton_->width() + BUTTON_GAP, BUTTON_Y);
    addChild(cancelButton_);
    addChild(submitButton_);
    communicating_->setName("communicating");

    cancelButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, [this](pf::Event&) {
        dispatchEvent(pf::Event(DISMISS_DISPLAY));
    });
    submitButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, &ChallengePlayer::eventSubmit);
    // The player can type at once.
    addEventListener(pf::Event::ADDED_TO_STAGE, this, [this](pf::Event& event) {
        // The target test limits this to the dialog's own arrival on the stage, so a child's
        // arrival does not move the focus.
        if (event.target() == this) pf::runtime().stage().setFocus(challengeSearch_.get());
    });
}

void ChallengePlayer::eventSubmit() {
    // Kept in a member so that an "OK" reply stores the text that was looked up, whatever the
    // field holds by then.
    typed_ = challengeSearch_->text();
    // Added last, the overlay lies above the field and the buttons.
    addChild(communicating_);
    communicating_->gotoAndPlay(1);
    loader_ = std::make_shared<pf::URLLoader>();
    loader_->addEventListener(pf::Event::COMPLETE, this, &ChallengePlayer::eventReply);
    loader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &ChallengePlayer::eventFailure);
    loader_->load(
        UserAuthentication::scriptRequest(UserAuthentication::CHECK_CHALLENGE,
                                          {{"p", UserAuthentication::username},
                                           {"a", UserAuthentication::passwordHash},
                                           {"c", typed_},
                                           {"v", std::to_string(Startup::MULTIPLAYER_VERSION)}}));
}

void ChallengePlayer::eventReply() {
    // Copied out first, because the loader that holds the data is released on the next line.
    const std::string reply = loader_->data();
    loader_.reset();
    if (reply == "OK") {
        Startup::MULTIPLAYER_OPPONENT_SEARCH = typed_;
        dispatchEvent(pf::Event(ISSUE_CHALLENGE));
    } else if (reply.starts_with(FOUND_BY_EMAIL)) {
        // What follows the prefix is the user name: "EMAIL OK:ann" gives "ann". The typed e-mail
        // address itself is not passed on.
        Startup::MULTIPLAYER_OPPONENT_SEARCH = reply.substr(FOUND_BY_EMAIL.size());
        dispatchEvent(pf::Event(ISSUE_CHALLENGE));
    } else if (reply == UserAuthentication::BAD_VERSION_REPLY) {
        removeOverlay();
        showMessage(UserAuthentication::OUT_OF_DATE_MESSAGE);
    } else {
        removeOverlay();
        showMessage(reply);
    }
}

void ChallengePlayer::eventFailure() {
    loader_.reset();
    communicating_->gotoAndStop("errorState");
    // This listener is added only after a failure, so a tap on the overlay during the request does
    // not dismiss the dialog.
    communicating_->addEventListener(pf::MouseEvent::MOUSE_UP, this, [this](pf::Event&) {
        dispatchEvent(pf::Event(DISMISS_DISPLAY));
    });
}

void ChallengePlayer::removeOverlay() {
    if (communicating_->parent() == this) removeChild(communicating_.get());
}

void ChallengePlayer::showMessage(const std::string& text) {
    auto dialog = std::make_shared<ModalDialog>();
    dialog->displayDialog(text, true);
    addChild(dialog);
}

} // namespace vz
