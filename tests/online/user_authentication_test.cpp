/*
 * Checks how UserAuthentication turns the replies of a scripted log-in server into session state
 * and events. Each test sets the reply text, calls a method of the request object and advances the
 * clock so that the answer is handled, then compares the recorded events, the static session
 * fields and the requests the fake server kept. The log-in, account creation and account change
 * calls share one script and are told apart by the values sent. The session fields are static, so
 * tests that loop over cases put them back before each round.
 */
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/EconomyClasses.hpp"
#include "economy/IAP.hpp"
#include "platform/application.hpp"
#include "platform/http_fake.hpp"
#include "platform/secret_store.hpp"
#include "support/harness.hpp"
#include "ui/ModalDialog.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

const std::string BASE = "https://data.test/1.0.0/";
const std::string LOGIN = BASE + "login.php";
const std::string CLOUD = BASE + "cloudSave.php";
const std::string SALT = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH";

// The request object against a scripted login.php.
class UserAuthenticationTest : public RuntimeFixture {
protected:
    void SetUp() override {
        folder = testFolder("vz-auth");
        pf::SharedObject::setStorageFolder(folder.string());
        registerEconomyClasses();
        pf::setTransport(server);
        UserAuthentication::AUTH_SERVER = BASE;
        UserAuthentication::SALT = SALT;
        // The salt must be in place before this line, because the hash depends on it. Later
        // comparisons call hashPassword again under the same salt.
        UserAuthentication::ANONYMOUS_PASSWORD = UserAuthentication::hashPassword("built-in");
        // The lambda reads the member when a request is answered, so a test can change the reply
        // between calls without registering the script again.
        server->answer(LOGIN, [this](const pf::HttpRequest&) { return pf::HttpReply{200, reply}; });
        server->answer(CLOUD, 200, "ok");
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        for (const auto& type :
             {UserAuthentication::USER_AUTHENTICATED, UserAuthentication::USER_NOT_AUTHENTICATED,
              UserAuthentication::BAD_VERSION, UserAuthentication::USER_CREATED,
              UserAuthentication::USER_EXISTS, UserAuthentication::USER_UPDATED,
              UserAuthentication::USER_UPDATE_FAILED, UserAuthentication::CONNECTION_ERROR})
            events.listen(*request, type);
        // Alerts come from a shared dispatcher, not from the request object, but go into the same
        // log. That lets a test check their order against the request's events. The flag is
        // written as 0 or 1, so "alert 1 3" means flag set, count 3.
        UserAuthentication::MP_STATUS_DISPATCHER->addEventListener(
            UserAuthentication::MP_STATUS_ALERT, &events, [this](pf::Event&) {
                events.note("alert " + std::to_string(UserAuthentication::MP_STATUS_FLAG) + " " +
                            std::to_string(UserAuthentication::MP_STATUS_COUNT));
            });
    }
    void TearDown() override {
        // The request object goes first, while the runtime and the fake transport are still there.
        request.reset();
        RuntimeFixture::TearDown();
        pf::setTransport(nullptr);
        // The storage folder is unset before it is deleted, so the stores no longer point at a
        // path that is gone.
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }

    // The values of the requests sent to a script, in order.
    std::vector<pf::URLVariables> sent(const std::string& script) const {
        // Both forms of request count: a query string after the script name, or a POST to the bare
        // address. Requests stay in the log for the whole test, so a second call is found at index
        // 1.
        std::vector<pf::URLVariables> out;
        for (const auto& r : server->requests())
            if (r.url.starts_with(script + "?") || (r.method == "POST" && r.url == script))
                out.push_back(pf::requestVariables(r));
        return out;
    }
    // The requests of the session, leaving out the credits wallet's own balance reads.
    std::size_t sessionRequests() const {
        std::size_t count = 0;
        for (const auto& r : server->requests())
            if (!r.url.starts_with(BASE + UserAuthentication::CREDITS_SCRIPT + "?")) ++count;
        return count;
    }
    // Keeps the order in which the values were sent, so comparing with a list checks the order as
    // well as the set of names.
    std::vector<std::string> names(const pf::URLVariables& variables) const {
        std::vector<std::string> out;
        for (const auto& [name, value] : variables.pairs())
            out.push_back(name);
        return out;
    }
    // Writes the session fields directly, with no request, event or new wallet, so a test can
    // start from a known open session.
    void openSession(const std::string& name, const std::string& hash) {
        UserAuthentication::username = name;
        UserAuthentication::passwordHash = hash;
        UserAuthentication::hasAuthenticated = true;
    }

