/*
 * Drives a ScrollablePane with simulated presses, moves, releases, wheel turns and frames, and
 * checks where its list ends up. A test fills a pane with rows, puts it on the stage and calls
 * filterList, which picks the rows for filterContents and lays them out inside contentHolder.
 * Releases, wheel turns and bar clicks set targetY at once, while the content's own y follows over
 * later frames, so the tests read targetY straight after the input and settle before reading the
 * resting place. During a drag the content follows the pointer directly. scrollActive is static,
 * so a drag has to clear it however it ends.
 */
#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "platform/renderer.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/ScrollablePane.hpp"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using Pane = std::shared_ptr<ScrollablePane>;

// A row of the list: a plain control drawn as a filled box, filtered by its text.
std::shared_ptr<ButtonClass> row(double width, double height, const std::string& filter = "",
                                 std::uint32_t colour = 0x335577) {
    // The row comes back without a parent, and the caller hands it to addToList or to the stage.
    // With the default empty filter it shows under whatever criteria a test sets.
    auto item = std::make_shared<ButtonClass>();
    item->graphics().beginFill(colour);
    item->graphics().drawRect(0, 0, width, height);
    item->graphics().endFill();
    item->filterString = filter;
    return item;
}

class ScrollablePaneTest : public RuntimeFixture {
protected:
    // Runs once before the first test of the suite, so the game's classes are registered before a
    // pane or row is built.
    static void SetUpTestSuite() { registerGameClasses(); }
    void TearDown() override {
        // The stage is emptied before the base fixture goes down, so whatever a test placed leaves
        // while the runtime is still up.
        stage().removeChildren();
        RuntimeFixture::TearDown();
    }
    // A pane of the given view on the stage at (20, 100), holding `count` rows 300 x 50.
    Pane shown(double width, double height, int count, bool touch = true) {
        // With touch false the pane gets arrow bars at its top and bottom edges; both kinds scroll
        // over the same range.
        auto pane = std::make_shared<ScrollablePane>(touch);
        pane->setName("pane");
        pane->setSize(width, height);
        pane->setPosition(20, 100);
        for (int i = 0; i < count; ++i)
            pane->addToList(row(300, 50));
        stage().addChild(pane);
        // The rows get their positions here, so the pane comes back laid out from the top. The
        // first row covers stage y 99 to 149, because it starts one unit above the pane's origin
        // at 100.
        pane->filterList();
        return pane;
    }
    // Drags from one stage point by `dy`, in steps, without releasing.
    void dragFrom(double x, double y, double dy) {
        // The moves go a quarter of the way at a time: from y 250 with dy -100 they stop at 225,
        // 200, 175 and 150. A release at y + dy therefore adds no movement, and one further on
        // makes the list carry on.
        pressAt(x, y);
        for (int step = 1; step <= 4; ++step)
            moveTo(x, y + dy * step / 4);
    }
    // Long enough for a glide to end at its exact target, which lets the tests compare resting
    // positions without a tolerance.
    void settle() { runFrames(120); }
};

// Rows 50 high are placed 49 apart from -1, so each covers the last unit of the row before it. Ten
// rows run from -1 to 490, which gives the height of 491 that the scroll ranges in other tests
// build on.
TEST_F(ScrollablePaneTest, DefaultLayoutOverlapsNeighbouringRowsByOneUnit) {
    auto pane = shown(400, 300, 10);
    const auto& items = pane->filterContents;
    ASSERT_EQ(items.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(items[i]->x(), -1);
        EXPECT_EQ(items[i]->y(), -1 + 49 * i);
        EXPECT_EQ(items[i]->parent(), &pane->contentHolder());
    }
    EXPECT_NEAR(pane->contentHolder().height(), 491, 1);
}

