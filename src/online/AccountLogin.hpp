#pragma once

#include "online/AccountForm.hpp"

#include <memory>
#include <string>

namespace vz {

class CreateAccount;

namespace platform {
class KeyboardEvent;
}

// The log-in screen (art loginScreen). It logs in with what the player typed, or with the
// remembered login as it was stored, keeps or forgets the login as its remember control says,
// opens the new-account form and the forgot-password page, and raises USER_AUTHENTICATED on
// itself after a successful log-in. Enter and Escape work while it is on the display list.
class AccountLogin : public AccountForm {
public:
    static inline const std::string USER_AUTHENTICATED = "USER_AUTHENTICATED";

    AccountLogin();
    ~AccountLogin() override;

    void eventLogin();
    // Behind the transition: the fields are emptied and the screen leaves its parent.
    void eventBack();
    // The new-account form now on this screen, or none.
    std::shared_ptr<CreateAccount> createForm() const;

private:
    void eventRememberToggle();
    void eventForgotPassword();
    void eventNewAccount();
    void eventKeyDown(platform::KeyboardEvent& event);

    void eventAuthenticated();
    void eventNotAuthenticated();
    void eventBadVersion();
    void eventConnectionError();

    void eventShowCreateAccount();
    void eventAccountCreated();
    void eventReadyForBack();

    void captionRemember(bool on);

    std::shared_ptr<CreateAccount> createForm_;
};

} // namespace vz
