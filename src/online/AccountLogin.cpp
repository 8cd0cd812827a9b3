/*
 * Runs the log-in exchange: the button or Enter reads the two fields, a waiting message goes up,
 * and the request object answers with an event that has its own handler here. Success closes the
 * screen, while a refusal leaves it open for another try. The remembered login and the session's
 * name and hash are static data of UserAuthentication, shared with the request code. Changes of
 * screen take two steps: addTransition is given a callback, and that callback makes the change and
 * calls finishTransition.
 */
#include "online/AccountLogin.hpp"

#include "core/Startup.hpp"
#include "economy/IAP.hpp"
#include "online/CreateAccount.hpp"
#include "platform/navigate.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/TransitionAnimation.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string LOGGED_IN_MESSAGE = "You are now logged in!";
const std::string REFUSED_MESSAGE =
    "Your username and/or password are incorrect.  Please try again.";

} // namespace

AccountLogin::AccountLogin() : AccountForm("loginScreen", "LOG IN") {
    button("loginButton").setup("LOG IN", "TO VOCABRAZOR", caption::PEACH, "login");
    button("forgotPassword").setup("FORGOT", "PASSWORD", caption::PEACH, "lock");
    button("newAccountButton").setup("NEW ACCOUNT", "ON VOCABRAZOR", caption::YELLOW, "star");
    captionRemember(true);
    button("persistLoginToggle").setToggleState(true);
    // Nothing is stored until a log-in succeeds.
    if (const std::string name = UserAuthentication::rememberedUsername(); !name.empty()) {
        field("usernameEntry").setText(name);
        // The field holds the stored hash, not a password. eventLogin recognises it by comparing
        // the text with the same stored value.
        field("passwordEntry").setText(UserAuthentication::rememberedPasswordHash());
    }

    onClick(&AccountLogin::eventLogin, "loginButton");
    onClick(&AccountLogin::eventRememberToggle, "persistLoginToggle");
    onClick(&AccountLogin::eventForgotPassword, "forgotPassword");
    onClick(&AccountLogin::eventNewAccount, "newAccountButton");
    onBack(&AccountLogin::eventBack);
    wireLegalNotice();

    onReply(UserAuthentication::USER_AUTHENTICATED, &AccountLogin::eventAuthenticated);
    onReply(UserAuthentication::USER_NOT_AUTHENTICATED, &AccountLogin::eventNotAuthenticated);
    onReply(UserAuthentication::BAD_VERSION, &AccountLogin::eventBadVersion);
    onReply(UserAuthentication::CONNECTION_ERROR, &AccountLogin::eventConnectionError);

    // Keys are heard on the stage, not on this screen, so eventKeyDown has to test onStage()
    // before it acts.
    pf::runtime().stage().addEventListener(pf::KeyboardEvent::KEY_DOWN, this,
                                           &AccountLogin::eventKeyDown);
}

AccountLogin::~AccountLogin() = default;

std::shared_ptr<CreateAccount> AccountLogin::createForm() const {
    // The pointer is kept after the form has closed, so only a form that is still a child of this
    // screen counts as open.
    return createForm_ && createForm_->parent() == this ? createForm_ : nullptr;
}

void AccountLogin::captionRemember(bool on) {
    auto& toggle = button("persistLoginToggle");
    if (on) {
        toggle.setup("REMEMBER ME", "KEEP ME LOGGED IN", caption::PEACH, "check");
    } else {
        toggle.setup("FORGET ME", "DO NOT SAVE MY LOGIN", caption::WHITE, "x");
    }
}

void AccountLogin::eventLogin() {
    const std::string name = field("usernameEntry").text();
    const std::string password = field("passwordEntry").text();
    if (name.empty()) return showMessage("Please enter your username.");
    if (password.empty()) return showMessage("Please enter your password.");
    showWaiting();
    // The remembered login, untouched, is sent as it was stored; anything typed is a password.
    const std::string rememberedName = UserAuthentication::rememberedUsername();
    // Both fields must still match the stored pair. If "ann" is remembered and the name is changed
    // to "bob", the hash text left in the password field counts as a typed password and is hashed
    // again.
    const bool remembered = !rememberedName.empty() && name == rememberedName &&
                            password == UserAuthentication::rememberedPasswordHash();
    request()->authenticateUser(name, password, remembered);
}

