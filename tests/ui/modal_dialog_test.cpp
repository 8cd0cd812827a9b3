/*
 * Drives ModalDialog through the static displayMessage and through displayDialog on dialogs that
 * the tests add to the root container themselves. The dialogs share one piece of state, which of
 * them is currently shown: showing another first dismisses that one, which raises MODAL_DISMISSED
 * and takes it off its parent unless it was shown to stay. Tests hook listeners that write to the
 * fixture's log, then tap or show another dialog, and compare the log entries and the parents left
 * behind.
 */
#include "art/ArtLibrary.hpp"
#include "core/Startup.hpp"
#include "platform/renderer.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "support/root_fixture.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using Dialog = std::shared_ptr<ModalDialog>;

class ModalDialogTest : public RootFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    // The last child of the root is the one drawn on top. The result is null if the root is empty
    // or if its top child is not a ModalDialog.
    static Dialog topDialog() {
        if (root().numChildren() == 0) return nullptr;
        return std::dynamic_pointer_cast<ModalDialog>(root().getChildAt(root().numChildren() - 1));
    }
    // Shows a dialog the way its owners do: on the root container.
    static Dialog shown(const std::string& text, bool tap, bool remove = true) {
        auto dialog = std::make_shared<ModalDialog>();
        // displayDialog runs before addChild, so the previous dialog is already dismissed when the
        // new one joins the root.
        root().addChild(dialog->displayDialog(text, tap, remove));
        return dialog;
    }
    // Notes the label alone each time the event arrives.
    void hear(pf::EventDispatcher& source, const std::string& type, const std::string& label) {
        source.addEventListener(type, &log, [this, label](pf::Event&) { log.note(label); });
    }
    EventLog log;
};

TEST_F(ModalDialogTest, MessageShowsWhiteCentredTextOverTheWholeVisibleArea) {
    ModalDialog::displayMessage("Connecting...", false);
    auto dialog = topDialog();
    ASSERT_TRUE(dialog);
    const auto& field = *dialog->messageText();
    EXPECT_EQ(field.text(), "Connecting...");
    EXPECT_EQ(field.parent(), dialog.get());
    const auto& format = field.defaultTextFormat();
    EXPECT_EQ(format.font, "Aldrich");
    EXPECT_EQ(format.size, Startup::CURRENT_COMPILE == "iOS" ? 36 : 18);
    EXPECT_EQ(format.color, 0xFFFFFFu);
    EXPECT_EQ(format.align, pf::TextFormatAlign::Center);
    EXPECT_TRUE(field.multiline());
    EXPECT_TRUE(field.wordWrap());
    // 30 + 580 = 610, which leaves a margin of 30 on both sides of the 640 wide design area.
    EXPECT_EQ(field.x(), 30);
    EXPECT_EQ(field.width(), 580);
    ASSERT_EQ(field.filters().size(), 1u);
    EXPECT_EQ(field.filters()[0].color, 0x000000u);
    EXPECT_EQ(field.filters()[0].blurX, 12);
    EXPECT_EQ(field.filters()[0].strength, 4);

    const auto bounds = dialog->getBounds(&root());
    // The dialog reaches at least 10 beyond each edge of the 640 by 960 area, so no strip of the
    // screen shows at the border.
    EXPECT_LE(bounds.x, -10);
    EXPECT_LE(bounds.y, -10);
    EXPECT_GE(bounds.right(), 650);
    EXPECT_GE(bounds.bottom(), 970);
}

TEST_F(ModalDialogTest, TapHintIsAppendedOnlyWhenATapDismisses) {
    const std::string hint =
        Startup::CURRENT_COMPILE == "iOS" ? "\n\n(Tap to continue.)" : "\n\n(Click to continue.)";
    auto dialog = shown("Your challenge has been issued.", true);
    EXPECT_EQ(dialog->messageText()->text(), "Your challenge has been issued." + hint);
    // Showing the same dialog again sets its text afresh, so the hint from the first call must be
    // gone.
    dialog->displayDialog("Logging in...", false);
    EXPECT_EQ(dialog->messageText()->text(), "Logging in...");
}

