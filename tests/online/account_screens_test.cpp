/*
 * Drives the log-in, create-account and settings screens with taps, keys and typed text, and
 * checks what they send to a scripted login.php and what they show or store afterwards. A tap goes
 * to a point on the stage, the screen sends its request, the fake server answers with the text
 * held in the fixture's reply string, and the test reads back the request's parameters and the
 * dialog. The session and the remembered login are static state in UserAuthentication, so a test
 * sets them before it makes a screen. The reply, too, has to be set before the tap or display that
 * causes the request.
 */
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/IAP.hpp"
#include "online/AccountLogin.hpp"
#include "online/CreateAccount.hpp"
#include "online/ModifyAccount.hpp"
#include "platform/event.hpp"
#include "platform/http_fake.hpp"
#include "platform/navigate.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/root_fixture.hpp"
#include "ui/ModalDialog.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Ends in a slash, because script names such as "login.php" are joined to it directly.
const std::string BASE = "https://data.test/1.0.0/";
const std::string LOGIN = BASE + "login.php";
const std::string SALT = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH";
// The tail that a dismissable dialog shows after its message. Expected texts are written as
// message + TAP, so the comparison covers the whole text of the dialog.
const std::string TAP = "\n\n(Tap to continue.)";

// The account screens on a stand-in main menu, against a scripted login.php.
class AccountScreensTest : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        // Shared objects are kept under this folder for the length of one test, and TearDown
        // deletes it, so a login stored by one test does not turn up in the next.
        folder = testFolder("vz-accounts");
        pf::SharedObject::setStorageFolder(folder.string());
        pf::setSoundEngine(std::make_unique<pf::SilentSoundEngine>());
        registerGameClasses();
        SoundManager::addSound("transitionSound", "transitionSound",
                               SoundManager::SOUND_TYPE_EFFECT, 0, "", 1, "", "");
        pf::setTransport(server);
        UserAuthentication::AUTH_SERVER = BASE;
        UserAuthentication::WEB_SERVER = "https://site.test/";
        UserAuthentication::SALT = SALT;
        // The lambda reads the reply member when a request arrives, not when it is registered. A
        // test can therefore assign reply between two taps and get a different answer without
        // scripting the address again.
        server->answer(LOGIN, [this](const pf::HttpRequest&) { return pf::HttpReply{200, reply}; });
        // Save requests get an answer of their own. They are left out of logins(), which looks at
        // login.php alone.
        server->answer(BASE + "cloudSave.php", 200, "ok");
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        menu = std::make_shared<pf::MovieClip>();
        root().addChild(menu);
    }
    void TearDown() override {
        pf::setNavigateRecorder({});
        RootFixture::TearDown();
        pf::setTransport(nullptr);
        // Open shared objects are closed first, then the storage setting is reset, and the files
        // go last, when nothing should be holding them any more.
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(folder);
    }

    // A tap on a control, as the player makes it; the transitions it asks for run to their end.
    void tap(pf::DisplayObject& control) {
        // A frame runs before the bounds are read, so the point is worked out from where the
        // control stands after that frame. The click is aimed at the centre: a control at x 100
        // with width 40 is clicked at x 120. It goes to a point and not to the control itself, so
        // an open dialog is dismissed before the next button is tapped.
        runFrames(1);
        const auto r = control.getBounds(nullptr);
        clickAt(r.x + r.width / 2, r.y + r.height / 2);
        advance(2000);
    }
    static std::string title(SquareButton& button) {
        return button.child<pf::TextField>("title")->text();
    }
    static std::string subtitle(SquareButton& button) {
        return button.child<pf::TextField>("subtitle")->text();
    }
    // The message a screen's dialog shows while it is on the display list, or "".
    static std::string shown(const AccountForm& form) {
        // Having a dialog is not enough, since the screen keeps its dialog object while it is
        // hidden. Only one that is on the stage counts as shown.
        const auto& d = form.dialog();
        return d->onStage() ? d->messageText()->text() : "";
    }
    // Login requests with a query string, oldest first. Log-in, account creation, the settings
    // screen's own re-login and saving settings all go to this address, so a count taken here
    // includes them together.
    std::vector<pf::URLVariables> logins() const {
        std::vector<pf::URLVariables> out;
        for (const auto& r : server->requests())
            if (r.url.starts_with(LOGIN + "?")) out.push_back(pf::requestVariables(r));
        return out;
    }
    std::string sentValue(const std::string& name) const {
        const auto all = logins();
        return all.empty() || !all.back().get(name) ? "<none>" : *all.back().get(name);
    }
    // The modal message on the root container, the one that is not a screen's own.
    std::string rootMessage() {
        // Searches direct children of the root only. The screens' own dialogs hang on a screen or
        // on the menu, deeper in the tree, and are not found here.
        for (const auto& child : root().children())
            if (auto d = std::dynamic_pointer_cast<ModalDialog>(child))
                return d->messageText()->text();
        return "";
    }
    void dismissRootMessages() {
        // Loops over a copy of the child list, because clearing a dialog can take it off the root
        // and change the list during the loop.
        for (const auto& child : std::vector(root().children()))
            if (auto d = std::dynamic_pointer_cast<ModalDialog>(child)) d->clearDialog();
    }
    // The log-in screen fills its fields from the remembered login, so a test that wants them
    // filled calls rememberLogin before this.
    std::shared_ptr<AccountLogin> showLogin() {
        auto login = std::make_shared<AccountLogin>();
        menu->addChild(login);
        return login;
    }
    // Sets the session directly, with no request to the server. The second argument is the hash
    // and not the typed password. Email address, notification and multiplayer settings are left as
    // they were, so callers that need them set them as well.
    void openSession(const std::string& name, const std::string& hash) {
        UserAuthentication::username = name;
        UserAuthentication::passwordHash = hash;
        UserAuthentication::hasAuthenticated = true;
    }

    fs::path folder;
    // GoogleTest builds a new fixture object for each test, so the list of recorded requests
    // starts empty and the counts in a test are its own.
    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    // The body sent back with status 200 for login.php, until a test scripts that address anew.
    std::string reply;
    std::shared_ptr<pf::MovieClip> menu;
    // Collects the names of the events listened for, in the order they fire, so comparing the
    // whole vector also catches an event that fires twice.
    EventLog events;
};