    std::filesystem::path folder;
    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    std::string reply;
    std::shared_ptr<UserAuthentication> request = std::make_shared<UserAuthentication>();
    EventLog events;
};

TEST_F(UserAuthenticationTest, AValidLoginTakesTheServersFieldsAndOpensTheSession) {
    // Split at the colons, the fields after the keyword are name "Pilot One", empty e-mail, notify
    // 1, multiplayer 2, awaiting 3, active 40 and registered 900. The empty e-mail still takes its
    // place, so the later fields do not shift.
    reply = "validLogin:Pilot One::1:2:3:40:900";
    // Holding the old wallet keeps it alive, so a new one cannot get the same address and the
    // pointer comparison below is reliable.
    auto wallet = Startup::CURRENT_IAP;
    request->authenticateUser("PILOT ONE", "secret");
    advance(50);

    ASSERT_EQ(sent(LOGIN).size(), 1u);
    const auto login = sent(LOGIN)[0];
    EXPECT_EQ(names(login), (std::vector<std::string>{"u", "p", "c", "v"}));
    EXPECT_EQ(*login.get("u"), "PILOT ONE");
    EXPECT_EQ(*login.get("p"), UserAuthentication::hashPassword("secret"));
    EXPECT_EQ(*login.get("c"), "NO");
    EXPECT_EQ(*login.get("v"), "15");

    // The name was sent as typed, "PILOT ONE", but the session takes the server's spelling, and so
    // does the cloud request that follows.
    EXPECT_EQ(UserAuthentication::username, "Pilot One");
    EXPECT_EQ(UserAuthentication::passwordHash, UserAuthentication::hashPassword("secret"));
    EXPECT_TRUE(UserAuthentication::hasAuthenticated);
    EXPECT_EQ(UserAuthentication::emailAddress, "");
    EXPECT_EQ(UserAuthentication::emailNotify, "1");
    EXPECT_EQ(UserAuthentication::multiplayerEnabled, "2");
    EXPECT_EQ(UserAuthentication::MP_TOTAL_ACTIVE, 40);
    EXPECT_EQ(UserAuthentication::MP_TOTAL_REGISTERED, 900);
    // The counts are in place before the alert, and the alert before the log-in is told.
    EXPECT_EQ(events.entries, (std::vector<std::string>{"alert 1 3", "USER_AUTHENTICATED"}));
    EXPECT_NE(Startup::CURRENT_IAP, wallet);
    EXPECT_EQ(pf::Application::current().pushNotifications().subscriptions(), 1);
    // The account's data are asked for at once.
    ASSERT_EQ(sent(CLOUD).size(), 1u);
    EXPECT_EQ(*sent(CLOUD)[0].get("d"), "FORCE_LOAD!");
    EXPECT_EQ(*sent(CLOUD)[0].get("u"), "Pilot One");
}

TEST_F(UserAuthenticationTest, TheAwaitingCountAndMissingFieldsOfAValidLogin) {
    // The count starts at 7 in each round, so an expected 7 means "left alone". In the last case
    // "many" and "1e3" both read as 0: a number must be plain digits, not an exponent form.
    const struct {
        std::string reply;
        std::vector<std::string> events;
        std::int32_t count, active, registered;
    } cases[] = {
        // "0" awaiting leaves the earlier status as it was and raises nothing.
        {"validLogin:pilot:a@b.c:0:1:0:5:6", {"USER_AUTHENTICATED"}, 7, 5, 6},
        // Missing or unreadable numbers count as 0; a missing awaiting count raises nothing.
        {"validLogin:pilot:a@b.c:0:1", {"USER_AUTHENTICATED"}, 7, 0, 0},
        {"validLogin:pilot:a@b.c:0:1:2:many:1e3", {"alert 1 2", "USER_AUTHENTICATED"}, 2, 0, 0},
    };
    for (const auto& c : cases) {
        UserAuthentication::MP_STATUS_FLAG = false;
        UserAuthentication::MP_STATUS_COUNT = 7;
        events.entries.clear();
        reply = c.reply;
        request->authenticateUser("pilot", "secret");
        advance(50);
        EXPECT_EQ(events.entries, c.events) << c.reply;
        // The flag should be set just in the case that moved the count away from 7.
        EXPECT_EQ(UserAuthentication::MP_STATUS_FLAG, c.count != 7) << c.reply;
        EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, c.count) << c.reply;
        EXPECT_EQ(UserAuthentication::MP_TOTAL_ACTIVE, c.active) << c.reply;
        EXPECT_EQ(UserAuthentication::MP_TOTAL_REGISTERED, c.registered) << c.reply;
    }
}

