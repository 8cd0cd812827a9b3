/*
 * Plays the store from the outside: a wallet asks a local server for its balance and product list,
 * a product button posts a transaction, and the status screen reports the outcome. The usual order
 * is logIn(), newWallet(), open(), then clicks, because the store belongs to the wallet in
 * Startup::CURRENT_IAP and its buttons come from the list. Replies must be queued before the
 * action that fetches them. Session, wallet and server address are process-wide statics, so the
 * fixture sets up its own and drops the wallet afterwards.
 */
#include "art/TimelineClip.hpp"
#include "core/CreditsLedger.hpp"
#include "core/DataManager.hpp"
#include "core/ProductTable.hpp"
#include "economy/IAP.hpp"
#include "economy/Store.hpp"
#include "economy/StoreScreen.hpp"
#include "economy/scripted_server.hpp"
#include "platform/navigate.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/text_field.hpp"
#include "platform/text_fonts.hpp"
#include "shell/GameClasses.hpp"
#include "support/root_fixture.hpp"
#include "ui/InfoPanel.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

// Parentheses give forty letters; braces would make a string of two characters.
const std::string HASH(40, 'c');
const std::string CREDITS = "credits.php";
const std::string TRANSACTION = "transaction.php";
// Prices of 5, 99, 100 and 1999 cents; the third product grants credits and loot tiles.
const std::string LIST = "11,a,5,1000,0,uncommon_credits,13421772|12,b,99,0,25,rare_loot,14548821|"
                         "13,c,100,2500000,10,epic_credits,4513075|14,d,1999,0,500,legendary_loot,"
                         "13049737";

// Returns a marker for an absent field, so a comparison fails with a readable message instead of
// dereferencing null.
std::string textOf(art::TimelineClip& clip, const std::string& field) {
    auto text = clip.child<pf::TextField>(field);
    return text ? text->text() : "<no field>";
}

// The store of a wallet over credits.php and transaction.php on 127.0.0.1, with the browser
// recorded instead of opened.
class StoreTest : public RootFixture {
protected:
    // Runs once, before the first test's SetUp, so the classes are registered by the time a screen
    // is built.
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        RootFixture::SetUp();
        folder = testFolder("vz-store");
        // Set before the DataManager is created, so that whatever it stores lands in this test's
        // own folder.
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        pf::setNavigateRecorder([this](const std::string& url) { opened.push_back(url); });
        // The queued reply serves the balance read that a new wallet makes, and later requests get
        // the product list. A test that expects another balance read has to queue a balance for
        // it, or the wallet receives the list.
        server.answer(CREDITS, {"OK:0"});
        server.fallback(CREDITS, LIST);
    }
    void TearDown() override {
        // Tests of wide and tall windows change the visible area.
        Startup::setVisibleArea(Startup::visibleArea(640, 960));
        // The recorder captures this fixture, so it must be removed before the fixture is
        // destroyed.
        pf::setNavigateRecorder({});
        // The wallet and the data go first, then the shared objects are closed, and only then is
        // the folder beneath them deleted.
        Startup::CURRENT_IAP.reset();
        Startup::CURRENT_DATA.reset();
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
        RootFixture::TearDown();
    }
    static void logIn() {
        // The space in the name lets the request checks see that it is sent encoded, as %20.
        UserAuthentication::username = "pilot one";
        UserAuthentication::passwordHash = HASH;
        UserAuthentication::hasAuthenticated = true;
    }
    // A wallet whose first balance read has been answered.
    IAP& newWallet() {
        // Stored in Startup before waiting, because settle() looks the wallet up there.
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        settle();
        return *Startup::CURRENT_IAP;
    }
    // A fatal assertion needs a function returning void, which is why this is separate from
    // newWallet(). On a timeout it leaves only this function; the calling test carries on.
    void settle() {
        ASSERT_TRUE(
            runUntil(rt, [&] { return !Startup::CURRENT_IAP->isProcessingCreditTransaction(); }));
    }
    Store& store() { return Startup::CURRENT_IAP->store(); }
    // Valid only once a status screen has been created; statusShown() therefore checks the pointer
    // first.
    art::TimelineClip& status() { return *store().statusScreen(); }
    // The status screen can outlive its time on display, so being a child of the root is what
    // counts as shown.
    bool statusShown() { return store().statusScreen() && status().parent() == &root(); }
    // Opens the store and waits for the list's answer.
    void open() {
        // The list request occupies the same slot as a balance read, so settle() covers it too. If
        // the store refuses to ask, the slot is already free or held by another request.
        Startup::CURRENT_IAP->showPurchaseScreen();
        settle();
    }
    // Sends the event straight to the button, skipping hit testing, so it works even when
    // something covers the button. Tests about taps use clickAt() instead. A position outside the
    // list throws.
    void clickProduct(int position) {
        auto& button = *store().storeScreen()->productButtons().at(position);
        button.dispatchEvent(pf::Event(ButtonClass::BUTTON_CLICK));
    }
    void clickAction() {
        status()
            .child<SquareButton>("actionButton")
            ->dispatchEvent(pf::Event(ButtonClass::BUTTON_CLICK));
    }
    void awaitStatus(const std::string& text) {
        EXPECT_TRUE(runUntil(rt, [&] { return textOf(status(), "statusText") == text; }))
            << textOf(status(), "statusText");
    }
    // Checks only that the picture could be written; nothing compares its content.
    void writeSnapshot(const std::string& name) {
        pf::textContext();
        runFrames(2);
        const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(pf::snapshot(stage(), (dir / name).string()));
    }

    std::filesystem::path folder;
    // Built anew with the fixture of each test, which also points AUTH_SERVER at the new server
    // and so undoes a test that cleared it.
    ScriptedServer server{{CREDITS, TRANSACTION}};
    std::vector<std::string> opened;
};