TEST_F(AccountScreensTest, TheLogInScreenRefusesEmptyFieldsBeforeSendingAnything) {
    auto login = showLogin();
    EXPECT_EQ(title(login->button("loginButton")), "LOG IN");
    EXPECT_EQ(title(login->button("persistLoginToggle")), "REMEMBER ME");
    EXPECT_TRUE(login->field("passwordEntry").displayAsPassword());
    // One field is empty in each row, so the message shows which check refused the input.
    const struct {
        std::string name, password, message;
    } cases[] = {{"", "secret", "Please enter your username."},
                 {"pilot", "", "Please enter your password."}};
    for (const auto& c : cases) {
        login->field("usernameEntry").setText(c.name);
        login->field("passwordEntry").setText(c.password);
        tap(login->button("loginButton"));
        EXPECT_EQ(shown(*login), c.message + TAP);
        // The dialog is tapped away before the next row, since the next tap is aimed at the button
        // by position.
        tap(*login->dialog());
    }
    EXPECT_TRUE(logins().empty());
}

TEST_F(AccountScreensTest, ARememberedLoginIsSentAsStoredAndTypingMakesItAPasswordAgain) {
    // The remembered value is already a hash, and the screen puts it in the password field as it
    // is.
    const std::string stored = UserAuthentication::hashPassword("secret");
    UserAuthentication::rememberLogin("Pilot", stored);
    auto login = showLogin();
    EXPECT_EQ(login->field("usernameEntry").text(), "Pilot");
    EXPECT_EQ(login->field("passwordEntry").text(), stored);

    reply = "nope";
    tap(login->button("loginButton"));
    // The stored hash has to go out unchanged. Hashing it a second time would give a value the
    // server does not know.
    EXPECT_EQ(sentValue("p"), stored);
    // The refused password is gone; whatever is typed now is hashed as a password.
    EXPECT_EQ(login->field("passwordEntry").text(), "");
    EXPECT_EQ(shown(*login),
              "Your username and/or password are incorrect.  Please try again." + TAP);
    tap(*login->dialog());
    // The same characters are now typed by the player, so they count as a password, and the
    // request carries the hash of the hash. The screen must go by where the text came from, not by
    // what it looks like.
    login->field("passwordEntry").setText(stored);
    login->field("usernameEntry").setText("pilot");
    tap(login->button("loginButton"));
    EXPECT_EQ(sentValue("p"), UserAuthentication::hashPassword(stored));
}