TEST_F(UserAuthenticationTest, ARefusedLoginLeavesTheSessionAsItWas) {
    // The last case has the right keyword but no colon after it, so the keyword alone at the start
    // of a reply does not open a session.
    const struct {
        std::string reply;
        std::string event;
    } cases[] = {{"badVersion", "BAD_VERSION"},
                 {"invalid credentials", "USER_NOT_AUTHENTICATED"},
                 {"", "USER_NOT_AUTHENTICATED"},
                 {"validLoginpilot", "USER_NOT_AUTHENTICATED"}};
    for (const auto& c : cases) {
        openSession("before", std::string(40, 'b'));
        events.entries.clear();
        reply = c.reply;
        request->authenticateUser("pilot", "secret");
        advance(50);
        EXPECT_EQ(events.entries, std::vector<std::string>{c.event}) << c.reply;
        EXPECT_EQ(UserAuthentication::username, "before") << c.reply;
        EXPECT_EQ(UserAuthentication::passwordHash, std::string(40, 'b')) << c.reply;
    }
    // Checked once after the loop, since the request log covers the four rounds together.
    EXPECT_TRUE(sent(CLOUD).empty());
}

TEST_F(UserAuthenticationTest, AGivenHashIsSentAsItIs) {
    reply = "invalid credentials";
    const std::string hash = std::string(40, 'e');
    // The third argument says that the password is already a hash. With true the 40 characters go
    // out unchanged; with false the same text is hashed like any typed password. Both calls are
    // made before the clock moves, so two requests leave but one event arrives.
    request->authenticateUser("pilot", hash, true);
    request->authenticateUser("pilot", hash, false);
    advance(50);
    // The first request was replaced by the second before its reply came.
    const auto logins = sent(LOGIN);
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(*logins[0].get("p"), hash);
    EXPECT_EQ(*logins[1].get("p"), UserAuthentication::hashPassword(hash));
    EXPECT_EQ(events.entries, std::vector<std::string>{"USER_NOT_AUTHENTICATED"});
}

TEST_F(UserAuthenticationTest, TheBuiltInAccountOpensWithoutTheServer) {
    auto wallet = Startup::CURRENT_IAP;
    request->authenticateUser(UserAuthentication::ANONYMOUS_USERNAME, "built-in");
    // The event is checked before the clock moves, because this log-in finishes inside the call.
    // The advance after it would bring out a request sent late.
    EXPECT_EQ(events.entries, std::vector<std::string>{"USER_AUTHENTICATED"});
    advance(50);
    EXPECT_EQ(UserAuthentication::username, UserAuthentication::ANONYMOUS_USERNAME);
    EXPECT_EQ(UserAuthentication::passwordHash, UserAuthentication::ANONYMOUS_PASSWORD);
    EXPECT_TRUE(UserAuthentication::hasAuthenticated);
    EXPECT_EQ(sessionRequests(), 0u);
    EXPECT_EQ(Startup::CURRENT_IAP, wallet);

    // Without a configured built-in hash the name opens nothing on its own.
    UserAuthentication::ANONYMOUS_PASSWORD.clear();
    UserAuthentication::logout();
    reply = "invalid credentials";
    request->authenticateUser(UserAuthentication::ANONYMOUS_USERNAME, "", true);
    advance(50);
    EXPECT_FALSE(UserAuthentication::hasAuthenticated);
    EXPECT_EQ(sent(LOGIN).size(), 1u);
}

TEST_F(UserAuthenticationTest, FailuresOfTransportAndConfigurationAreConnectionErrors) {
    openSession("before", std::string(40, 'b'));
    server->answer(LOGIN, 503, "down");
    request->authenticateUser("pilot", "secret");
    advance(50);
    EXPECT_EQ(events.entries, std::vector<std::string>{"CONNECTION_ERROR"});
    EXPECT_FALSE(request->lastError().empty());
    // The request carries the password hash, so the error text is searched to make sure that it
    // does not repeat it.
    EXPECT_EQ(request->lastError().find(UserAuthentication::hashPassword("secret")),
              std::string::npos);

    events.entries.clear();
    // Without a salt no hash can be made, so createUser fails before sending anything. Its event
    // still arrives after the call has returned, as a network failure would, which is why the log
    // is empty until the clock moves.
    UserAuthentication::SALT.clear();
    request->createUser("pilot", "secret", "a@b.c");
    EXPECT_TRUE(events.entries.empty());
    advance(50);
    EXPECT_EQ(events.entries, std::vector<std::string>{"CONNECTION_ERROR"});
    EXPECT_NE(request->lastError().find("salt"), std::string::npos);
    EXPECT_EQ(UserAuthentication::username, "before");
    // The one request is the log-in answered with 503; the call without a salt added none.
    EXPECT_EQ(sessionRequests(), 1u);
}