// The price arrives as text in whole cents; below a dollar it needs a leading zero and two digits,
// so 5 becomes $0.05.
TEST_F(StoreTest, ListPricesAreLabelledInDollarsAndCents) {
    for (auto [cents, label] : std::vector<std::pair<std::string, std::string>>{
             {"5", "$0.05"}, {"99", "$0.99"}, {"100", "$1.00"}, {"1999", "$19.99"}, {"0", "$0.00"}})
        EXPECT_EQ(ProductTable::priceLabel(cents), label) << cents;
}

// A list that cannot be read says something unexpected happened; no answer at all says the server
// could not be reached.
TEST_F(StoreTest, AnUnreadableListShowsTryLaterAndLeavesTheSlotFree) {
    logIn();
    newWallet();
    const std::string& unreadable = Store::TRY_LATER_TEXT;
    // The unreadable lists are a refusal, an empty reply, a trailing separator that adds an empty
    // product, a product with six of its seven fields, and a word where a number belongs. One bad
    // product rejects the whole list.
    for (const auto& [reply, told] : std::vector<std::pair<std::string, std::string>>{
             {"fail", unreadable},
             {"", unreadable},
             {LIST + "|", unreadable},
             {"11,a,5,1000,0,uncommon_credits", unreadable},
             {"11,a,5,lots,0,uncommon_credits,1", unreadable},
             {ScriptedServer::SERVER_ERROR, Store::NO_SERVER_TEXT},
             {"<no server>", Store::NO_SERVER_TEXT}}) {
        store().hidePurchaseScreen();
        server.answer(CREDITS, {reply});
        // Nothing restores the address within this test, so this case has to stay last. Its queued
        // reply is never fetched.
        if (reply == "<no server>") UserAuthentication::AUTH_SERVER.clear();
        open();
        EXPECT_FALSE(Startup::CURRENT_IAP->isProcessingCreditTransaction()) << reply;
        EXPECT_TRUE(statusShown()) << reply;
        EXPECT_EQ(textOf(status(), "purchaseTitle"), Store::TRY_LATER) << reply;
        EXPECT_EQ(textOf(status(), "statusText"), told) << reply;
        EXPECT_EQ(textOf(*status().child<SquareButton>("actionButton"), "title"), "CONTINUE");
        EXPECT_FALSE(IAP::isPurchaseScreenShowing()) << reply;
    }
    EXPECT_EQ(store().products().size(), 8u) << "the initial table stays";
}

TEST_F(StoreTest, WhileACreditsRequestIsInFlightTheStoreAsksForNothing) {
    logIn();
    newWallet();
    // Holding the reply keeps the refresh in flight while the store is opened, so the refusal does
    // not depend on timing. The server stops waiting by itself after five seconds.
    server.hold(CREDITS);
    Startup::CURRENT_IAP->getCredits(true);
    Startup::CURRENT_IAP->showPurchaseScreen();
    EXPECT_EQ(textOf(status(), "purchaseTitle"), Store::TRY_LATER);
    server.hold(CREDITS, false);
    settle();
    EXPECT_EQ(server.count(CREDITS), 2u) << "the first read and the refresh only";
}

