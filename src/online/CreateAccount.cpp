/*
 * Checks a new account's details on the screen before anything is sent, then lets the request
 * object create it and answers its events. The button and AccountLogin's Enter key share
 * keyboardCreate, and the back button and Escape share keyboardCancel. The checks run in order and
 * stop at the first that fails, with a message for it. Success hands control back to the log-in
 * screen through ACCOUNT_CREATE_SUCCESS.
 */
#include "online/CreateAccount.hpp"

#include "platform/text_field.hpp"
#include "ui/TransitionAnimation.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string CREATED_MESSAGE = "Your account has been created!\r\rPlease log in now.";
const std::string EXISTS_MESSAGE =
    "This username already exists.  Please choose a different username.";
const std::string ANSWERED_AS_LOGIN_MESSAGE =
    "An account with this username and password already exists.  Please log in with it.";

} // namespace

CreateAccount::CreateAccount() : AccountForm("createAccountScreen", "CREATE ACCOUNT") {
    auto& create = button("createAccountButton");
    create.setup("CREATE", "ACCOUNT", caption::GREEN, "check");
    create.setRollover(0x00CC00);
    onClick(&CreateAccount::keyboardCreate, "createAccountButton");
    onBack(&CreateAccount::keyboardCancel);
    wireLegalNotice();
    onReply(UserAuthentication::USER_CREATED, &CreateAccount::eventCreated);
    onReply(UserAuthentication::USER_EXISTS, &CreateAccount::eventExists);
    onReply(UserAuthentication::CREATE_ANSWERED_AS_LOGIN, &CreateAccount::eventAnsweredAsLogin);
    onReply(UserAuthentication::CONNECTION_ERROR, &CreateAccount::eventConnectionError);
}

CreateAccount::~CreateAccount() = default;

void CreateAccount::keyboardCreate() {
    const std::string name = field("usernameEntry").text();
    const std::string password = field("passwordEntry").text();
    const std::string email = field("emailEntry").text();
    if (name.empty()) return showMessage("Please enter a username.");
    // A log-in reply is split at each colon, so a name holding one would shift the fields after
    // it.
    if (name.find_first_of(FORBIDDEN_NAME_CHARACTERS) != std::string::npos)
        return showMessage("Usernames cannot contain : ; , ` | or ~");
    // Only when both are empty is a password asked for. If just one is filled in, the comparison
    // below reports a mismatch.
    if (password.empty() && field("passwordEntryConfirm").text().empty())
        return showMessage("Please enter a password.");
    if (password != field("passwordEntryConfirm").text()) {
        clearFields({"passwordEntry", "passwordEntryConfirm"});
        return showMessage("Your passwords do not match.");
    }
    // Two empty addresses are equal and pass, so an account can be requested without an e-mail
    // address.
    if (email != field("emailEntryConfirm").text())
        return showMessage("Your email addresses do not match.");
    showWaiting();
    request()->createUser(name, password, email);
}

void CreateAccount::keyboardCancel() {
    TransitionAnimation::addTransition(this, &CreateAccount::eventReadyForBack);
}

void CreateAccount::eventReadyForBack() {
    clearFields({"usernameEntry", "passwordEntry", "passwordEntryConfirm", "emailEntry",
                 "emailEntryConfirm"});
    removeSelf();
    TransitionAnimation::finishTransition();
}

void CreateAccount::eventCreated() {
    // The parent is read and given the message before removeSelf, so the message stays up when the
    // form has gone.
    showMessage(CREATED_MESSAGE, parent());
    removeSelf();
    // The fields are left filled, because AccountLogin copies the name and password from them
    // while it handles this event.
    dispatchEvent(pf::Event(ACCOUNT_CREATE_SUCCESS));
}

void CreateAccount::eventExists() {
    showMessage(EXISTS_MESSAGE);
}

void CreateAccount::eventAnsweredAsLogin() {
    showMessage(ANSWERED_AS_LOGIN_MESSAGE);
}

void CreateAccount::eventConnectionError() {
    showMessage(CONNECTION_ERROR_MESSAGE);
}

} // namespace vz