TEST_F(AccountScreensTest, ASuccessfulLogInRemembersTheServersNameAndLeavesTheMenu) {
    auto login = showLogin();
    events.listen(*login, AccountLogin::USER_AUTHENTICATED);
    login->field("usernameEntry").setText("PILOT");
    login->field("passwordEntry").setText("secret");
    // The typed name is "PILOT" and the server answers "Pilot". The server's spelling is the one
    // that gets remembered.
    reply = "validLogin:Pilot:pilot@mail.test:1:2:0:40:900";
    tap(login->button("loginButton"));

    EXPECT_EQ(events.entries, std::vector<std::string>{"USER_AUTHENTICATED"});
    EXPECT_EQ(login->parent(), nullptr);
    // The screen has left the menu, but its dialog has moved to the menu, so the success message
    // outlives the screen that raised it.
    EXPECT_EQ(login->dialog()->parent(), menu.get());
    EXPECT_EQ(login->dialog()->messageText()->text(), "You are now logged in!" + TAP);
    EXPECT_EQ(UserAuthentication::rememberedUsername(), "Pilot");
    EXPECT_EQ(UserAuthentication::rememberedPasswordHash(),
              UserAuthentication::hashPassword("secret"));
}

TEST_F(AccountScreensTest, TurningRememberOffForgetsTheLoginAndKeepsItForgottenAfterALogIn) {
    UserAuthentication::rememberLogin("Pilot", "0123");
    auto login = showLogin();
    // The toggle starts on remembering, so one tap switches it off. The stored name and hash are
    // dropped at once, without waiting for a log-in.
    tap(login->button("persistLoginToggle"));
    EXPECT_EQ(title(login->button("persistLoginToggle")), "FORGET ME");
    EXPECT_EQ(subtitle(login->button("persistLoginToggle")), "DO NOT SAVE MY LOGIN");
    EXPECT_EQ(UserAuthentication::rememberedUsername(), "");
    EXPECT_EQ(UserAuthentication::rememberedPasswordHash(), "");

    // Only the password is typed. The name field still holds "Pilot" from the login that was
    // remembered when the screen was made.
    login->field("passwordEntry").setText("secret");
    // The email part is empty here, which leaves two colons in a row. The log-in must still
    // succeed.
    reply = "validLogin:Pilot::1:2:0:0:0";
    tap(login->button("loginButton"));
    EXPECT_TRUE(UserAuthentication::hasAuthenticated);
    EXPECT_EQ(UserAuthentication::rememberedUsername(), "");
}

TEST_F(AccountScreensTest, FailedLogInsEndInTheirMessageAndNeverLeaveTheWaitingOneUp) {
    auto login = showLogin();
    login->field("usernameEntry").setText("pilot");
    login->field("passwordEntry").setText("secret");
    reply = "badVersion";
    tap(login->button("loginButton"));
    // For an outdated version the message goes to the root container. The screen's own dialog must
    // be gone, or the waiting message would stay up behind it.
    EXPECT_EQ(shown(*login), "");
    EXPECT_EQ(rootMessage(), UserAuthentication::OUT_OF_DATE_MESSAGE + TAP);
    EXPECT_EQ(login->field("passwordEntry").text(), "");
    dismissRootMessages();

    // Replaces the scripted lambda, so from here on login.php fails with status 503 and the reply
    // member is no longer read.
    server->answer(LOGIN, 503, "");
    // The failure before this one emptied the password field, so without new text the tap would
    // end in the empty-password message and send nothing.
    login->field("passwordEntry").setText("secret");
    tap(login->button("loginButton"));
    EXPECT_EQ(shown(*login), AccountForm::CONNECTION_ERROR_MESSAGE + TAP);
    EXPECT_EQ(login->parent(), menu.get());
}