TEST_F(UserAuthenticationTest, CreatingAnAccount) {
    reply = "created";
    request->createUser("New Pilot", "secret", "new@pilot.test");
    advance(50);
    // Creation sends the same values as a log-in plus the e-mail, and differs by c being "YES"
    // instead of "NO".
    const auto create = sent(LOGIN).at(0);
    EXPECT_EQ(names(create), (std::vector<std::string>{"u", "e", "p", "c", "v"}));
    EXPECT_EQ(*create.get("e"), "new@pilot.test");
    EXPECT_EQ(*create.get("c"), "YES");
    EXPECT_EQ(events.entries, std::vector<std::string>{"USER_CREATED"});
    // The "created" reply carries no name, so the session takes the one that was typed.
    EXPECT_EQ(UserAuthentication::username, "New Pilot");
    EXPECT_EQ(UserAuthentication::passwordHash, UserAuthentication::hashPassword("secret"));
    EXPECT_TRUE(UserAuthentication::hasAuthenticated);
    // Nothing else of a log-in: no account data asked for.
    EXPECT_TRUE(sent(CLOUD).empty());

    events.entries.clear();
    reply = "taken";
    request->createUser("Other", "secret", "");
    advance(50);
    EXPECT_EQ(events.entries, std::vector<std::string>{"USER_EXISTS"});
    EXPECT_EQ(UserAuthentication::username, "New Pilot");

    // Any other reply is shown to the player as it stands.
    events.entries.clear();
    reply = "That name is not allowed.";
    request->createUser("Other", "secret", "");
    advance(50);
    EXPECT_TRUE(events.entries.empty());
    // The dialog was added last, so it is the top child of the stage.
    auto* dialog = dynamic_cast<ModalDialog*>(stage().getChildAt(stage().numChildren() - 1).get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->messageText()->text().find("That name is not allowed."), std::string::npos);
}

TEST_F(UserAuthenticationTest, ChangingTheAccount) {
    openSession("pilot", UserAuthentication::hashPassword("old"));
    reply = "updated";
    // The empty third argument means that the password stays: n goes out as "NOCHANGE" and the
    // session keeps the hash of "old". The current password is sent as p in any case.
    request->updateUser("old", "NOCHANGE", "", "1", "2");
    advance(50);
    const auto keep = sent(LOGIN).at(0);
    EXPECT_EQ(names(keep), (std::vector<std::string>{"u", "p", "c", "v", "n", "e", "o", "m"}));
    EXPECT_EQ(*keep.get("u"), "pilot");
    EXPECT_EQ(*keep.get("p"), UserAuthentication::hashPassword("old"));
    EXPECT_EQ(*keep.get("c"), "CHANGE");
    EXPECT_EQ(*keep.get("n"), "NOCHANGE");
    EXPECT_EQ(UserAuthentication::passwordHash, UserAuthentication::hashPassword("old"));
    EXPECT_EQ(events.entries, std::vector<std::string>{"USER_UPDATED"});

    // Without a remembered login only the session takes the new hash.
    request->updateUser("old", "new@pilot.test", "new", "0", "1");
    advance(50);
    // A new password leaves as a hash too, and the session takes the same hash once the reply is
    // "updated".
    EXPECT_EQ(*sent(LOGIN).at(1).get("n"), UserAuthentication::hashPassword("new"));
    EXPECT_EQ(UserAuthentication::passwordHash, UserAuthentication::hashPassword("new"));
    EXPECT_EQ(UserAuthentication::rememberedPasswordHash(), "");

    // With one, the remembered hash follows.
    ASSERT_TRUE(
        UserAuthentication::rememberLogin("pilot", UserAuthentication::hashPassword("new")));
    request->updateUser("new", "NOCHANGE", "newer", "0", "1");
    advance(50);
    EXPECT_EQ(UserAuthentication::rememberedPasswordHash(),
              UserAuthentication::hashPassword("newer"));

    events.entries.clear();
    reply = "invalid credentials";
    request->updateUser("wrong", "NOCHANGE", "other", "0", "1");
    advance(50);
    EXPECT_EQ(events.entries, std::vector<std::string>{"USER_UPDATE_FAILED"});
    // The refused change leaves the hash from the last accepted one, "newer", not the "other" that
    // was asked for.
    EXPECT_EQ(UserAuthentication::passwordHash, UserAuthentication::hashPassword("newer"));
}

