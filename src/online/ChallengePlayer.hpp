#pragma once

#include "art/TimelineClip.hpp"
#include "platform/http.hpp"
#include "platform/text_field.hpp"

#include <memory>
#include <string>

namespace vz {

class ModalDialog;
class SquareButton;

// The challenge dialog (art challengeSpecificUser): the player types the opponent's user name or
// e-mail address into challengeSearch and submits it; checkChallenge.php looks the opponent up.
// A found opponent's user name goes to MULTIPLAYER_OPPONENT_SEARCH of Startup and ISSUE_CHALLENGE
// is raised; a refusal is shown as the server words it, and the dialog stays open with the typed
// text. A request that fails turns the overlay to its error frame, whose tap raises
// DISMISS_DISPLAY. The owner listens to both events and removes the dialog.
class ChallengePlayer : public art::TimelineClip {
public:
    static inline const std::string DISMISS_DISPLAY = "DISMISS_DISPLAY";
    static inline const std::string ISSUE_CHALLENGE = "ISSUE_CHALLENGE";

    ChallengePlayer();

    const std::shared_ptr<platform::TextField>& challengeSearch() const { return challengeSearch_; }
    const std::shared_ptr<SquareButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<SquareButton>& submitButton() const { return submitButton_; }
    const std::shared_ptr<platform::MovieClip>& communicating() const { return communicating_; }

private:
    void eventSubmit();
    void eventReply();
    void eventFailure();
    void showMessage(const std::string& text);
    void removeOverlay();

    std::shared_ptr<platform::TextField> challengeSearch_;
    std::shared_ptr<SquareButton> cancelButton_, submitButton_;
    std::shared_ptr<platform::MovieClip> communicating_;
    std::shared_ptr<platform::URLLoader> loader_;
    std::string typed_;
};

} // namespace vz
