/*
 * Boots the game against a fake transport and a silent sound engine, clicks its on-screen buttons,
 * and checks what the player and other systems would notice: captions, raised events, requests and
 * opened addresses. The fixture puts the platform fakes and server answers in place first; each
 * test then calls `boot()`, which builds the root, runs the clock until the menu stands on it and
 * starts the event log. Login state, game mode and status alerts live in static fields of
 * `UserAuthentication` and `Startup`, so a test that needs a value present at start-up must set it
 * before `boot()`. `TearDown` detaches the fakes before the test folder is deleted.
 */
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "frontend/AudioRecommended.hpp"
#include "frontend/MainTitle.hpp"
#include "online/AccountLogin.hpp"
#include "online/ModifyAccount.hpp"
#include "platform/application.hpp"
#include "platform/file_loader.hpp"
#include "platform/http_fake.hpp"
#include "platform/navigate.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/first_launch.hpp"
#include "support/harness.hpp"
#include "ui/InfoPanel.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TransitionAnimation.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

const std::string BASE = "https://data.test/1.0.0/";
const std::string LOGIN = BASE + "login.php";
const std::string SITE = "https://site.test/";

// The game booted to its main menu over the build's data, against a scripted data server.
class MainTitleTest : public RuntimeFixture {
protected:
    // Everything the game reads while starting is set here, so `boot()` can stay separate and a
    // test can still alter stored or static state in between.
    void SetUp() override {
        folder = testFolder("vz-title");
        pf::setSoundEngine(std::make_unique<pf::SilentSoundEngine>());
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        pf::SharedObject::setStorageFolder((folder / "storage").string());
        pf::setTransport(server);
        // The recorder captures the fixture, so it is replaced with an empty one in `TearDown`
        // before the fixture goes away.
        pf::setNavigateRecorder([this](const std::string& url) { opened.push_back(url); });
        UserAuthentication::AUTH_SERVER = BASE;
        UserAuthentication::WEB_SERVER = SITE;
        UserAuthentication::SALT = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH";
        // The lambda reads `reply` when a request arrives, not when it is registered. A test can
        // therefore change the login answer at any moment before it submits the form.
        server->answer(LOGIN, [this](const pf::HttpRequest&) { return pf::HttpReply{200, reply}; });
        server->answer(BASE + "cloudSave.php", 200, "ok");
        server->answer(BASE + "mpStatus.php", 200, "0`0`0");
        server->answer(BASE + "info.php", 200, "<p>News</p>");
        storeLaunchedBefore();
        registerGameClasses();
    }
    // A failed ASSERT here only leaves this helper and not the calling test. The event log is
    // attached last because it needs the menu that booting creates.
    void boot() {
        root = std::make_shared<Startup>();
        stage().addChild(root);
        root->boot();
        advance(4000);
        ASSERT_TRUE(menu() && menu()->parent() == root.get());
        events.listen(*menu(), MainTitle::START_NEW_GAME);
        events.listen(*menu(), MainTitle::SHOW_DATABANK);
    }
    // The game objects are released first, while the fakes they use are still installed. Shared
    // objects are closed before their folder is removed, and the base fixture is torn down last.
    void TearDown() override {
        root.reset();
        stage().removeChildren();
        pf::setNavigateRecorder({});
        pf::setTransport(nullptr);
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(folder);
        RuntimeFixture::TearDown();
    }