TEST_F(ScrollablePaneTest, FilterMatchesTheNamedPropertyIgnoringCase) {
    // With wildcard true the criteria may stand anywhere in the text; with false they must be the
    // whole text. "ch" thus finds "CH CI AC ME" only in the first case, but "Ch" in both.
    struct Case {
        std::string criteria;
        bool wildcard;
        std::vector<int> shown;
    };
    // Item 3 has no filter text, so it shows whatever the criteria.
    const std::vector<std::string> texts = {"CH CI AC ME", "CH", "Ch", "", "ME"};
    const std::vector<Case> cases = {
        {"", true, {0, 1, 2, 3, 4}}, {"ch", true, {0, 1, 2, 3}}, {"ch", false, {1, 2, 3}},
        {"ME", true, {0, 3, 4}},     {"zz", true, {3}},
    };
    auto pane = std::make_shared<ScrollablePane>();
    pane->setSize(400, 300);
    std::vector<pf::DisplayObjectPtr> items;
    for (const auto& text : texts) {
        items.push_back(row(300, 50, text));
        pane->addToList(items.back());
    }
    stage().addChild(pane);
    for (const auto& c : cases) {
        // One pane serves all the cases, so each call must also bring back the rows that the one
        // before it hid.
        pane->filterList(c.criteria, "filterString", c.wildcard);
        std::vector<int> got;
        for (const auto& item : pane->filterContents) {
            // Turns each shown item into its index in the input list, which checks the order as
            // well as the choice. An item from elsewhere would give 5, an index that no case
            // expects.
            got.push_back(
                static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin()));
        }
        EXPECT_EQ(got, c.shown) << "criteria '" << c.criteria << "' wildcard " << c.wildcard;
        // Filtered rows leave the content holder altogether; they are not just hidden in place.
        EXPECT_EQ(pane->contentHolder().numChildren(), static_cast<int>(c.shown.size()));
    }
    // A property no item holds reads as unreadable: every item shows.
    pane->filterList("ch", "colour");
    EXPECT_EQ(pane->filterContents.size(), texts.size());
}

TEST_F(ScrollablePaneTest, LayoutGlidesBackToTheTopFrameByFrame) {
    auto pane = shown(400, 200, 10);
    settle();
    // Moves the content without touching targetY, so the glide that follows comes from filterList
    // alone.
    pane->contentHolder().setY(-100);
    pane->filterList();
    EXPECT_EQ(pane->targetY(), 0);
    runFrames(1);
    // Each frame covers a fifth of the distance left: 100 becomes 80, then 64. Steps like these
    // never reach 0 by themselves, so the exact 0 and the cleared isSmoothing below show that the
    // pane closes the last bit and stops.
    EXPECT_DOUBLE_EQ(pane->contentHolder().y(), -80);
    runFrames(1);
    EXPECT_DOUBLE_EQ(pane->contentHolder().y(), -64);
    settle();
    EXPECT_EQ(pane->contentHolder().y(), 0);
    EXPECT_FALSE(pane->isSmoothing());
}

TEST_F(ScrollablePaneTest, MultiColumnSpacesColumnsEquallyAndScalesItems) {
    auto pane = std::make_shared<ScrollablePane>();
    pane->setSize(640, 400);
    // Six columns of 100 fit in 640 and leave 40, shared among seven gaps: one before each column
    // and one after the last.
    pane->setMultiColumn(100);
    EXPECT_EQ(pane->itemsPerRow(), 6);
    EXPECT_NEAR(pane->itemSpacing(), 40.0 / 7, 1e-9);
    for (int i = 0; i < 8; ++i)
        pane->addToList(row(50, 20));
    pane->filterList();
    const auto& items = pane->filterContents;
    // Rows 50 x 20 are scaled by 2 to fill a column of 100, so they stand 40 high. The second
    // column starts after two gaps and one column, at 111.43, and the second row after two gaps
    // and one height, at 51.43.
    const double gap = 40.0 / 7;
    EXPECT_NEAR(items[0]->x(), gap, 1e-9);
    EXPECT_NEAR(items[1]->x(), 2 * gap + 100, 1e-9);
    EXPECT_NEAR(items[1]->x(), 111.43, 0.01);
    EXPECT_DOUBLE_EQ(items[0]->scaleX(), 2);
    EXPECT_NEAR(items[0]->width(), 100, 1e-9);
    // The seventh item starts the second row, below the (scaled) height of the first.
    EXPECT_NEAR(items[6]->x(), gap, 1e-9);
    EXPECT_NEAR(items[6]->y(), gap + 40 + gap, 1e-9);
}