TEST_F(AccountScreensTest, KeysWorkOnlyWhileTheLogInScreenIsShown) {
    // Made but not added to the menu, so it must not react to the stage's keys yet.
    auto login = std::make_shared<AccountLogin>();
    login->field("usernameEntry").setText("pilot");
    stage().keyDown(pf::KeyboardEvent::ESCAPE);
    advance(2000);
    EXPECT_EQ(login->field("usernameEntry").text(), "pilot");

    menu->addChild(login);
    tap(login->button("newAccountButton"));
    ASSERT_TRUE(login->createForm());
    // With the create form open, Escape closes only that form. The log-in screen under it stays on
    // the menu.
    stage().keyDown(pf::KeyboardEvent::ESCAPE);
    advance(2000);
    EXPECT_FALSE(login->createForm());
    EXPECT_EQ(login->parent(), menu.get());

    login->field("passwordEntry").setText("secret");
    stage().setFocus(&login->field("passwordEntry"));
    // Enter in the password field submits just as the button does, and one key press must make
    // exactly one request.
    stage().keyDown(pf::KeyboardEvent::ENTER);
    advance(100);
    EXPECT_EQ(logins().size(), 1u);
    stage().setFocus(nullptr);

    // With no create form open, Escape now closes the log-in screen itself, which also empties the
    // name typed at the start.
    stage().keyDown(pf::KeyboardEvent::ESCAPE);
    advance(2000);
    EXPECT_EQ(login->parent(), nullptr);
    EXPECT_EQ(login->field("usernameEntry").text(), "");
}

TEST_F(AccountScreensTest, TheCreateFormChecksWhatWasTypedInOrder) {
    auto login = showLogin();
    tap(login->button("newAccountButton"));
    auto form = login->createForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(title(form->button("createAccountButton")), "CREATE");
    EXPECT_EQ(form->button("createAccountButton").rolloverColor(), 0x00CC00u);
    // The rows follow the order of the checks: name present, forbidden characters, password
    // present, passwords equal, emails equal. A row passes the checks tested above it, so its
    // message comes from its own check. For example, the last row has a good name and matching
    // passwords "a", and only its email lacks a confirmation.
    const struct {
        std::string name, password, confirm, email, emailConfirm, message;
        // True only for the mismatch row, where both password fields are emptied. The other
        // refusals leave the typed passwords in place.
        bool passwordsEmptied = false;
    } cases[] = {
        {"", "a", "a", "", "", "Please enter a username."},
        {"pilot~one", "a", "a", "", "", "Usernames cannot contain : ; , ` | or ~"},
        {"pilot;one", "a", "a", "", "", "Usernames cannot contain : ; , ` | or ~"},
        {"pilot", "", "", "", "", "Please enter a password."},
        {"pilot", "a", "", "", "", "Your passwords do not match.", true},
        {"pilot", "a", "a", "x@mail.test", "", "Your email addresses do not match."},
    };
    for (const auto& c : cases) {
        form->field("usernameEntry").setText(c.name);
        form->field("passwordEntry").setText(c.password);
        form->field("passwordEntryConfirm").setText(c.confirm);
        form->field("emailEntry").setText(c.email);
        form->field("emailEntryConfirm").setText(c.emailConfirm);
        // Calls the form's keyboard entry point directly, so these rows do not depend on where the
        // button is.
        form->keyboardCreate();
        EXPECT_EQ(shown(*form), c.message + TAP) << c.name << "/" << c.password;
        // A field is expected to be empty if the form cleared it or if the row put nothing in it.
        // For the row with no password both fields are empty although the form cleared neither.
        EXPECT_EQ(form->field("passwordEntry").text().empty(),
                  c.passwordsEmptied || c.password.empty());
        EXPECT_EQ(form->field("passwordEntryConfirm").text().empty(),
                  c.passwordsEmptied || c.confirm.empty());
        form->dialog()->clearDialog();
    }
    EXPECT_TRUE(logins().empty());
}