    // Goes through `root`, so it may be called only after `boot()`. The pointer is not owning; a
    // test that needs the menu kept alive holds the result of `mainMenu()` itself.
    MainTitle* menu() const { return root->mainMenu().get(); }
    SquareButton& button(const std::string& name) const {
        return *menu()->child<SquareButton>(name);
    }
    static std::string title(SquareButton& b) { return b.child<pf::TextField>("title")->text(); }
    static std::string subtitle(SquareButton& b) {
        return b.child<pf::TextField>("subtitle")->text();
    }
    // One frame runs first so the bounds are read after pending display work. The bounds are asked
    // for without a target object and used as click coordinates; a control at x 100 with width 50
    // is clicked at x 125.
    void tap(pf::DisplayObject& control) {
        runFrames(1);
        const auto r = control.getBounds(nullptr);
        clickAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    // A tap and the transition it asks for, run to its end.
    void tapThrough(pf::DisplayObject& control) {
        tap(control);
        advance(2000);
    }
    std::string counter() const { return menu()->child<pf::TextField>("onlineCounter")->text(); }
    // Drives the real form instead of setting the login fields directly, so the reply is parsed by
    // the game. In that reply "Pilot" becomes the button's subtitle, and 40 and 900 become the
    // counter text "40 of 900 challengers online".
    void logInThroughTheScreen() {
        tapThrough(button("loginButton"));
        auto& login = *menu()->activeLoginScreen;
        ASSERT_EQ(login.parent(), menu());
        login.field("usernameEntry").setText("pilot");
        login.field("passwordEntry").setText("secret");
        // Must be set before the tap below, since that tap sends the request that reads it.
        reply = "validLogin:Pilot:pilot@mail.test:1:2:0:40:900";
        tapThrough(login.button("loginButton"));
        // The welcome message stands on the menu until a tap.
        tap(*login.dialog());
    }
    // The event carries only its type, so the three static fields have to hold the new status
    // before it is dispatched to the listeners.
    static void alert(bool loggedIn, int count, bool news) {
        UserAuthentication::hasAuthenticated = loggedIn;
        UserAuthentication::MP_STATUS_COUNT = count;
        UserAuthentication::MP_NEWS_FLAG = news;
        UserAuthentication::MP_STATUS_DISPATCHER->dispatchEvent(
            pf::Event(UserAuthentication::MP_STATUS_ALERT));
    }
    // Looks at direct children of the menu only. Each successful cast adds 1, and a failed one
    // adds 0.
    int newsPanels() const {
        int n = 0;
        for (const auto& child : menu()->children())
            n += std::dynamic_pointer_cast<InfoPanel>(child) != nullptr;
        return n;
    }

    fs::path folder;
    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    // Stays empty unless a test fills it, in which case it is the body of the next login answer.
    std::string reply;
    // Addresses the game asked the browser to open, in the order of the requests.
    std::vector<std::string> opened;
    std::shared_ptr<Startup> root;
    EventLog events;
};

// Checks the state of a menu nobody has logged in on: blank counter, hidden beacon and the
// inviting log-in caption. Positions are compared in the menu's own coordinates, the same space as
// `DEVICE_RECT`.
TEST_F(MainTitleTest, EveryButtonIsCaptionedAndPlacedInTheVisibleArea) {
    boot();
    const struct {
        const char* name;
        const char* title;
        const char* subtitle;
        std::uint32_t tint;
    } table[] = {
        {"startButton", "PLAY", "GAME", 0x00FFFF},
        {"skirmishButton", "QUICK", "MATCH", 0x0099FF},
        {"multiplayerButton", "ONLINE", "MULTIPLAYER", 0xFF99FF},
        {"databankButton", "INFO", "DATABANK", 0xFFCC99},
        {"optionButton", "", "", 0xFFCC99},
        {"loginButton", "LOG IN", "TO VOCABRAZOR", 0x99FF99},
        {"facebookButton", "SHARE", "ON FACEBOOK", 0x5E8DF2},
        {"twitterButton", "TWEET", "ON TWITTER", 0x1DA1F2},
    };
    for (const auto& row : table) {
        auto& b = button(row.name);
        EXPECT_EQ(title(b), row.title) << row.name;
        EXPECT_EQ(subtitle(b), row.subtitle) << row.name;
        EXPECT_EQ(b.child<pf::DisplayObject>("colorMask")->colorTransform(),
                  pf::ColorTransform::tint(row.tint, 1))
            << row.name;
    }
    ASSERT_TRUE(menu()->quitGame);
    EXPECT_EQ(title(*menu()->quitGame), "QUIT");
    // The last child is drawn on top, so this shows that no other part of the menu can cover the
    // quit button.
    EXPECT_EQ(menu()->getChildIndex(menu()->quitGame.get()), int(menu()->children().size()) - 1);
    // Outlines stand a little outside the drawn boxes.
    constexpr double EDGE = 1.5;
    const auto area = Startup::DEVICE_RECT;
    const auto quit = menu()->quitGame->getBounds(menu());
    EXPECT_NEAR(quit.x, area.x + 2, EDGE);
    EXPECT_NEAR(quit.y, area.y + 2, EDGE);
    // With the tolerance of 1.5, a width between 48.5 and 51.5 passes.
    EXPECT_NEAR(quit.width, 50, EDGE);
    // Along the bottom edge, right to left: log in, tweet, share, each 8 units apart.
    const auto login = button("loginButton").getBounds(menu());
    const auto tweet = button("twitterButton").getBounds(menu());
    const auto share = button("facebookButton").getBounds(menu());
    // The chain is anchored at the right edge of the area: each following button is measured from
    // its right-hand neighbour's actual left edge, so one shifted button does not hide the gap of
    // the next.
    EXPECT_NEAR(login.x + login.width, area.x + area.width - 8, EDGE);
    EXPECT_NEAR(login.y + login.height, area.y + area.height - 8, EDGE);
    EXPECT_NEAR(tweet.x + tweet.width, login.x - 8, EDGE);
    EXPECT_NEAR(share.x + share.width, tweet.x - 8, EDGE);
    EXPECT_NEAR(tweet.y + tweet.height, area.y + area.height - 8, EDGE);
    EXPECT_FALSE(menu()->getChildByName("notifyBeacon")->visible());
    EXPECT_EQ(counter(), "");
    EXPECT_TRUE(pf::Application::current().systemCursorVisible());

    fs::path shots = fs::path(VZ_BINARY_DIR) / "snapshots";
    fs::create_directories(shots);
    // Only the writing of the image is checked; the picture is kept for looking at and is not
    // compared with another.
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "main-title.png").string()));
}