TEST_F(ModalDialogTest, TapAnywhereDismissesAndNothingBeneathIsTapped) {
    auto beneath = std::make_shared<pf::Sprite>();
    beneath->graphics().beginFill(0xFF0000);
    beneath->graphics().drawRect(0, 0, 640, 960);
    root().addChild(beneath);
    hear(*beneath, pf::MouseEvent::CLICK, "beneath");

    auto dialog = shown("Hello", true);
    hear(*dialog, ModalDialog::MODAL_DISMISSED, "dismissed");
    // This listener must stay silent: the event is raised on the dialog and does not bubble to the
    // root. The single log entry below checks that, and also that the tap did not reach the
    // sprite.
    hear(root(), ModalDialog::MODAL_DISMISSED, "bubbled");
    clickAt(100, 800);
    EXPECT_EQ(log.entries, std::vector<std::string>{"dismissed"});
    EXPECT_EQ(dialog->parent(), nullptr);

    // The tap is unhooked with the dismissal, and then the screen beneath takes taps again.
    clickAt(100, 800);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"dismissed", "beneath"}));
}

// The dialog still takes the tap although it does not react to it, so the screen below cannot be
// used while a message waits.
TEST_F(ModalDialogTest, WithoutTapToDismissATapDoesNothingAndStillReachesNothingBeneath) {
    auto beneath = std::make_shared<pf::Sprite>();
    beneath->graphics().beginFill(0xFF0000);
    beneath->graphics().drawRect(0, 0, 640, 960);
    root().addChild(beneath);
    hear(*beneath, pf::MouseEvent::CLICK, "beneath");
    auto dialog = shown("Please wait", false);
    hear(*dialog, ModalDialog::MODAL_DISMISSED, "dismissed");
    clickAt(320, 480);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(dialog->parent(), &root());
}

// The first dialog raises its event in both cases; its own remove setting decides only whether it
// also leaves the root.
TEST_F(ModalDialogTest, ShowingASecondDialogDismissesTheFirst) {
    struct Case {
        bool firstRemoves;
        bool firstStays;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.firstRemoves);
        log.entries.clear();
        auto first = shown("first", true, c.firstRemoves);
        hear(*first, ModalDialog::MODAL_DISMISSED, "first");
        auto second = shown("second", true);
        hear(*second, ModalDialog::MODAL_DISMISSED, "second");
        EXPECT_EQ(log.entries, std::vector<std::string>{"first"});
        EXPECT_EQ(first->parent() == &root(), c.firstStays);
        EXPECT_EQ(topDialog(), second);

        // Only the second is shown now: a third dismisses it, not the first again.
        auto third = shown("third", false);
        EXPECT_EQ(log.entries, (std::vector<std::string>{"first", "second"}));
        // Leaves no dialog shown for the next round to dismiss. Emptying the root then takes off a
        // first dialog that was shown to stay.
        third->clearDialog();
        root().removeChildren();
    }
}

TEST_F(ModalDialogTest, ShowingNewTextOnTheShownDialogDismissesItFirst) {
    auto dialog = shown("Connecting...", false);
    hear(*dialog, ModalDialog::MODAL_DISMISSED, "dismissed");

    // The new call's removeAfterResponse decides: false leaves it where it is.
    dialog->displayDialog("Still connecting...", false, false);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(dialog->parent(), &root());

    // With the third argument left at its default, the dismissal takes the dialog off the root,
    // although the call before had let it stay. It has to be added again before a tap can reach
    // it.
    dialog->displayDialog("Invalid password.", true);
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(dialog->parent(), nullptr);
    root().addChild(dialog);
    EXPECT_EQ(dialog->messageText()->text().rfind("Invalid password.", 0), 0u);
    clickAt(320, 480);
    EXPECT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(dialog->parent(), nullptr);
}