TEST_F(ScrollablePaneTest, MultiColumnWithoutAUsableWidthKeepsOneColumn) {
    struct Case {
        double view, column;
        std::int32_t perRow;
    };
    // A zero or negative column width, a column wider than the view and a view of no width all
    // come down to one item per row. The spacing must stay finite too, since the item positions
    // are computed from it.
    for (const Case& c : {Case{640, 0, 1}, Case{640, -20, 1}, Case{300, 400, 1}, Case{0, 50, 1}}) {
        auto pane = std::make_shared<ScrollablePane>();
        pane->setSize(c.view, 400);
        pane->setMultiColumn(c.column);
        EXPECT_EQ(pane->itemsPerRow(), c.perRow) << c.view << " / " << c.column;
        EXPECT_TRUE(std::isfinite(pane->itemSpacing())) << c.view << " / " << c.column;
        for (int i = 0; i < 3; ++i)
            pane->addToList(row(50, 20));
        pane->filterList();
        EXPECT_LT(pane->filterContents[0]->y(), pane->filterContents[1]->y())
            << "each item has a row of its own";
    }
}

TEST_F(ScrollablePaneTest, AShortListDraggedGlidesBackToTheTop) {
    auto pane = shown(400, 600, 3);
    // Three rows are far shorter than the view of 600, so the top is the only resting place. The
    // content still follows the finger the whole 120, and only the release sends it back.
    dragFrom(100, 150, 120);
    EXPECT_TRUE(ScrollablePane::scrollActive);
    EXPECT_TRUE(pane->isDragging());
    EXPECT_DOUBLE_EQ(pane->contentHolder().y(), 120);
    releaseAt(100, 270);
    EXPECT_FALSE(ScrollablePane::scrollActive);
    EXPECT_EQ(pane->targetY(), 0);
    settle();
    EXPECT_EQ(pane->contentHolder().y(), 0);
}

// The wheel over a row scrolls the pane under the pointer, within the range a drag ends in, in
// either build; at an end it lets the turn go on to whatever holds the pane.
TEST_F(ScrollablePaneTest, TheWheelScrollsThePaneWithinItsRange) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "arrow bars");
        // Takes away the pane of the pass before, which would otherwise lie under the same pointer
        // position.
        stage().removeChildren();
        auto holder = std::make_shared<pf::Sprite>();
        stage().addChild(holder);
        auto pane = shown(400, 200, 10, touch);
        // Moves the pane from the stage into the holder, so a turn that the pane does not use can
        // bubble up to the holder's listener. The holder sits at the origin, which keeps the
        // pane's stage position.
        holder->addChild(pane);
        int reachedHolder = 0;
        holder->addEventListener(pf::MouseEvent::MOUSE_WHEEL, holder.get(),
                                 [&](pf::Event&) { ++reachedHolder; });
        // The lowest resting place is the content height less the view: -(491 - 200) = -291.
        const double bottom = -(pane->contentHolder().height() - 200);

        // One unit of the wheel moves the target by 60, so -2 gives -120. Ten more would give
        // -720, and the target stops at -291.
        stage().pointerWheel(100, 150, -2);
        EXPECT_DOUBLE_EQ(pane->targetY(), -120);
        settle();
        EXPECT_DOUBLE_EQ(pane->contentHolder().y(), -120);
        EXPECT_EQ(reachedHolder, 0);
        if (!touch) {
            EXPECT_TRUE(pane->getChildByName("upButton")->visible());
        }

        stage().pointerWheel(100, 150, -10);
        EXPECT_DOUBLE_EQ(pane->targetY(), bottom);
        // No frame is run between these two turns, so the content is still gliding. The pane
        // passes the second turn on because its target, not its content, is already at the end.
        stage().pointerWheel(100, 150, -1);
        EXPECT_EQ(reachedHolder, 1) << "at the bottom the turn goes on";
        settle();
        EXPECT_DOUBLE_EQ(pane->contentHolder().y(), bottom);

        stage().pointerWheel(100, 150, 50);
        settle();
        EXPECT_EQ(pane->contentHolder().y(), 0);
        if (!touch) {
            EXPECT_FALSE(pane->getChildByName("upButton")->visible());
        }
    }
}