TEST_F(StoreTest, NobodyLoggedInGetsTheListAndThenIsAskedToLogIn) {
    newWallet();
    open();
    // The list is requested even without a session, with empty name and hash; the log-in prompt
    // comes only after the answer.
    EXPECT_EQ(server.requests(CREDITS).back(), "u=&p=&l=YES");
    EXPECT_EQ(textOf(status(), "purchaseTitle"), Store::LOG_IN);
    EXPECT_EQ(textOf(status(), "statusText"), Store::LOG_IN_CREDITS_TEXT);
    EXPECT_FALSE(IAP::isPurchaseScreenShowing());
}

TEST_F(StoreTest, TheListReplacesTheTableAndCaptionsTheButtons) {
    logIn();
    newWallet();
    open();
    EXPECT_EQ(server.requests(CREDITS).back(), "u=pilot%20one&p=" + HASH + "&l=YES");
    ASSERT_TRUE(IAP::isPurchaseScreenShowing());
    EXPECT_FALSE(statusShown());
    const auto& buttons = store().storeScreen()->productButtons();
    ASSERT_EQ(buttons.size(), 4u);
    // A product that grants both is captioned by its credits: the third also carries 10 loot
    // tiles, which the caption leaves out.
    const std::vector<std::pair<std::string, std::string>> captions = {
        {"$0.05", "1,000 Credits"},
        {"$0.99", "25 Loot Tiles"},
        {"$1.00", "2,500,000 Credits"},
        {"$19.99", "500 Loot Tiles"}};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(textOf(*buttons[i], "title"), captions[i].first);
        EXPECT_EQ(textOf(*buttons[i], "subtitle"), captions[i].second);
        // The action id is the product's position in the table, not the id the server gave it.
        EXPECT_EQ(buttons[i]->actionID, std::to_string(i));
    }
    EXPECT_EQ(store().products()[3].colour, 13049737u);
    writeSnapshot("store.png");

    // A tap on the note opens the legal page inside the store.
    const auto screen = store().storeScreen();
    const auto note = screen->getChildByName("storeNote")->getBounds(nullptr);
    clickAt(note.x + note.width / 2, note.y + note.height / 2);
    // The viewer is added on top, so it is the last child of the store screen.
    auto viewer =
        std::dynamic_pointer_cast<InfoPanel>(screen->getChildAt(screen->numChildren() - 1));
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->infoLoaderURL(), UserAuthentication::WEB_SERVER + "legalFormatted.html");
    viewer->closeWindow();

    // The back button hides the store; the next opening reuses the screen.
    screen->titleBar()->backButton()->dispatchEvent(pf::Event(ButtonClass::BUTTON_CLICK));
    EXPECT_FALSE(IAP::isPurchaseScreenShowing());
    open();
    // The same pointer shows that hiding keeps the screen and that a second list does not build
    // another.
    EXPECT_EQ(store().storeScreen(), screen);
    EXPECT_TRUE(IAP::isPurchaseScreenShowing());
}

// The store and its status screen are modal: a tap beside them, in the margins of a wide or tall
// window, never reaches the menu beneath; their own buttons still take theirs.
TEST_F(StoreTest, ATapBesideTheStoreOrItsStatusNeverReachesTheScreenBeneath) {
    int heard = 0;
    auto beneath = tapCounter(heard);
    root().addChild(beneath);
    // A 1920x1080 window shows design units -533..1173 across and 0..960 down.
    Startup::setVisibleArea(Startup::visibleArea(1920, 1080));
    logIn();
    newWallet();
    open();
    ASSERT_TRUE(IAP::isPurchaseScreenShowing());
    const auto tapAround = [&] {
        // The first four points lie in the margins left and right of the 640-unit design; the last
        // two are inside it, near the bottom edge.
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {-500, 500}, {-150, 900}, {900, 100}, {1150, 700}, {320, 955}, {20, 900}})
            clickAt(x, y);
    };
    tapAround();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(IAP::isPurchaseScreenShowing());
    server.answer(TRANSACTION, {"OK:token"});
    // A real tap at the button's centre, which proves that the cover stopping other taps does not
    // stop this one.
    const auto b = store().storeScreen()->productButtons().at(0)->getBounds(nullptr);
    clickAt(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(textOf(status(), "purchaseTitle"), Store::IN_PROGRESS);
    awaitStatus(Store::REDIRECT_TEXT);
    tapAround();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(statusShown());
}

