/*
 * Lets a logged-in player change e-mail, password, notification and challenge settings. The
 * constructor fills the buttons from the UserAuthentication session and hides the section parts;
 * being added to the stage then starts a login whose reply overwrites the shown settings. Section
 * buttons reveal fields, toggles change state held here, and eventSave checks the visible fields
 * and sends the lot in one updateUser request. Replies come back as events: a successful update, a
 * refused login or a bad version removes the screen, while a failed update or connection leaves it
 * open.
 */
#include "online/ModifyAccount.hpp"

#include "online/AccountLogin.hpp"
#include "platform/text_field.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/TransitionAnimation.hpp"

#include <cstdint>

namespace vz {

namespace pf = vz::platform;

namespace {

struct Caption {
    const char* title;
    const char* subtitle;
    std::uint32_t tint;
    const char* icon;
};

void apply(SquareButton& button, const Caption& c) {
    button.setup(c.title, c.subtitle, c.tint, c.icon);
}

const Caption NOTIFY_ON{"EMAIL NOTIFY", "SEND EMAIL NOTIFICATIONS", caption::PEACH, "email"};
const Caption NOTIFY_OFF{"EMAIL OFF", "DO NOT EMAIL NOTIFICATIONS", caption::WHITE, "x"};
const Caption REMEMBER_STORED{"STORE", "LOGIN INFO", caption::PEACH, "check"};
const Caption REMEMBER_FORGOTTEN{"FORGET", "LOGIN INFO", caption::WHITE, "x"};

struct Mode {
    const char* value;
    const char* next;
    Caption caption;
};

// Each entry names its successor, so taps run 0, 1, 2 and back to 0. The values are the strings
// handed to updateUser.
const Mode MODES[] = {
    {"0", "1", {"MP OFF", "DISABLE MULTIPLAYER GAMES", caption::WHITE, "x"}},
    {"1", "2", {"DIRECT ONLY", "NO RANDOM CHALLENGES", caption::AMBER, "user"}},
    {"2", "0", {"FULL MP", "RANDOM AND DIRECT CHALLENGES", caption::GREEN, "multiPlayer"}},
};

// Null for a value outside the table; showMode and eventChallengeMode then do nothing.
const Mode* modeOf(const std::string& value) {
    for (const Mode& mode : MODES)
        if (value == mode.value) return &mode;
    return nullptr;
}

// The parts that start hidden. A part that openSection reveals has to be listed here too, or it
// would show from the start.
const char* const SECTION_PARTS[] = {
    "saveChangesButton",    "emailNotifyButton",      "multiplayerChallengeButton",
    "currentPasswordLabel", "oldPasswordEntry",       "newEmailLabel",
    "emailEntry",           "emailEntryConfirm",      "newPasswordLabel",
    "newPasswordEntry",     "newPasswordEntryConfirm"};

const std::string NO_CHANGE = "NOCHANGE";
const std::string INVALID_LOGIN_MESSAGE =
    "Your saved login information is no longer valid. Please log back in.";

} // namespace

ModifyAccount::ModifyAccount()
    : AccountForm("modifyAccountScreen", "SETTINGS: " + UserAuthentication::username),
      mode_(UserAuthentication::multiplayerEnabled) {
    button("changeEmailButton")
        .setup("CHANGE EMAIL", UserAuthentication::emailAddress, caption::CYAN, "email");
    button("multiplayerSettingsButton")
        .setup("MULTIPLAYER", "NOTIFICATION/CHALLENGE SETTINGS", caption::CYAN, "multiPlayer");
    button("changePasswordButton")
        .setup("PASSWORD", "CHANGE ACCOUNT PASSWORD", caption::CYAN, "lock");
    button("saveChangesButton").setup("SAVE", "CHANGES", caption::GREEN, "check");
    button("logOutButton").setup("LOGOUT", "THIS PLAYER", caption::RED, "logout");
    showRemembered(!UserAuthentication::rememberedUsername().empty());
    showNotify(UserAuthentication::emailNotify == "1");
    showMode();
    for (const char* part : SECTION_PARTS)
        show(part, false);

    onClick(&ModifyAccount::eventOpenPassword, "changePasswordButton");
    onClick(&ModifyAccount::eventOpenMultiplayer, "multiplayerSettingsButton");
    onClick(&ModifyAccount::eventOpenEmail, "changeEmailButton");
    onClick(&ModifyAccount::eventNotifyToggle, "emailNotifyButton");
    onClick(&ModifyAccount::eventChallengeMode, "multiplayerChallengeButton");
    onClick(&ModifyAccount::eventRememberToggle, "persistLoginToggle");
    onClick(&ModifyAccount::eventSave, "saveChangesButton");
    onClick(&ModifyAccount::eventLogOut, "logOutButton");
    onBack(&ModifyAccount::eventBack);

    onReply(UserAuthentication::USER_AUTHENTICATED, &ModifyAccount::eventAuthenticated);
    onReply(UserAuthentication::USER_NOT_AUTHENTICATED, &ModifyAccount::eventNotAuthenticated);
    onReply(UserAuthentication::BAD_VERSION, &ModifyAccount::eventBadVersion);
    onReply(UserAuthentication::USER_UPDATED, &ModifyAccount::eventUpdated);
    onReply(UserAuthentication::USER_UPDATE_FAILED, &ModifyAccount::eventUpdateFailed);
    onReply(UserAuthentication::CONNECTION_ERROR, &ModifyAccount::eventConnectionError);
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &ModifyAccount::eventShown);
}

