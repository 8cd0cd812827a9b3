/*
 * Runs InfoPanel against a fake transport and checks which address each kind of page asks for, how
 * a reply replaces the loading notice, and how links, buttons and the history move between pages.
 * A test registers replies first, then calls loadInfo, then runs frames, because the panel shows
 * nothing of a reply until frames have run. The fake also records the requests, so a test can
 * compare what was asked with what is shown. Server addresses and login data are static members of
 * UserAuthentication, so panels a test creates itself use the same ones as the fixture's panel.
 */
#include "art/ArtLibrary.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/http_fake.hpp"
#include "platform/renderer.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"
#include "ui/InfoPanel.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

// Both server addresses end in a slash because page names are appended to them directly.
const std::string DATA = "https://data.test/1.0.0/";
const std::string WEB = "https://www.test/";
const std::string INFO = DATA + "info.php";
const std::string DEFINE = DATA + "define.php";

// The fixture holds its own pointer to the panel, so a test can still ask for the panel's parent
// after the panel has closed and left the screen.
class InfoPanelTest : public RuntimeFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        UserAuthentication::AUTH_SERVER = DATA;
        UserAuthentication::WEB_SERVER = WEB;
        // The space is needed by the news case below, which expects it in the address as %20.
        UserAuthentication::username = "pilot one";
        UserAuthentication::passwordHash = std::string(40, 'a');
        pf::setTransport(fake);
        screen = std::make_shared<pf::Sprite>();
        stage().addChild(screen);
        panel = std::make_shared<InfoPanel>();
        screen->addChild(panel);
    }
    void TearDown() override {
        stage().removeChildren();
        panel.reset();
        // The transport is set through a free function and does not belong to the fixture, so
        // without this call the fake would stay installed after the test.
        pf::setTransport(nullptr);
        RuntimeFixture::TearDown();
    }
    // Serves a page that shows its own name and links to each of the given link texts.
    void page(const std::string& address, const std::string& name,
              const std::vector<std::string>& links = {}) {
        // The name gets a paragraph of its own so that shownText can cut it off at the first
        // paragraph break.
        std::string html = "<p>" + name + "</p>";
        for (const auto& link : links)
            html += "<p><a href=\"event:" + link + "\">go</a></p>";
        // The address is registered without a query: a page for DEFINE also answers DEFINE +
        // "?w=cat".
        fake->answer(address, 200, html);
    }
    // The page's first paragraph: its name.
    std::string shownText() const {
        const std::string text = panel->infoText()->text();
        // Paragraphs are separated by a carriage return in the field's text. Without one, find
        // gives npos and substr returns the whole text.
        return text.substr(0, text.find('\r'));
    }
    // A button counts as shown when the panel is its parent. The button object must exist even
    // while hidden, since its parent is read without a null check.
    bool has(const std::shared_ptr<SquareButton>& button) const {
        return button->parent() == panel.get();
    }
    // Raises the link event on the text field itself, so no test needs to know where the link is
    // drawn. The text is what follows "event:" in the href, and the two frames let the reply
    // arrive.
    void follow(const std::string& linkText) {
        panel->infoText()->dispatchEvent(pf::TextEvent(pf::TextEvent::LINK, linkText));
        runFrames(2);
    }

    std::shared_ptr<pf::FakeTransport> fake = std::make_shared<pf::FakeTransport>();
    std::shared_ptr<pf::Sprite> screen;
    std::shared_ptr<InfoPanel> panel;
};