TEST_F(UserAuthenticationTest, ThePasswordHashKeepsTheLowByteOfEachCharacter) {
    // U+0141 has the low byte 0x41, which is "A", so both texts give the same bytes to hash. A
    // change to UTF-8 here would alter the hash of passwords with such characters.
    EXPECT_EQ(UserAuthentication::hashPassword("pass\u0141"),
              UserAuthentication::hashPassword("passA"));
    EXPECT_NE(UserAuthentication::hashPassword("passA"), UserAuthentication::hashPassword("passB"));
    EXPECT_EQ(UserAuthentication::hashPassword("x").size(), 40u);
}

TEST_F(UserAuthenticationTest, LogoutEndsEverythingOfTheSessionAndMayRepeat) {
    openSession("pilot", std::string(40, 'a'));
    // These fields get values that differ from their logged-out state, so the checks below can
    // tell a real reset from one that did nothing.
    UserAuthentication::MP_STATUS_FLAG = true;
    UserAuthentication::MP_STATUS_COUNT = 4;
    UserAuthentication::MP_NEWS_FLAG = true;
    Startup::CURRENT_LOOT_AVAILABLE = 3;
    Startup::CURRENT_DATA->saveData("progress", 12);
    Startup::CURRENT_DATA->initialCloudLoadComplete = true;
    ASSERT_TRUE(UserAuthentication::rememberLogin("pilot", std::string(40, 'a')));
    auto wallet = Startup::CURRENT_IAP;

    EXPECT_TRUE(UserAuthentication::logout());
    // The second call finds no open session and must still report success.
    EXPECT_TRUE(UserAuthentication::logout());
    EXPECT_EQ(UserAuthentication::username, "");
    EXPECT_EQ(UserAuthentication::passwordHash, "");
    EXPECT_FALSE(UserAuthentication::hasAuthenticated);
    EXPECT_FALSE(UserAuthentication::MP_STATUS_FLAG);
    EXPECT_FALSE(UserAuthentication::MP_NEWS_FLAG);
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 0);
    // The loot count goes back to -1, while the match count above goes back to 0.
    EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, -1);
    EXPECT_TRUE(Startup::CURRENT_DATA->cloudSharedObject()->data().empty());
    EXPECT_FALSE(Startup::CURRENT_DATA->initialCloudLoadComplete);
    EXPECT_EQ(UserAuthentication::rememberedUsername(), "");
    EXPECT_EQ(UserAuthentication::rememberedPasswordHash(), "");
    EXPECT_NE(Startup::CURRENT_IAP, wallet);
    // The long wait would show a request sent late, such as one for the progress saved before the
    // log-out.
    advance(20000);
    EXPECT_EQ(sessionRequests(), 0u);
}

TEST_F(UserAuthenticationTest, PreloadRestoresARememberedLoginWithoutAsking) {
    // With nothing remembered the session stays closed, on the built-in account's hash.
    EXPECT_FALSE(UserAuthentication::PreloadAuthentication());
    EXPECT_EQ(UserAuthentication::passwordHash, UserAuthentication::ANONYMOUS_PASSWORD);

    ASSERT_TRUE(UserAuthentication::rememberLogin("Pilot", std::string(40, 'd')));
    EXPECT_TRUE(UserAuthentication::PreloadAuthentication());
    EXPECT_EQ(UserAuthentication::username, "Pilot");
    EXPECT_EQ(UserAuthentication::passwordHash, std::string(40, 'd'));
    EXPECT_EQ(UserAuthentication::emailAddress, "");
    // One subscription after two preloads shows that the first, which found no remembered login,
    // did not subscribe.
    EXPECT_EQ(pf::Application::current().pushNotifications().subscriptions(), 1);
    advance(50);
    EXPECT_EQ(sessionRequests(), 0u);

    // The secret never sits plainly in the game's stores.
    for (const auto& name : {DataManager::DEVICE_STORE, DataManager::CLOUD_STORE})
        EXPECT_EQ(pf::encodeJson(pf::Value(pf::SharedObject::getLocal(name)->data()))
                      .find(std::string(40, 'd')),
                  std::string::npos);

    UserAuthentication::resetShared();
    // With no DataManager in place, preloading must return false instead of failing, even though a
    // login was remembered above.
    Startup::CURRENT_DATA.reset();
    EXPECT_FALSE(UserAuthentication::PreloadAuthentication());
}

} // namespace
} // namespace vz::test