// The multiplayer choice needs a login, so it shows the form as a child of the menu and raises no
// event. Unlike a real choice, this must leave the other buttons working.
TEST_F(MainTitleTest, OnlineWithoutALoginOpensTheLogInScreenAndLeavesTheMenuLive) {
    boot();
    // Takes away the root's own reaction to the event, while the log's listener stays and still
    // records it.
    menu()->removeEventListeners(MainTitle::START_NEW_GAME, root.get());
    tapThrough(button("multiplayerButton"));
    EXPECT_EQ(menu()->activeLoginScreen->parent(), menu());
    EXPECT_TRUE(events.entries.empty());
    // The form would otherwise lie over the menu and receive the next tap.
    menu()->removeChild(menu()->activeLoginScreen.get());

    tapThrough(button("skirmishButton"));
    EXPECT_EQ(events.entries, std::vector<std::string>{"START_NEW_GAME"});
    EXPECT_TRUE(Startup::IS_QUICK_GAME);
    EXPECT_FALSE(Startup::IS_MULTIPLAYER_GAME);
}

// Guards against a choice being reported twice. After the first event the buttons do nothing until
// `init()` arms them again, even though the menu is still visible.
TEST_F(MainTitleTest, AChoiceRaisesItsEventOnceAndTheChoicesStayInertUntilTheNextInit) {
    boot();
    // Keep the menu on screen: the router is not asked here.
    menu()->removeEventListeners(MainTitle::START_NEW_GAME, root.get());
    tap(button("startButton"));
    // Stops partway, well short of the 2000 that `tapThrough` allows, so that the second request
    // arrives while the first transition is still running.
    advance(200);
    // A second request reaches the covered transition, which runs its handlers again.
    TransitionAnimation::addTransition();
    advance(2000);
    EXPECT_EQ(events.entries, std::vector<std::string>{"START_NEW_GAME"});
    EXPECT_FALSE(Startup::IS_QUICK_GAME);
    EXPECT_FALSE(Startup::IS_MULTIPLAYER_GAME);
    TransitionAnimation::finishTransition();
    advance(2000);

    // Both taps must be ignored: the log keeps its single entry, and the log-in form never gets a
    // parent.
    tapThrough(button("databankButton"));
    tapThrough(button("loginButton"));
    EXPECT_EQ(events.entries.size(), 1u);
    EXPECT_EQ(menu()->activeLoginScreen->parent(), nullptr);

    // The same databank tap that had no effect above now raises its event, which shows that the
    // menu was locked and the button itself was working.
    menu()->init();
    tapThrough(button("databankButton"));
    ASSERT_FALSE(events.entries.empty());
    EXPECT_EQ(events.entries.back(), "SHOW_DATABANK");
}