// The history entry is the kind, a colon and the argument exactly as given, while the address
// carries a lower-case, percent-encoded form: "Rock & Roll=1" becomes rock%20%26%20roll%3D1. An
// unknown kind falls back to the information page without a query.
TEST_F(InfoPanelTest, EachKindAsksItsAddressAndRecordsItsFirstEntry) {
    struct Case {
        std::string kind, argument, url, entry;
    };
    const std::vector<Case> cases = {
        {"define", "QUARTZ", DEFINE + "?w=quartz", "define:QUARTZ"},
        {"define", "Rock & Roll=1", DEFINE + "?w=rock%20%26%20roll%3D1", "define:Rock & Roll=1"},
        {"legal", "ignored", WEB + "legalFormatted.html", "legal:ignored"},
        {"news", "", INFO + "?p=pilot%20one&a=" + std::string(40, 'a'), "news:"},
        {"allNews", "", INFO, "allNews:"},
        {"info", "credits", INFO, "info:credits"},
        {"whatever", "x", INFO, "whatever:x"},
    };
    for (const auto& c : cases) {
        // A new panel for each case starts with an empty history, so one load must leave one entry
        // at index 0.
        InfoPanel viewer;
        viewer.loadInfo(c.kind, c.argument);
        EXPECT_EQ(viewer.infoLoaderURL(), c.url) << c.kind;
        // Stops the test here if nothing was requested, because back() on an empty container is
        // undefined.
        ASSERT_FALSE(fake->requests().empty());
        EXPECT_EQ(fake->requests().back().url, c.url) << c.kind;
        EXPECT_EQ(fake->requests().back().method, "GET");
        EXPECT_EQ(viewer.navigationHistory(), std::vector<std::string>{c.entry});
        EXPECT_EQ(viewer.navigationIndex(), 0);
    }
}

TEST_F(InfoPanelTest, ThePageReplacesTheNoticeInsideTheArtWithOnlyTheCloseButton) {
    page(INFO, "Welcome back, pilot.");
    panel->loadInfo("allNews");
    ASSERT_EQ(panel->numChildren(), 1);
    // Kept in a local so that its parent can still be checked once the page has taken its place.
    auto notice = panel->loadingNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(panel->getChildAt(0), notice);
    EXPECT_TRUE(notice->isPlaying());
    EXPECT_EQ(notice->currentFrame(), 1);

    runFrames(2);
    EXPECT_EQ(shownText(), "Welcome back, pilot.");
    EXPECT_EQ(notice->parent(), nullptr);
    ASSERT_EQ(panel->numChildren(), 3);
    const auto& art = *panel->getChildAt(0);
    const auto& pane = *panel->infoPane();
    EXPECT_EQ(panel->getChildAt(1).get(), &pane);
    EXPECT_EQ(pane.x(), 22);
    EXPECT_EQ(pane.y(), 22);
    // The sizes follow from the art. With the pane at x 22, its right edge stays within 640 for
    // art up to 862 wide: 22 + 862 - 244 = 640. The text is 36 narrower than the pane.
    EXPECT_DOUBLE_EQ(pane.contentWidth(), art.width() - 244);
    EXPECT_DOUBLE_EQ(pane.scrollHeight(), art.height() - 248);
    EXPECT_DOUBLE_EQ(panel->infoText()->width(), art.width() - 280);
    EXPECT_TRUE(has(panel->closeInfoButton()));
    EXPECT_FALSE(has(panel->navigateBackButton()));
    EXPECT_FALSE(has(panel->navigateForwardButton()));
    // The pane and the buttons stay inside the design area.
    EXPECT_LE(pane.x() + pane.contentWidth(), 640);
    EXPECT_LE(pane.y() + pane.scrollHeight(), panel->closeInfoButton()->y());
}