TEST_F(ScrollablePaneTest, ALongListDraggedPastItsEndGlidesBackToItsLastRow) {
    auto pane = std::make_shared<ScrollablePane>();
    pane->setSize(400, 200);
    pane->setPosition(20, 100);
    for (int i = 0; i < 10; ++i)
        pane->addToList(row(300, 50, i < 5 ? "kept" : "dropped"));
    stage().addChild(pane);
    pane->filterList();
    // The release is where the last move was, so the list rests exactly 190 up, still inside its
    // range of 291. The second drag adds 180 and goes past the end, to -370.
    dragFrom(100, 290, -190);
    releaseAt(100, 100);
    settle();
    EXPECT_DOUBLE_EQ(pane->contentHolder().y(), -190);
    dragFrom(100, 290, -180);
    EXPECT_DOUBLE_EQ(pane->contentHolder().y(), -370) << "no limit while the finger is down";
    releaseAt(100, 110);
    const double bottom = -(pane->contentHolder().height() - 200);
    EXPECT_NEAR(bottom, -291, 1);
    EXPECT_DOUBLE_EQ(pane->targetY(), bottom);
    settle();
    EXPECT_DOUBLE_EQ(pane->contentHolder().y(), bottom);

    // Fewer rows shrink the range: the same drag now stops at the new bottom.
    pane->filterList("kept", "filterString", false);
    settle();
    dragFrom(100, 290, -180);
    releaseAt(100, 110);
    EXPECT_NEAR(pane->targetY(), -(246 - 200), 1);
}

TEST_F(ScrollablePaneTest, AReleaseAfterAMoveCarriesTheListOn) {
    auto pane = shown(400, 200, 20);
    dragFrom(100, 250, -100);
    releaseAt(100, 140); // 10 further up than the last move
    // The release's own step is multiplied by five: 10 units past the last move add 50 to the 100
    // already dragged. The target of -150 is well inside the range of 20 rows, so no limit hides
    // the carry.
    EXPECT_DOUBLE_EQ(pane->targetY(), -100 - 5 * 10);
    settle();
    dragFrom(100, 150, 40);
    releaseAt(100, 190); // where the last move was: no carry
    EXPECT_DOUBLE_EQ(pane->targetY(), -150 + 40);
}

TEST_F(ScrollablePaneTest, ATapClicksTheRowButADragNeverDoes) {
    auto pane = shown(400, 300, 5);
    EventLog log;
    auto& first = *pane->filterContents[0];
    log.listen(first, ButtonClass::BUTTON_CLICK);
    log.listen(first, pf::MouseEvent::CLICK);

    clickAt(100, 110);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"BUTTON_CLICK", "click"}));
    EXPECT_FALSE(ScrollablePane::scrollActive);

    log.entries.clear();
    auto other = row(100, 40);
    other->setPosition(500, 700);
    stage().addChild(other);
    log.listen(*other, ButtonClass::BUTTON_DOWN);
    // Four units of movement are enough to turn a press into a drag, and coming back towards the
    // start does not make it a tap again.
    pressAt(100, 110);
    moveTo(100, 114);
    moveTo(100, 112);
    EXPECT_TRUE(ScrollablePane::scrollActive);
    // A press on a control outside the pane must not raise BUTTON_DOWN while a list is being
    // scrolled. It is dispatched straight to the control, leaving the simulated pointer in its
    // drag.
    other->dispatchEvent(pf::MouseEvent(pf::MouseEvent::MOUSE_DOWN, true, 520, 720));
    releaseAt(100, 112);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(log.entries.empty()) << log.entries.front();
    EXPECT_FALSE(ScrollablePane::scrollActive);
    settle();
    // The pane listens for presses again: the next tap is an ordinary click.
    clickAt(100, 110);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"BUTTON_CLICK", "click"}));
}

TEST_F(ScrollablePaneTest, APaneRemovedDuringADragEndsTheDrag) {
    auto pane = shown(400, 200, 10);
    dragFrom(100, 250, -60);
    ASSERT_TRUE(ScrollablePane::scrollActive);
    // The pane leaves the stage with the pointer still down and so ends the drag without a
    // release. A scrollActive left true would go on holding back presses on other controls.
    stage().removeChild(pane.get());
    EXPECT_FALSE(ScrollablePane::scrollActive);
    EXPECT_FALSE(pane->isDragging());
    releaseAt(100, 190);

    stage().addChild(pane);
    settle();
    dragFrom(100, 250, -30);
    EXPECT_TRUE(pane->isDragging()) << "the pane takes presses again";
    releaseAt(100, 220);
    EXPECT_FALSE(ScrollablePane::scrollActive);
}