// Follows one button through both states. The tap on it opens the log-in form while logged out and
// the account settings while logged in.
TEST_F(MainTitleTest, LoggingInAndOutRecaptionsTheLogInButton) {
    boot();
    logInThroughTheScreen();
    EXPECT_EQ(title(button("loginButton")), "LOGGED IN");
    EXPECT_EQ(subtitle(button("loginButton")), "Pilot");
    EXPECT_EQ(counter(), "40 of 900 challengers online");

    tapThrough(button("loginButton"));
    auto settings = menu()->activeModifyAccountScreen;
    ASSERT_EQ(settings->parent(), menu());
    advance(100);
    tapThrough(settings->button("logOutButton"));
    EXPECT_EQ(settings->parent(), nullptr);
    EXPECT_EQ(title(button("loginButton")), "LOG IN");
    EXPECT_EQ(subtitle(button("loginButton")), "TO VOCABRAZOR");
    // Logging out also blanks the form, so the next person at the device does not find the earlier
    // name and password in it.
    EXPECT_EQ(menu()->activeLoginScreen->field("usernameEntry").text(), "");
    EXPECT_EQ(menu()->activeLoginScreen->field("passwordEntry").text(), "");
}

// A remembered login has to be stored before booting, because the menu picks it up as it is built.
TEST_F(MainTitleTest, ARestoredLoginShowsNoCountsAndAMenuMadeAnewRemembersNothing) {
    UserAuthentication::SALT = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH";
    UserAuthentication::rememberLogin("Pilot", "0123");
    boot();
    EXPECT_EQ(title(button("loginButton")), "LOGGED IN");
    // The counts reached the screen with the login answer in the test above; here `reply` is left
    // empty, so there is nothing to show.
    EXPECT_EQ(counter(), "");
    EXPECT_EQ(menu()->activeLoginScreen->field("usernameEntry").text(), "Pilot");

    UserAuthentication::forgetLogin();
    // Building a second menu while the static login flag is still set must not write the name back
    // into storage. Forgetting a login therefore clears what is remembered but leaves the running
    // session logged in.
    auto another = std::make_shared<MainTitle>();
    EXPECT_EQ(UserAuthentication::rememberedUsername(), "");
    EXPECT_TRUE(UserAuthentication::hasAuthenticated);
}

// The alerts come from a static dispatcher and not from the display tree, so taking the menu off
// the stage does not cut it off from them.
TEST_F(MainTitleTest, StatusAlertsDriveTheBeaconAndOpenTheNewsEvenWhileHidden) {
    boot();
    UserAuthentication::username = "Pilot";
    // The beacon follows the count: 2 lights it and the 0 further down puts it out. The news flag
    // is separate and decides whether a panel opens.
    alert(true, 2, false);
    EXPECT_TRUE(menu()->getChildByName("notifyBeacon")->visible());
    EXPECT_EQ(newsPanels(), 0);

    // Keeps the menu alive after its parent lets go of it.
    auto held = root->mainMenu();
    root->removeChild(menu());
    alert(true, 0, true);
    EXPECT_FALSE(menu()->getChildByName("notifyBeacon")->visible());
    EXPECT_EQ(newsPanels(), 1);
    advance(100);
    bool askedForNews = false;
    // The question mark in the prefix requires the address to carry a query, whose contents are
    // not compared.
    for (const auto& r : server->requests())
        askedForNews |= r.url.starts_with(BASE + "info.php?");
    EXPECT_TRUE(askedForNews);

    // Logged out: the beacon goes and the menu stops listening until its next init.
    alert(true, 3, false);
    alert(false, 3, true);
    EXPECT_FALSE(menu()->getChildByName("notifyBeacon")->visible());
    // A menu still listening would light the beacon for a count of 3 and open a second panel, so
    // both checks below fail if the listener remains.
    alert(true, 3, true);
    EXPECT_FALSE(menu()->getChildByName("notifyBeacon")->visible());
    EXPECT_EQ(newsPanels(), 1);
}