TEST_F(StoreTest, APurchaseOpensThePaymentPageAndContinueReadsTheBalance) {
    logIn();
    newWallet();
    open();
    // The slash and equals sign show where encoding happens: the token is kept as received and is
    // escaped only in the page address, as tok%2Fen%3D1.
    server.answer(TRANSACTION, {"OK:tok/en=1"});
    clickProduct(2);
    EXPECT_FALSE(IAP::isPurchaseScreenShowing());
    EXPECT_EQ(textOf(status(), "purchaseTitle"), Store::IN_PROGRESS);
    EXPECT_EQ(textOf(status(), "statusText"), Store::SUBMITTING_TEXT);
    awaitStatus(Store::REDIRECT_TEXT);
    // The form carries the third product of the list: 100 cents, 2500000 credits, 10 loot tiles,
    // id 13.
    EXPECT_EQ(server.requests(TRANSACTION).at(0),
              "u=pilot%20one&p=" + HASH + "&a=100&c=2500000&l=10&i=13&s=PRETRANSACTION");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], UserAuthentication::AUTH_SERVER +
                             "purchaseCredits.html?a=100&e=tok%2Fen%3D1&i=13&c=2500000&l=10");
    EXPECT_EQ(store().transactionToken(), "tok/en=1");
    auto& button = *status().child<SquareButton>("actionButton");
    EXPECT_EQ(textOf(button, "subtitle"), "TRANSACTION COMPLETE");
    writeSnapshot("store_purchase_status.png");

    EventLog events;
    // Listening starts only now, so updates from the first balance read are not counted.
    events.listen(root(), CreditsLedger::CREDITS_UPDATED);
    const auto reads = server.count(CREDITS);
    // Without this reply the balance read would be answered with the product list.
    server.answer(CREDITS, {"OK:2500000"});
    clickAction();
    EXPECT_FALSE(statusShown());
    settle();
    EXPECT_EQ(server.count(CREDITS), reads + 1);
    EXPECT_EQ(server.requests(CREDITS).back(), "u=pilot%20one&p=" + HASH + "&i=NO");
    EXPECT_EQ(events.entries.size(), 1u);
    EXPECT_EQ(Startup::CURRENT_IAP->serverCredits(), 2500000);
}

TEST_F(StoreTest, WithoutABrowserThePurchaseGoesOnWithTheWholeAddressToCopy) {
    logIn();
    newWallet();
    open();
    // The token has 64 characters, none of which needs escaping, so a shortened address would fail
    // the comparison below.
    server.answer(TRANSACTION, {"OK:tok-" + std::string(60, '7')});
    // No browser can be started: nothing is recorded and xdg-open is nowhere on the path.
    pf::setNavigateRecorder({});
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const auto nowhere = folder / "no-programs";
    std::filesystem::create_directories(nowhere);
    setenv("PATH", nowhere.c_str(), 1);
    clickProduct(2);
    // The token appears once the answer has been handled, so the path is put back only after that.
    ASSERT_TRUE(runUntil(rt, [&] { return !store().transactionToken().empty(); }));
    setenv("PATH", path.c_str(), 1);

    EXPECT_EQ(textOf(status(), "purchaseTitle"), Store::IN_PROGRESS);
    EXPECT_EQ(textOf(*status().child<SquareButton>("actionButton"), "subtitle"),
              "TRANSACTION COMPLETE");
    const std::string address = UserAuthentication::AUTH_SERVER +
                                "purchaseCredits.html?a=100&e=tok-" + std::string(60, '7') +
                                "&i=13&c=2500000&l=10";
    auto text = status().child<pf::TextField>("statusText");
    // The address must be complete and stand alone on the last line, where the player can select
    // it.
    ASSERT_TRUE(text->text().ends_with("\n" + address)) << text->text();
    EXPECT_TRUE(text->selectable());
    EXPECT_TRUE(text->mouseEnabled());
    writeSnapshot("store_no_browser.png");
}