TEST_F(AccountScreensTest, ACreatedAccountFillsTheLogInScreenAndOtherRepliesEachSaySomething) {
    auto login = showLogin();
    tap(login->button("newAccountButton"));
    auto form = login->createForm();
    ASSERT_TRUE(form);
    form->field("usernameEntry").setText("new pilot");
    form->field("passwordEntry").setText("pw");
    form->field("passwordEntryConfirm").setText("pw");

    // onRoot tells where the message appears. Known answers use the form's own dialog, while text
    // the form does not know is shown word for word in a dialog on the root.
    const struct {
        std::string reply, message;
        bool onRoot;
    } replies[] = {
        {"taken", "This username already exists.  Please choose a different username.", false},
        {"validLogin:new pilot",
         "An account with this username and password already exists.  Please log in with it.",
         false},
        {"server on fire", "server on fire", true},
    };
    for (const auto& r : replies) {
        reply = r.reply;
        // The fields keep their contents after a refusal, so the same account is sent again for
        // the next reply.
        tap(form->button("createAccountButton"));
        EXPECT_EQ(r.onRoot ? rootMessage() : shown(*form), r.message + TAP) << r.reply;
        EXPECT_NE(shown(*form), AccountForm::CONNECTING_MESSAGE) << r.reply;
        form->dialog()->clearDialog();
        dismissRootMessages();
    }
    // A name with a space passes the form as typed.
    EXPECT_EQ(sentValue("u"), "new pilot");

    reply = "created";
    tap(form->button("createAccountButton"));
    // The log-in screen has let go of the form, but the local pointer keeps it alive, so its
    // dialog can still be examined below.
    EXPECT_FALSE(login->createForm());
    EXPECT_EQ(shown(*login), "");
    // The dialog has moved from the closed form to the log-in screen, whose own dialog stays
    // hidden.
    EXPECT_EQ(form->dialog()->parent(), login.get());
    EXPECT_EQ(form->dialog()->messageText()->text(),
              "Your account has been created!\r\rPlease log in now." + TAP);
    // Name and password are carried over, so the player can log in without typing them again.
    EXPECT_EQ(login->field("usernameEntry").text(), "new pilot");
    EXPECT_EQ(login->field("passwordEntry").text(), "pw");
    EXPECT_EQ(UserAuthentication::username, "new pilot");
}

// The settings screen of a logged-in player whose session says notifications on, mode "1".
class SettingsScreenTest : public AccountScreensTest {
protected:
    // The base SetUp comes first, since it puts the salt and the storage folder in place. The
    // session has to be complete before ModifyAccount is made, because the screen's captions are
    // already set from it before it is shown.
    void SetUp() override {
        AccountScreensTest::SetUp();
        openSession("Pilot", UserAuthentication::hashPassword("secret"));
        UserAuthentication::emailAddress = "pilot@mail.test";
        UserAuthentication::emailNotify = "1";
        // Not from a literal: GCC 12 warns falsely (-Wrestrict) on that assignment here.
        UserAuthentication::multiplayerEnabled = std::string(1, '1');
        reply = "validLogin:Pilot:pilot@mail.test:1:1:0:40:900";
        settings = std::make_shared<ModifyAccount>();
        // The screen fires the log-in screen's event name when the session ends as well, so
        // listeners hear of a log-out through it too.
        events.listen(*settings, AccountLogin::USER_AUTHENTICATED);
    }
    // Showing the screen sends a login request of its own, and the wait lets the answer arrive.
    // Tests that call this therefore start with one login request already counted.
    void showSettings() {
        menu->addChild(settings);
        advance(100);
    }
    std::shared_ptr<ModifyAccount> settings;
};

TEST_F(SettingsScreenTest, ItIsCaptionedFromTheSessionAndShowsOnlyItsSectionButtons) {
    EXPECT_EQ(settings->titleBar().child<pf::TextField>("titleText")->text(), "SETTINGS: Pilot");
    EXPECT_EQ(subtitle(settings->button("changeEmailButton")), "pilot@mail.test");
    // Nothing is remembered yet, and the toggle says so with "FORGET" and a true value. A tap
    // turns it to "STORE".
    EXPECT_EQ(title(settings->button("persistLoginToggle")), "FORGET");
    EXPECT_TRUE(settings->button("persistLoginToggle").toggleValue);
    EXPECT_EQ(title(settings->button("emailNotifyButton")), "EMAIL NOTIFY");
    // The toggle value runs against the setting: notifications are on ("1") and the value is
    // false.
    EXPECT_FALSE(settings->button("emailNotifyButton").toggleValue);
    EXPECT_EQ(title(settings->button("multiplayerChallengeButton")), "DIRECT ONLY");
    for (const char* part : {"changeEmailButton", "multiplayerSettingsButton",
                             "changePasswordButton", "logOutButton", "persistLoginToggle"})
        EXPECT_TRUE(settings->getChildByName(part)->visible()) << part;
    // Parts of closed sections are children of the screen all along and are only made invisible,
    // so they can be looked up by name here.
    for (const char* part :
         {"saveChangesButton", "emailNotifyButton", "multiplayerChallengeButton",
          "oldPasswordEntry", "emailEntry", "newPasswordEntry", "currentPasswordLabel"})
        EXPECT_FALSE(settings->getChildByName(part)->visible()) << part;
    // Made and never shown, it asks nothing and stores nothing.
    EXPECT_TRUE(logins().empty());
    EXPECT_EQ(UserAuthentication::rememberedUsername(), "");
}