void AccountLogin::eventRememberToggle() {
    // The toggle flips its value after this handler: it still holds the state before the tap.
    const bool wasOn = button("persistLoginToggle").toggleValue;
    captionRemember(!wasOn);
    if (wasOn) {
        UserAuthentication::forgetLogin();
    } else {
        UserAuthentication::rememberLogin(UserAuthentication::username,
                                          UserAuthentication::passwordHash);
    }
}

void AccountLogin::eventForgotPassword() {
    pf::navigateToURL(UserAuthentication::WEB_SERVER + UserAuthentication::FORGOT_PASSWORD_PAGE);
}

void AccountLogin::eventNewAccount() {
    TransitionAnimation::addTransition(this, &AccountLogin::eventShowCreateAccount);
}

void AccountLogin::eventShowCreateAccount() {
    // A form opened earlier may still be held here. Its listener is dropped before the pointer
    // moves on, so that only the new form can fill the fields.
    if (createForm_)
        createForm_->removeEventListener(CreateAccount::ACCOUNT_CREATE_SUCCESS, this,
                                         &AccountLogin::eventAccountCreated);
    createForm_ = std::make_shared<CreateAccount>();
    addChild(createForm_);
    createForm_->addEventListener(CreateAccount::ACCOUNT_CREATE_SUCCESS, this,
                                  &AccountLogin::eventAccountCreated);
    TransitionAnimation::finishTransition();
}

void AccountLogin::eventAccountCreated() {
    // The form raises its event after it has left this screen, when createForm() already gives
    // null, so the member is used directly. Its fields still hold what was typed, because only the
    // way back clears them.
    if (!createForm_) return;
    field("usernameEntry").setText(createForm_->field("usernameEntry").text());
    field("passwordEntry").setText(createForm_->field("passwordEntry").text());
    createForm_->removeEventListener(CreateAccount::ACCOUNT_CREATE_SUCCESS, this,
                                     &AccountLogin::eventAccountCreated);
}

void AccountLogin::eventBack() {
    TransitionAnimation::addTransition(this, &AccountLogin::eventReadyForBack);
}

void AccountLogin::eventReadyForBack() {
    clearFields({"usernameEntry", "passwordEntry"});
    removeSelf();
    TransitionAnimation::finishTransition();
}

void AccountLogin::eventKeyDown(pf::KeyboardEvent& event) {
    if (!onStage()) return;
    auto form = createForm();
    if (event.keyCode == pf::KeyboardEvent::ENTER) {
        // Enter submits only from the last field: passwordEntry on this screen, emailEntryConfirm
        // on the open form.
        if (event.target() == &field("passwordEntry")) {
            eventLogin();
        } else if (form && event.target() == &form->field("emailEntryConfirm")) {
            form->keyboardCreate();
        }
    } else if (event.keyCode == pf::KeyboardEvent::ESCAPE) {
        if (form) {
            form->keyboardCancel();
        } else {
            eventBack();
        }
    }
}

void AccountLogin::eventAuthenticated() {
    // The message goes to the parent, since anything placed on this screen would vanish with it in
    // removeSelf below.
    auto* menu = parent();
    showMessage(LOGGED_IN_MESSAGE, menu);
    // The toggle is read when the answer arrives, so a tap made during the wait still counts. The
    // request object has set username and passwordHash before raising the event.
    if (button("persistLoginToggle").toggleValue) {
        UserAuthentication::rememberLogin(UserAuthentication::username,
                                          UserAuthentication::passwordHash);
    } else {
        UserAuthentication::forgetLogin();
    }
    dispatchEvent(pf::Event(USER_AUTHENTICATED));
    removeSelf();
}

void AccountLogin::eventNotAuthenticated() {
    // The name stays, so only the password has to be entered again.
    field("passwordEntry").setText("");
    showMessage(REFUSED_MESSAGE);
}

void AccountLogin::eventBadVersion() {
    field("passwordEntry").setText("");
    ModalDialog::displayMessage(UserAuthentication::OUT_OF_DATE_MESSAGE, true);
}

void AccountLogin::eventConnectionError() {
    // Both fields keep their text here, so the same log-in can be repeated with one tap.
    showMessage(CONNECTION_ERROR_MESSAGE);
}

} // namespace vz
