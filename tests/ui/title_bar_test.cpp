/*
 * Checks a title bar through its display tree: position, colours, title texts, the optional back
 * button and the credits counter. Each test builds its own bar from the library after the game
 * classes have been registered, then reads children by name. Where DEVICE_RECT matters it is set
 * before the bar is made, because the expected coordinates come from it. The click test puts the
 * bar on ACTIVE_STAGE through a parent and reads the raised events from an EventLog.
 */
#include "art/ArtLibrary.hpp"
#include "core/Startup.hpp"
#include "economy/CreditsDisplay.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "support/root_fixture.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class TitleBarTest : public RootFixture {
protected:
    // Googletest runs this once, before the first test of the suite, so the classes are registered
    // before makeBar creates a TitleBar.
    static void SetUpTestSuite() { registerGameClasses(); }
    static std::shared_ptr<TitleBar> makeBar() {
        auto bar = pf::Library::create<TitleBar>("titleBarObject");
        EXPECT_TRUE(bar) << "titleBarObject is not a TitleBar";
        return bar;
    }
    static std::string text(TitleBar& bar, const std::string& name) {
        return bar.child<pf::TextField>(name)->text();
    }
    // Takes a container rather than a bar, because the bar and its back button both hold a child
    // named colorMask.
    static pf::ColorTransform maskTint(pf::DisplayObjectContainer& owner) {
        return owner.getChildByName("colorMask")->colorTransform();
    }
};

TEST_F(TitleBarTest, NewBarIsWhiteWithoutBackButtonAtTheVisibleAreasCorner) {
    // The negative origin matters: a bar left at 0, 0 would fail the position checks below.
    Startup::DEVICE_RECT = {-40, -60, 720, 1080};
    auto bar = makeBar();
    EXPECT_EQ(bar->x(), -40);
    EXPECT_EQ(bar->y(), -60);
    EXPECT_EQ(bar->tint(), 0xFFFFFFu);
    EXPECT_EQ(bar->backButton()->parent(), nullptr);
    for (const char* part : {"bgClip", "colorMask", "creditDisplay", "titleText", "titleShadow"})
        EXPECT_TRUE(bar->getChildByName(part)) << part;
    EXPECT_TRUE(bar->child<CreditsDisplay>("creditDisplay"));
    // 720 is the rectangle's width, not its right edge, which lies at -40 + 720 = 680.
    EXPECT_NEAR(bar->getChildByName("bgClip")->width(), 720, 1);
    EXPECT_NEAR(bar->getChildByName("colorMask")->width(), 720, 1);
}

TEST_F(TitleBarTest, SetTextTintsTheStripAndTheBackButtonBeforeOrAfterEnabling) {
    auto before = makeBar();
    before->setText("DATABANK", caption::PEACH);
    before->enableBackButton();
    auto after = makeBar();
    after->enableBackButton();
    after->setText("LEADERBOARD", caption::GREEN);

    // One loop checks both orders of calls, so a colour that reached only a button already
    // enabled, or only one enabled later, would fail.
    for (auto& [bar, colour, title] : {std::tuple{before, caption::PEACH, "DATABANK"},
                                       std::tuple{after, caption::GREEN, "LEADERBOARD"}}) {
        SCOPED_TRACE(title);
        EXPECT_EQ(bar->tint(), colour);
        EXPECT_EQ(maskTint(*bar), pf::ColorTransform::tint(colour, 1));
        EXPECT_EQ(maskTint(*bar->backButton()), pf::ColorTransform::tint(colour, 1));
        EXPECT_EQ(text(*bar, "titleText"), title);
        EXPECT_EQ(text(*bar, "titleShadow"), title);
        auto mask = bar->child<pf::DisplayObjectContainer>("colorMask");
        EXPECT_FALSE(mask->mouseEnabled());
        EXPECT_FALSE(mask->mouseChildren());
    }
}