TEST_F(InfoPanelTest, LinksBackAndForwardWalkTheHistory) {
    page(INFO, "Front page", {"define:cat", "bare"});
    page(DEFINE, "Cat: a small feline.");
    panel->loadInfo("info");
    runFrames(2);

    // Only the first two fields of a link choose the page, so this asks for "cat", but the history
    // keeps the whole link text.
    follow("define:cat:ignored");
    EXPECT_EQ(fake->requests().back().url, DEFINE + "?w=cat");
    EXPECT_EQ(shownText(), "Cat: a small feline.");
    follow("bare");
    EXPECT_EQ(fake->requests().back().url, INFO) << "a bare word opens the information page";
    EXPECT_EQ(panel->navigationHistory(),
              (std::vector<std::string>{"info:", "define:cat:ignored", "bare"}));
    EXPECT_TRUE(has(panel->navigateBackButton()));
    EXPECT_FALSE(has(panel->navigateForwardButton()));

    // The index goes from 2 to 1, the middle of three entries, so both buttons are shown. The next
    // step back reaches 0, where only forward is left.
    panel->navigateBack();
    runFrames(2);
    EXPECT_EQ(shownText(), "Cat: a small feline.");
    EXPECT_TRUE(has(panel->navigateBackButton()));
    EXPECT_TRUE(has(panel->navigateForwardButton()));
    panel->navigateBack();
    runFrames(2);
    EXPECT_EQ(shownText(), "Front page");
    EXPECT_FALSE(has(panel->navigateBackButton()));
    EXPECT_TRUE(has(panel->navigateForwardButton()));
    panel->navigateForward();
    runFrames(2);
    EXPECT_EQ(shownText(), "Cat: a small feline.");
    EXPECT_EQ(panel->navigationIndex(), 1);
    EXPECT_EQ(panel->navigationHistory().size(), 3u) << "back and forward keep the history";

    // A new link from the first page drops every page that was forward of it.
    panel->navigateBack();
    runFrames(2);
    // The index is 0 here, so the entries at 1 and 2 are dropped before the new one is added. It
    // becomes the last entry, which is why forward disappears.
    follow("define:dog");
    EXPECT_EQ(panel->navigationHistory(), (std::vector<std::string>{"info:", "define:dog"}));
    EXPECT_TRUE(has(panel->navigateBackButton()));
    EXPECT_FALSE(has(panel->navigateForwardButton()));
}

TEST_F(InfoPanelTest, TheButtonsNavigateAndClose) {
    page(INFO, "Front page");
    page(DEFINE, "Definition");
    panel->loadInfo("info");
    runFrames(2);
    follow("define:word");
    ASSERT_TRUE(has(panel->navigateBackButton()));
    // Finds the click point from the button's bounds, so the test does not depend on where the
    // panel places its buttons.
    auto centre = [](const pf::DisplayObject& o) {
        auto b = o.getBounds(nullptr);
        return pf::Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    auto back = centre(*panel->navigateBackButton());
    clickAt(back.x, back.y);
    runFrames(2);
    EXPECT_EQ(shownText(), "Front page");
    // Looked up only now because the forward button joins the panel once there is a page ahead,
    // which is after the step back.
    auto forward = centre(*panel->navigateForwardButton());
    clickAt(forward.x, forward.y);
    runFrames(2);
    EXPECT_EQ(shownText(), "Definition");
    auto close = centre(*panel->closeInfoButton());
    clickAt(close.x, close.y);
    EXPECT_EQ(panel->parent(), nullptr);
}

TEST_F(InfoPanelTest, AnEmptyReplyClosesThePanel) {
    fake->answer(INFO, 200, "");
    panel->loadInfo("info");
    runFrames(2);
    EXPECT_EQ(panel->parent(), nullptr);

    auto second = std::make_shared<InfoPanel>();
    screen->addChild(second);
    page(DEFINE, "A page");
    second->loadInfo("define", "word");
    runFrames(2);
    ASSERT_EQ(second->parent(), screen.get());
    // The news address is INFO with a query, so the empty reply registered above answers it.
    second->infoText()->dispatchEvent(pf::TextEvent(pf::TextEvent::LINK, "news"));
    runFrames(2);
    EXPECT_EQ(second->parent(), nullptr) << "also for a page reached through a link";
}

TEST_F(InfoPanelTest, AFailedRequestShowsTheErrorUntilTapped) {
    panel->loadInfo("legal"); // nothing answers: the connection is refused
    runFrames(2);
    auto notice = panel->loadingNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->currentLabel(), "errorState");
    // The extra frames show that the notice rests on its error label and does not play on past it.
    runFrames(30);
    EXPECT_EQ(notice->currentLabel(), "errorState");
    EXPECT_EQ(panel->parent(), screen.get());
    // The centre of the 640 by 960 design area; a tap there on the failed notice closes the panel.
    clickAt(320, 480);
    EXPECT_EQ(panel->parent(), nullptr);
}