TEST_F(ModalDialogTest, DialogKeptAfterResponseRaisesAtTheTapAndStays) {
    auto dialog = shown("Your challenge has been issued.", true, false);
    hear(*dialog, ModalDialog::MODAL_DISMISSED, "dismissed");
    clickAt(320, 480);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(dialog->parent(), &root());
    // The first tap removed the tap hook, so a second tap on the dialog that stayed raises
    // nothing.
    clickAt(320, 480);
    EXPECT_EQ(log.entries.size(), 1u);
}

// The dialog is shown but never added to a container, so clearing it has nothing to remove and
// must still raise the event once.
TEST_F(ModalDialogTest, ClearDialogWithoutParentOnlyRaises) {
    auto dialog = std::make_shared<ModalDialog>();
    dialog->displayDialog("Saved", true);
    hear(*dialog, ModalDialog::MODAL_DISMISSED, "dismissed");
    dialog->clearDialog();
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(dialog->parent(), nullptr);
}

TEST_F(ModalDialogTest, ClearingAStaleDialogKeepsTheShownOneShown) {
    // Shown to stay, so it is still on the root after the second dialog has replaced it.
    auto stale = shown("old", false, false);
    auto current = shown("new", false);
    hear(*current, ModalDialog::MODAL_DISMISSED, "current");
    // Must not make the class forget the current dialog; otherwise the next message would not
    // dismiss that one and the log would stay empty.
    stale->clearDialog();
    ModalDialog::displayMessage("newest", false);
    EXPECT_EQ(log.entries, std::vector<std::string>{"current"});
    EXPECT_EQ(current->parent(), nullptr);
}

TEST_F(ModalDialogTest, TextIsCentredInAVisibleAreaTallerThanTheDesignArea) {
    // The visible area runs from y -80 to 1040, so with the overhang of 10 the dialog must cover
    // -90 to 1050.
    Startup::DEVICE_RECT = {0, -80, 640, 1120};
    ModalDialog::displayMessage("A longer message that wraps over more than one line of the "
                                "dialog, to give it some height.",
                                true);
    auto dialog = topDialog();
    ASSERT_TRUE(dialog);
    const auto& field = *dialog->messageText();
    EXPECT_GT(field.numLines(), 1);
    // The field keeps the full height of 1120 and is moved down by half the free space. A text 120
    // high would give -80 + (1120 - 120) / 2 = 420.
    EXPECT_DOUBLE_EQ(field.y(), -80 + (1120 - field.textHeight()) / 2);
    EXPECT_EQ(field.height(), 1120);
    const auto bounds = dialog->getBounds(&root());
    EXPECT_LE(bounds.y, -90);
    EXPECT_GE(bounds.bottom(), 1050);
    // The far top of the tall screen is covered too.
    auto beneath = std::make_shared<pf::Sprite>();
    root().addChildAt(beneath, 0);
    // y -70 is above the design area but inside the visible one, so a tap there must also hit the
    // dialog.
    EXPECT_EQ(stage().targetAt(320, -70), dialog.get());
}

// A person looks at build/snapshots/modal-message.png.
TEST_F(ModalDialogTest, SnapshotOfAMessageOverATitleBar) {
    auto screen = std::make_shared<pf::Sprite>();
    screen->graphics().beginFill(0x203040);
    screen->graphics().drawRect(0, 0, 640, 960);
    root().addChild(screen);
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_shared<SquareButton>();
        button->setup("PLAY", "CAMPAIGN", caption::GREEN, "star");
        // The three buttons stand at x 70, 260 and 450.
        button->setPosition(70 + i * 190, 300);
        screen->addChild(button);
    }
    auto bar = std::make_shared<TitleBar>();
    bar->setText("DATABANK", caption::PEACH);
    bar->enableBackButton();
    screen->addChild(bar);
    runFrames(2);
    ModalDialog::displayMessage("Your challenge has been issued.", true);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "modal-message.png").string()));
    // The tap dismisses the message, so the second picture shows the title bar and buttons
    // uncovered.
    clickAt(320, 480);
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "title-bar.png").string()));
}

} // namespace
} // namespace vz::test