TEST_F(SettingsScreenTest, ShowingItLogsInAnewWithTheHashAndTakesTheRefreshedSettings) {
    // Differs from the session in two places: notification goes from "1" to "0" and multiplayer
    // mode from "1" to "2". The captions must follow, to "EMAIL OFF" and "FULL MP".
    reply = "validLogin:Pilot:pilot@mail.test:0:2:0:40:900";
    showSettings();
    // The session holds only the hash, which is sent as it is and not hashed again.
    EXPECT_EQ(sentValue("p"), UserAuthentication::hashPassword("secret"));
    EXPECT_EQ(shown(*settings), "");
    EXPECT_EQ(settings->challengeMode(), "2");
    EXPECT_EQ(title(settings->button("multiplayerChallengeButton")), "FULL MP");
    EXPECT_EQ(title(settings->button("emailNotifyButton")), "EMAIL OFF");
    // A successful refresh is silent. The event is kept for changes such as a log-out.
    EXPECT_TRUE(events.entries.empty());
}

TEST_F(SettingsScreenTest, ARefusedReLoginLogsOutAndLeaves) {
    // The login is remembered beforehand to show that a refusal also wipes the stored copy, not
    // just the session.
    UserAuthentication::rememberLogin("Pilot", UserAuthentication::passwordHash);
    reply = "invalid";
    showSettings();
    EXPECT_FALSE(UserAuthentication::hasAuthenticated);
    EXPECT_EQ(UserAuthentication::rememberedUsername(), "");
    EXPECT_EQ(events.entries, std::vector<std::string>{"USER_AUTHENTICATED"});
    EXPECT_EQ(settings->parent(), nullptr);
    EXPECT_EQ(settings->dialog()->parent(), menu.get());
    EXPECT_EQ(settings->dialog()->messageText()->text(),
              "Your saved login information is no longer valid. Please log back in." + TAP);
}

TEST_F(SettingsScreenTest, SavingTheMultiplayerSectionSendsWhatTheScreenShows) {
    showSettings();
    tap(settings->button("multiplayerSettingsButton"));
    // Opening a section hides its button and shows its fields, along with the current password
    // that a save needs. Fields of the other sections stay hidden.
    EXPECT_FALSE(settings->getChildByName("multiplayerSettingsButton")->visible());
    EXPECT_TRUE(settings->getChildByName("oldPasswordEntry")->visible());
    EXPECT_FALSE(settings->getChildByName("newPasswordEntry")->visible());

    tap(settings->button("emailNotifyButton"));
    EXPECT_EQ(title(settings->button("emailNotifyButton")), "EMAIL OFF");
    // Three taps from "1" come back to "1".
    const char* modes[] = {"FULL MP", "MP OFF", "DIRECT ONLY"};
    for (const char* caption : modes) {
        tap(settings->button("multiplayerChallengeButton"));
        EXPECT_EQ(title(settings->button("multiplayerChallengeButton")), caption);
    }
    // A fourth tap leaves the mode at "2", unlike the "1" in the session, so the check on "m"
    // shows that the screen's value is sent and not the session's.
    tap(settings->button("multiplayerChallengeButton"));

    settings->field("oldPasswordEntry").setText("secret");
    reply = "updated";
    tap(settings->button("saveChangesButton"));
    EXPECT_EQ(sentValue("c"), "CHANGE");
    EXPECT_EQ(sentValue("p"), UserAuthentication::hashPassword("secret"));
    // The password and email sections were never opened, so both go out as "NOCHANGE".
    EXPECT_EQ(sentValue("n"), "NOCHANGE");
    EXPECT_EQ(sentValue("e"), "NOCHANGE");
    EXPECT_EQ(sentValue("o"), "0");
    EXPECT_EQ(sentValue("m"), "2");
    EXPECT_EQ(settings->parent(), nullptr);
    EXPECT_EQ(settings->dialog()->messageText()->text(), "Update successful!" + TAP);
}