TEST_F(TitleBarTest, BackButtonIsASmallIconInTheCornerWithAWideTapArea) {
    auto bar = makeBar();
    bar->setText("STORE", caption::RED);
    bar->enableBackButton();
    auto& button = *bar->backButton();
    EXPECT_EQ(button.parent(), bar.get());
    EXPECT_EQ(button.x(), 2);
    EXPECT_EQ(button.y(), 2);
    EXPECT_NEAR(button.scaleX() * 100, 32, 1);
    EXPECT_NEAR(button.scaleY() * 100, 32, 1);
    EXPECT_EQ(button.currentFrameLabel(), "backFull");
    EXPECT_EQ(bar->getChildByName("titleText")->x(), 38);
    // The shadow stands one pixel to the right of the title, so both have to move when the button
    // appears.
    EXPECT_EQ(bar->getChildByName("titleShadow")->x(), 39);

    // The last child is drawn on top. It is invisible but takes taps: 256 units at a scale of 0.32
    // cover about 82 pixels, far more than the icon needs.
    const auto& mask = button.getChildAt(button.numChildren() - 1);
    EXPECT_EQ(mask->alpha(), 0);
    EXPECT_NEAR(mask->width(), 256, 0.5);
    EXPECT_NEAR(mask->height(), 256, 0.5);
    // The pad keeps the default transform, so the red tint goes to the button's colorMask and not
    // to this layer.
    EXPECT_EQ(mask->colorTransform(), pf::ColorTransform{});
}

TEST_F(TitleBarTest, BackButtonClickRaisesOnTheBarOnceEvenWhenEnabledTwice) {
    // The parent sprite is there to show whether the event bubbles up from the bar.
    auto screen = std::make_shared<pf::Sprite>();
    Startup::ACTIVE_STAGE->addChild(screen);
    auto bar = makeBar();
    screen->addChild(bar);
    bar->enableBackButton();
    bar->enableBackButton();
    EXPECT_EQ(bar->getChildByName("titleText")->x(), 38);
    EXPECT_NEAR(bar->backButton()->scaleX() * 100, 32, 1);

    EventLog log;
    log.listen(*bar, TitleBar::TITLE_BAR_BUTTON_CLICK, "bar");
    log.listen(*screen, TitleBar::TITLE_BAR_BUTTON_CLICK, "screen");
    clickAt(18, 18);
    // Comparing the whole log proves two things: the second enableBackButton added no second
    // event, and the screen heard nothing.
    EXPECT_EQ(log.entries, std::vector<std::string>{"bar:" + TitleBar::TITLE_BAR_BUTTON_CLICK});
    // The transparent pad widens the tap area past the drawn button.
    clickAt(60, 60);
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST_F(TitleBarTest, CreditsCounterPlacesItselfTopRightOfTheVisibleArea) {
    Startup::DEVICE_RECT = {-60, -30, 760, 1020};
    auto bar = makeBar();
    auto counter = bar->child<CreditsDisplay>("creditDisplay");
    EXPECT_FALSE(counter->visible());
    Startup::ACTIVE_STAGE->addChild(bar);
    EXPECT_TRUE(counter->visible());
    EXPECT_EQ(CreditsDisplay::activeCreditsDisplay.lock(), counter);
    // Bounds are measured in the stage's coordinates, so the bar's own offset counts: the right
    // edge is -60 + 760 = 700 and the top is -30.
    const auto bounds = counter->getBounds(Startup::ACTIVE_STAGE.get());
    EXPECT_NEAR(bounds.right(), 700, 1);
    EXPECT_NEAR(bounds.y, -30, 1);
    EXPECT_EQ(counter->child<pf::TextField>("creditAmount")->text(), "----");
    EXPECT_EQ(counter->child<pf::TextField>("creditsLabel")->text(), "OFFLINE");
    EXPECT_TRUE(counter->getChildByName("lootMaskClickArea"));
}

} // namespace
} // namespace vz::test