ModifyAccount::~ModifyAccount() = default;

void ModifyAccount::show(const char* name, bool shown) {
    if (auto part = getChildByName(name)) part->setVisible(shown);
}

bool ModifyAccount::visible(const char* name) const {
    auto part = getChildByName(name);
    return part && part->visible();
}

// The toggle state is inverted: false stands for notifications on, true for off. eventNotifyToggle
// and eventSave read it the same way, so the three must change together.
void ModifyAccount::showNotify(bool on) {
    auto& notify = button("emailNotifyButton");
    apply(notify, on ? NOTIFY_ON : NOTIFY_OFF);
    notify.setToggleState(!on);
}

void ModifyAccount::showRemembered(bool stored) {
    auto& toggle = button("persistLoginToggle");
    apply(toggle, stored ? REMEMBER_STORED : REMEMBER_FORGOTTEN);
    toggle.setToggleState(!stored);
}

void ModifyAccount::showMode() {
    // A mode outside the table keeps the caption of the art.
    if (const Mode* mode = modeOf(mode_))
        apply(button("multiplayerChallengeButton"), mode->caption);
}

// Uses the hash held by the session, so the player types nothing. Success ends in
// eventAuthenticated, which clears the dialog.
void ModifyAccount::eventShown() {
    showWaiting();
    request()->authenticateUser(UserAuthentication::username, UserAuthentication::passwordHash,
                                true);
}

// Shows the save button and the current password, which the sections share, then swaps the
// section's button for its own parts. No handler here hides them again, so several sections can be
// open together and one save covers them.
void ModifyAccount::openSection(const char* sectionButton,
                                std::initializer_list<const char*> parts) {
    for (const char* part : {"saveChangesButton", "currentPasswordLabel", "oldPasswordEntry"})
        show(part, true);
    show(sectionButton, false);
    for (const char* part : parts)
        show(part, true);
}

void ModifyAccount::eventOpenPassword() {
    openSection("changePasswordButton",
                {"newPasswordLabel", "newPasswordEntry", "newPasswordEntryConfirm"});
}

void ModifyAccount::eventOpenMultiplayer() {
    openSection("multiplayerSettingsButton", {"emailNotifyButton", "multiplayerChallengeButton"});
}

void ModifyAccount::eventOpenEmail() {
    openSection("changeEmailButton", {"newEmailLabel", "emailEntry", "emailEntryConfirm"});
}

void ModifyAccount::eventNotifyToggle() {
    // The value from before the tap: false while notifications are on. The button flips it.
    const bool wasOn = !button("emailNotifyButton").toggleValue;
    // Shows the state being switched to. While notifications are on, toggleValue is false, so the
    // caption becomes EMAIL OFF; once flipped to true, eventSave sends 0.
    apply(button("emailNotifyButton"), wasOn ? NOTIFY_OFF : NOTIFY_ON);
}