TEST_F(SettingsScreenTest, OpenSectionsAreCheckedBeforeSaving) {
    showSettings();
    tap(settings->button("changePasswordButton"));
    tap(settings->button("changeEmailButton"));
    // Both sections are open and each row has a single fault. The last row has matching passwords,
    // so the check gets as far as the emails.
    const struct {
        std::string password, confirm, email, emailConfirm, message;
    } cases[] = {
        {"", "", "a@mail.test", "a@mail.test", "Please enter a password."},
        {"new", "other", "a@mail.test", "a@mail.test",
         "Your new password does not match the confirmation password."},
        {"new", "new", "a@mail.test", "b@mail.test",
         "Your new email address does not match the confirmation address."},
    };
    for (const auto& c : cases) {
        settings->field("newPasswordEntry").setText(c.password);
        settings->field("newPasswordEntryConfirm").setText(c.confirm);
        settings->field("emailEntry").setText(c.email);
        settings->field("emailEntryConfirm").setText(c.emailConfirm);
        tap(settings->button("saveChangesButton"));
        EXPECT_EQ(shown(*settings), c.message + TAP);
        settings->dialog()->clearDialog();
    }
    // The one request is the re-login made on showing the screen. None of the three refused saves
    // reached the server.
    EXPECT_EQ(logins().size(), 1u);

    // The fields still hold the last row, so correcting the confirmation address is enough to get
    // past the checks.
    settings->field("emailEntryConfirm").setText("a@mail.test");
    settings->field("oldPasswordEntry").setText("wrong");
    reply = "no";
    tap(settings->button("saveChangesButton"));
    EXPECT_EQ(sentValue("n"), UserAuthentication::hashPassword("new"));
    EXPECT_EQ(sentValue("e"), "a@mail.test");
    EXPECT_EQ(shown(*settings), "Update failed. Please double-check your current password." + TAP);
    EXPECT_EQ(settings->parent(), menu.get());
}

TEST_F(SettingsScreenTest, TheRememberControlAndLogOut) {
    showSettings();
    tap(settings->button("persistLoginToggle"));
    EXPECT_EQ(title(settings->button("persistLoginToggle")), "STORE");
    EXPECT_EQ(UserAuthentication::rememberedUsername(), "Pilot");
    // The hash is taken from the session, so the player does not have to type the password to have
    // it stored.
    EXPECT_EQ(UserAuthentication::rememberedPasswordHash(), UserAuthentication::passwordHash);

    tap(settings->button("logOutButton"));
    EXPECT_FALSE(UserAuthentication::hasAuthenticated);
    EXPECT_EQ(UserAuthentication::rememberedUsername(), "");
    EXPECT_EQ(events.entries, std::vector<std::string>{"USER_AUTHENTICATED"});
    EXPECT_EQ(settings->parent(), nullptr);
    // Logging out is done locally and adds no request to the re-login.
    EXPECT_EQ(logins().size(), 1u);
}

// The pictures are there to be looked at. The test checks that they could be written, not what
// they show.
TEST_F(AccountScreensTest, SnapshotsOfTheThreeScreens) {
    fs::path shots = fs::path(VZ_BINARY_DIR) / "snapshots";
    fs::create_directories(shots);
    auto login = showLogin();
    login->field("usernameEntry").setText("Pilot");
    login->field("passwordEntry").setText("secret");
    advance(500);
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "account-login.png").string()));
    tap(login->button("newAccountButton"));
    auto form = login->createForm();
    ASSERT_TRUE(form);
    form->field("usernameEntry").setText("New Pilot");
    advance(500);
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "account-create.png").string()));
    // The form and the log-in screen are taken off, so the last picture shows the settings screen
    // without them.
    login->removeChild(form.get());
    menu->removeChild(login.get());

    openSession("Pilot", "0123");
    UserAuthentication::emailAddress = "pilot@mail.test";
    UserAuthentication::multiplayerEnabled = "2";
    auto settings = std::make_shared<ModifyAccount>();
    reply = "validLogin:Pilot:pilot@mail.test:1:2:0:40:900";
    menu->addChild(settings);
    advance(100);
    // Opens two sections one after the other, so that the fields of both are in the picture.
    tap(settings->button("multiplayerSettingsButton"));
    tap(settings->button("changePasswordButton"));
    advance(500);
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "account-settings.png").string()));
}

} // namespace
} // namespace vz::test