// The addresses must be percent-encoded as a whole, since the text holds characters such as # and
// & that would otherwise end or split the query.
TEST_F(MainTitleTest, ShareAndTweetHandWholeAddressesToTheBrowserAndQuitExits) {
    boot();
    tap(button("twitterButton"));
    tap(button("facebookButton"));
    // Has to stop the test on a mismatch, because the next lines index both entries.
    ASSERT_EQ(opened.size(), 2u);
    const std::string tweet = opened[0];
    ASSERT_TRUE(tweet.starts_with(MainTitle::TWEET_PAGE + "?text="));
    // Decoding the part after the question mark and comparing plain text checks the encoding
    // without fixing its exact spelling. The share address below is compared encoded: ":" becomes
    // %3A and "/" becomes %2F.
    const auto query = pf::URLVariables::decode(tweet.substr(tweet.find('?') + 1));
    EXPECT_EQ(*query.get("text"),
              "I'm playing #Vocabrazor, where words are my weapons! Come challenge me in a "
              "lexical battle of wits, or play solo to unlock the mysteries of the Rudodaroda and "
              "shape the future of humanity!  " +
                  SITE);
    EXPECT_EQ(opened[1], MainTitle::SHARE_PAGE + "?u=https%3A%2F%2Fsite.test%2F");

    UserAuthentication::hasAuthenticated = true;
    UserAuthentication::username = "Pilot & Co";
    // `shareText()` returns the text before encoding, so the ampersand in the name appears
    // unchanged.
    EXPECT_NE(MainTitle::shareText().find("Come challenge me, Pilot & Co, in a lexical"),
              std::string::npos);

    tap(*menu()->quitGame);
    // Quitting only sets a request on the application, which lets the test go on and read it.
    EXPECT_TRUE(pf::Application::current().quitRequested());
}

// The notice plays up to a waiting frame, holds there until its button is tapped, then runs on to
// its last frame and reports completion once.
TEST_F(MainTitleTest, TheSoundNoticeWaitsForItsButtonAndCompletesOnce) {
    boot();
    auto& sounds = static_cast<pf::SilentSoundEngine&>(pf::soundEngine());
    // Matches part of the recorded name, so a sound counts even if the engine stores it with a
    // longer name.
    const auto played = [&sounds](const std::string& name) {
        int n = 0;
        for (const auto& p : sounds.plays())
            n += p.name.find(name) != std::string::npos;
        return n;
    };
    Startup::DEVICE_QUALITY = "high";
    // Taken before the notice is added, so the expected growth of 2 is the notice plus its flash.
    const size_t before = root->children().size();
    auto notice = std::make_shared<AudioRecommended>();
    root->addChild(notice);
    EventLog done;
    done.listen(*notice, pf::Event::COMPLETE);
    // The clip begins on frame 1, hence the minus one: if the waiting frame were 30, 29 steps
    // would reach it.
    runFrames(AudioRecommended::WAIT_FRAME - 1);
    EXPECT_EQ(notice->currentFrame(), AudioRecommended::WAIT_FRAME);
    EXPECT_EQ(played("lootTune0"), 1);
    EXPECT_EQ(played("alert1"), 0);
    // The white flash goes over the notice.
    EXPECT_EQ(root->children().size(), before + 2);
    auto& ok = *notice->child<SquareButton>("audioOK");
    EXPECT_EQ(title(ok), "GOT IT");
    EXPECT_EQ(subtitle(ok), "LET'S GO");

    // Ten more frames without a tap must not move the clip, which separates a real stop from a
    // frame that merely happened to be current.
    runFrames(10);
    EXPECT_EQ(notice->currentFrame(), AudioRecommended::WAIT_FRAME);
    tap(ok);
    runFrames(60);
    EXPECT_EQ(played("alert1"), 1);
    EXPECT_EQ(notice->currentFrame(), AudioRecommended::DONE_FRAME);
    EXPECT_EQ(done.entries, std::vector<std::string>{pf::Event::COMPLETE});
}

} // namespace
} // namespace vz::test