void ModifyAccount::eventChallengeMode() {
    const Mode* mode = modeOf(mode_);
    if (!mode) return;
    // Changes the local mode only; the account gets it with the next save. A login reply arriving
    // in between replaces it.
    mode_ = mode->next;
    showMode();
}

// Takes effect at once, without SAVE: the stored login is dropped or written on the tap. As with
// the notify button, toggleValue still holds the state from before it.
void ModifyAccount::eventRememberToggle() {
    const bool wasStored = !button("persistLoginToggle").toggleValue;
    apply(button("persistLoginToggle"), wasStored ? REMEMBER_FORGOTTEN : REMEMBER_STORED);
    if (wasStored) {
        UserAuthentication::forgetLogin();
    } else {
        UserAuthentication::rememberLogin(UserAuthentication::username,
                                          UserAuthentication::passwordHash);
    }
}

// Notify and mode go out with every save, whether or not their section is open. A closed password
// section sends an empty new password, which is why an open one refuses an empty entry, and a
// closed e-mail section sends NOCHANGE. The checks return before showWaiting, so a refused form
// sends nothing.
void ModifyAccount::eventSave() {
    const std::string notify = button("emailNotifyButton").toggleValue ? "0" : "1";
    std::string newPassword;
    if (visible("newPasswordEntry")) {
        newPassword = field("newPasswordEntry").text();
        if (newPassword.empty()) return showMessage("Please enter a password.");
        if (newPassword != field("newPasswordEntryConfirm").text())
            return showMessage("Your new password does not match the confirmation password.");
    }
    std::string email = NO_CHANGE;
    if (visible("emailEntry")) {
        email = field("emailEntry").text();
        if (email != field("emailEntryConfirm").text())
            return showMessage("Your new email address does not match the confirmation address.");
    }
    showWaiting();
    request()->updateUser(field("oldPasswordEntry").text(), email, newPassword, notify, mode_);
}

void ModifyAccount::eventLogOut() {
    // The session is cleared first, so listeners that read it during the event find the player
    // logged out.
    UserAuthentication::logout();
    dispatchEvent(pf::Event(AccountLogin::USER_AUTHENTICATED));
    TransitionAnimation::addTransition(this, &ModifyAccount::eventReadyForClose);
}

void ModifyAccount::eventBack() {
    TransitionAnimation::addTransition(this, &ModifyAccount::eventReadyForClose);
}

// Called back by the transition that eventLogOut or eventBack started; the screen is removed
// before that transition is finished.
void ModifyAccount::eventReadyForClose() {
    removeSelf();
    TransitionAnimation::finishTransition();
}

void ModifyAccount::eventAuthenticated() {
    dialog()->clearDialog();
    showNotify(UserAuthentication::emailNotify == "1");
    mode_ = UserAuthentication::multiplayerEnabled;
    showMode();
    auto& challenge = button("multiplayerChallengeButton");
    // Mode 2 looks for the frame label value2; a clip without that label stays on its frame.
    if (challenge.hasLabel("value" + mode_)) challenge.gotoAndStop("value" + mode_);
}

void ModifyAccount::eventNotAuthenticated() {
    // The message is given the parent because this screen is about to go, and parent() has to be
    // read before removeSelf detaches it.
    showMessage(INVALID_LOGIN_MESSAGE, parent());
    UserAuthentication::logout();
    dispatchEvent(pf::Event(AccountLogin::USER_AUTHENTICATED));
    removeSelf();
}

void ModifyAccount::eventBadVersion() {
    ModalDialog::displayMessage(UserAuthentication::OUT_OF_DATE_MESSAGE, true);
    removeSelf();
}

void ModifyAccount::eventUpdated() {
    showMessage("Update successful!", parent());
    removeSelf();
}

void ModifyAccount::eventUpdateFailed() {
    showMessage("Update failed. Please double-check your current password.");
}

void ModifyAccount::eventConnectionError() {
    showMessage(CONNECTION_ERROR_MESSAGE);
}

} // namespace vz