// Both addresses have a page, so a reply to the replaced request would show up as "Old page". The
// open count of zero shows that no request is left pending either.
TEST_F(InfoPanelTest, OnlyTheLatestRequestOfAnOpenPanelIsShown) {
    page(DEFINE, "Old page");
    page(INFO, "New page");
    panel->loadInfo("define", "old");
    panel->loadInfo("info");
    runFrames(3);
    EXPECT_EQ(shownText(), "New page");
    EXPECT_EQ(fake->openCount(), 0u);

    // A reply that arrives after the panel closed changes nothing.
    auto late = std::make_shared<InfoPanel>();
    screen->addChild(late);
    late->loadInfo("define", "late");
    // Closed before any frame has run, so the reply is still outstanding. The local pointer keeps
    // the panel alive for the checks that follow.
    late->closeWindow();
    runFrames(3);
    EXPECT_EQ(late->infoPane(), nullptr);
    EXPECT_EQ(late->infoText()->text(), "");
}

TEST_F(InfoPanelTest, PagesLoadNoImages) {
    fake->answer(INFO, 200,
                 "<p>Before<img src=\"https://images.test/x.png\">After</p>"
                 "<img src=\"http://images.test/y.png\"/>");
    panel->loadInfo("info");
    // More frames than a page needs, so that a request for an image would have time to appear in
    // the list.
    runFrames(10);
    EXPECT_EQ(shownText(), "BeforeAfter");
    ASSERT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(fake->requests()[0].url, INFO);
}

// Uses no fixture, so it registers the game classes itself. checkClipContract returns a list of
// strings, and an empty list means that nothing was found wrong.
TEST(PaneArtTest, TheNoticeHasItsErrorFramesAndTheViewerArtItsPageWindow) {
    registerGameClasses();
    ClipContract notice;
    notice.className = "communicatingScreen";
    notice.labels = {"errorState", "errorCredentials"};
    notice.poseLabels = {"errorState", "errorCredentials"};
    EXPECT_EQ(checkClipContract(notice), std::vector<std::string>{});
    ClipContract viewer;
    viewer.className = "infoPanelArt";
    EXPECT_EQ(checkClipContract(viewer), std::vector<std::string>{});
}

// Writes pictures without comparing them to anything; the test fails only if a snapshot cannot be
// made.
TEST_F(InfoPanelTest, SnapshotsOfAFetchedPageAndOfAFailure) {
    auto backdrop = std::make_shared<pf::Sprite>();
    backdrop->graphics().beginFill(0x2E3947);
    backdrop->graphics().drawRect(0, 0, 640, 960);
    backdrop->graphics().endFill();
    // Index 0 puts the backdrop beneath the panel that SetUp already added.
    screen->addChildAt(backdrop, 0);
    fake->answer(
        DEFINE, 200,
        "<p><font face=\"Audiowide\" size=\"30\" color=\"#FFCC99\">QUARTZ</font></p>"
        "<p><i>noun</i></p><br>"
        "<p>A hard, glassy mineral made of silicon and oxygen, found in many rocks. "
        "Clear quartz is called <b>rock crystal</b>; coloured kinds include amethyst and "
        "citrine.</p><br>"
        "<p>Worth <font color=\"#00FF00\">24 points</font> on the board: Q and Z are rare.</p><br>"
        "<p>See also: <a href=\"event:define:crystal\"><u>CRYSTAL</u></a>, "
        "<a href=\"event:define:silica\"><u>SILICA</u></a></p>");
    panel->loadInfo("define", "QUARTZ");
    runFrames(2);
    runFrames(20);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "info-panel.png").string()));

    auto failing = std::make_shared<InfoPanel>();
    screen->addChild(failing);
    failing->loadInfo("legal");
    // Taken before any frame runs, so the loading notice is still up. No reply is registered for
    // the legal page, and five frames later the error shows.
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "info-panel-loading.png").string()));
    runFrames(5);
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "info-panel-error.png").string()));
}

} // namespace
} // namespace vz::test