TEST_F(ScrollablePaneTest, ArrowBarsStepThroughALongListAndHideAtItsEnds) {
    auto pane = shown(400, 200, 10, false);
    const auto& up = pane->upButton();
    const auto& down = pane->downButton();
    ASSERT_TRUE(up && down);
    EXPECT_EQ(up->y(), 0);
    EXPECT_EQ(down->y(), 200 - ScrollablePane::SCROLL_BUTTON_HEIGHT);
    EXPECT_NEAR(up->width(), 400, 1);
    EXPECT_EQ(pane->getChildIndex(down.get()), pane->numChildren() - 2) << "above the content";
    EXPECT_FALSE(up->visible());
    EXPECT_TRUE(down->visible());

    // Each click moves the target by 0.45 * 200 = 90, cut off at the end: -90, -180, -270, -291.
    // That makes the four clicks expected below.
    const double bottom = -(pane->contentHolder().height() - 200);
    int clicks = 0;
    // The limit of 20 keeps the test from running for ever if the bar never hides.
    while (down->visible() && clicks < 20) {
        const double before = pane->targetY();
        clickAt(200, 100 + 200 - 10);
        ++clicks;
        EXPECT_DOUBLE_EQ(pane->targetY(), std::max(before - 0.45 * 200, bottom));
        // A click changes only the target; the bars are shown or hidden on the next pointer move,
        // and the loop condition reads that.
        moveTo(201, 290);
    }
    EXPECT_EQ(clicks, 4);
    EXPECT_DOUBLE_EQ(pane->targetY(), bottom);
    EXPECT_TRUE(up->visible());
    clickAt(200, 110);
    EXPECT_DOUBLE_EQ(pane->targetY(), bottom + 90);
    EXPECT_FALSE(down->visible()) << "visibility waits for the next move";
    moveTo(200, 111);
    EXPECT_TRUE(down->visible());

    // A list shorter than the view shows neither bar.
    auto shortPane = std::make_shared<ScrollablePane>(false);
    shortPane->setSize(400, 600);
    shortPane->addToList(row(300, 50));
    stage().addChild(shortPane);
    shortPane->filterList();
    EXPECT_FALSE(shortPane->upButton()->visible());
    EXPECT_FALSE(shortPane->downButton()->visible());
}

TEST_F(ScrollablePaneTest, SnapshotOfAScrolledList) {
    auto backdrop = std::make_shared<pf::Sprite>();
    backdrop->graphics().beginFill(0x1C2228);
    backdrop->graphics().drawRect(0, 0, 640, 960);
    backdrop->graphics().endFill();
    stage().addChild(backdrop);

    auto pane = std::make_shared<ScrollablePane>();
    pane->setSize(520, 600);
    pane->setPosition(60, 180);
    pane->drawBorder();
    const char* words[] = {"ZEPHYR", "QUARTZ", "JINX",  "VORTEX", "BLAZE", "KNAVE",
                           "FJORD",  "GLYPH",  "WALTZ", "OXIDE",  "CRYPT", "NYMPH"};
    for (int i = 0; i < 12; ++i) {
        auto item = row(514, 64, words[i], i % 2 ? 0x2E3947 : 0x24303C);
        art::CaptionStyle style;
        style.font = "Audiowide";
        style.size = 26;
        style.color = 0xFFCC99;
        style.align = pf::TextFormatAlign::Left;
        style.x = 24;
        style.y = 14;
        style.width = 300;
        style.height = 36;
        auto caption = art::captionField(style);
        caption->setText(words[i]);
        item->addChild(caption);
        pane->addToList(item);
    }
    stage().addChild(pane);
    pane->filterList();
    // Twelve rows of 64, each overlapping the next by one, make 757, so a view of 600 leaves 157
    // to scroll. The drag of 180 goes past that, and the picture shows the list resting at its
    // end.
    dragFrom(300, 700, -180);
    releaseAt(300, 520);
    // Takes the pointer off the pane, which ends at x 580 and y 780, so that no row is pictured
    // with the pointer over it.
    moveTo(620, 940);
    settle();
    ASSERT_LT(pane->contentHolder().y(), -100);

    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "scrollable-pane.png").string()));
}

} // namespace
} // namespace vz::test