TEST_F(StoreTest, AnAnswerAfterCancelStillShowsTheRedirectAndOpensThePage) {
    logIn();
    newWallet();
    open();
    server.answer(TRANSACTION, {"OK:later"});
    // Held before the click, so the answer cannot arrive ahead of the cancel.
    server.hold(TRANSACTION);
    clickProduct(0);
    EXPECT_EQ(textOf(*status().child<SquareButton>("actionButton"), "title"), "CANCEL");
    // Waits until the server has the request, so the cancel really happens with a purchase in
    // flight.
    ASSERT_TRUE(runUntil(rt, [&] { return server.count(TRANSACTION) == 1; }));
    clickAction();
    EXPECT_FALSE(statusShown());
    server.hold(TRANSACTION, false);
    awaitStatus(Store::REDIRECT_TEXT);
    // awaitStatus() reads the text even of a hidden screen, so being shown again needs its own
    // check.
    EXPECT_TRUE(statusShown());
    EXPECT_EQ(opened.size(), 1u);
}

// Opened over the battle in a window wider or taller than the design, the store takes every tap
// of the visible area, before and after a resize.
TEST_F(StoreTest, TheStoreTakesEveryTapOfAWideWindow) {
    int heard = 0;
    auto beneath = tapCounter(heard);
    root().addChild(beneath);
    logIn();
    newWallet();
    Startup::setVisibleArea(Startup::visibleArea(1280, 1024));
    open();
    ASSERT_TRUE(IAP::isPurchaseScreenShowing());
    struct Window {
        int width, height;
    };
    // The first size is the one the store was opened in; the other two resize it while open, to a
    // wider window and then a tall one.
    for (const Window w : {Window{1280, 1024}, Window{2560, 1080}, Window{640, 1600}}) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        Startup::setVisibleArea(Startup::visibleArea(w.width, w.height));
        const auto& area = Startup::DEVICE_RECT;
        // The taps land 4 units inside the visible area, at the left edge and in the bottom right
        // corner, where a cover that is too small would let them through.
        for (const auto& [x, y] : {std::pair{area.x + 4, area.y + 500},
                                   std::pair{area.right() - 4, area.bottom() - 4}}) {
            clickAt(x, y);
        }
    }
    EXPECT_EQ(heard, 0);
}

TEST_F(StoreTest, ARefusedOrUnansweredPurchaseShowsWhy) {
    logIn();
    newWallet();
    open();
    // Only the leading FAIL: is cut off, so a later colon in the reason survives, and a bare
    // "fail" is shown as it is. The empty text marks the case whose wording includes a variable
    // failure message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"FAIL:Card refused: try again", "Card refused: try again"},
        {"fail", "fail"},
        {ScriptedServer::SERVER_ERROR, ""}};
    for (const auto& [answer, shown] : cases) {
        server.answer(TRANSACTION, {answer});
        // Each purchase hides the store and cancelling does not bring it back, so every round
        // opens it again.
        open();
        clickProduct(1);
        ASSERT_TRUE(runUntil(rt, [&] {
            return textOf(status(), "purchaseTitle") == Store::FAILED;
        })) << answer;
        const std::string text = textOf(status(), "statusText");
        if (shown.empty()) {
            EXPECT_TRUE(text.starts_with(Store::NO_CONNECTION_TEXT + "  ")) << text;
            EXPECT_GT(text.size(), Store::NO_CONNECTION_TEXT.size() + 2) << "with the failure";
        } else {
            EXPECT_EQ(text, shown);
        }
        EXPECT_EQ(textOf(*status().child<SquareButton>("actionButton"), "title"), "CANCEL");
        clickAction();
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Startup::CURRENT_IAP->getCredits(), 0) << "no failure changes the balance";
}

TEST_F(StoreTest, LootTilesNeedALogInAndSendNothing) {
    logIn();
    newWallet();
    open();
    // The session ends after the store is open, because without one the store would not have been
    // shown at all.
    UserAuthentication::hasAuthenticated = false;
    clickProduct(1);
    EXPECT_EQ(textOf(status(), "purchaseTitle"), Store::LOG_IN);
    EXPECT_EQ(textOf(status(), "statusText"), Store::LOG_IN_LOOT_TEXT);
    EXPECT_TRUE(IAP::isPurchaseScreenShowing()) << "the store stays beneath";
    // A few frames give a wrongly started request the chance to go out before the count is
    // checked.
    runFrames(3);
    EXPECT_EQ(server.count(TRANSACTION), 0u);
}

} // namespace
} // namespace vz::test
