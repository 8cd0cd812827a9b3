/*
 * Drives the loot box screen against the scripted server of LootFixture and checks what the player
 * reads, what is sent and what remains waiting. One script answers both the fetch of an award and
 * its claim, so a queue in replies[CLAIM] holds the fetch reply first and the claim reply after
 * it. A test queues its replies, calls open() with a number of waiting awards, then taps and lets
 * frames or milliseconds pass before it looks. The waiting count is static and outlives a screen,
 * so open() writes it again each time.
 */
#include "economy/Lootbox.hpp"
#include "loot_fixture.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

const std::string PREFIX = "u=pilot&p=" + std::string(40, 'c');

// Builds a fetch reply in field order: a first field left as x, then rarity, title, type, amount
// 5, description and id. The screen puts the amount with its percent sign in place of %%, so the
// default description is shown as "Adds 5% to damage, 5% in all."
std::string award(std::int32_t rarity, std::int32_t id = 77,
                  const std::string& type = "vivi_damage",
                  const std::string& description = "Adds %% to damage, %% in all.") {
    return "x`" + std::to_string(rarity) + "`Focused Lens`" + type + "`5`" + description + "`" +
           std::to_string(id);
}

class LootBoxTest : public LootFixture {
protected:
    // Opens the screen with that many awards waiting and lets the box run for a while.
    void open(std::int32_t waiting) {
        // The count goes in before the screen exists, since it decides whether a fetch is sent: 1
        // or 2 sends one, -1 sends none.
        Startup::CURRENT_LOOT_AVAILABLE = waiting;
        screen = std::dynamic_pointer_cast<Lootbox>(pf::Library::create("lootboxScreen"));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(screen);
        root().addChild(screen);
        // Enough frames to pass the furthest stop, 105, so a box with an award stands still when
        // the test looks at it.
        runFrames(130);
    }
    std::string text(const char* field) { return screen->child<pf::TextField>(field)->text(); }
    LootboxTimeline& box() { return *screen->child<LootboxTimeline>("theBox"); }
    pf::DisplayObject& tile() { return *screen->getChildByName("lootReceived"); }
    // The event goes straight to the box, so this works whatever lies over it; tests about
    // position use clickAt instead.
    void tapBox() { box().dispatchEvent(pf::MouseEvent(pf::MouseEvent::CLICK, true, 0, 0)); }
    void tapTile() { tile().dispatchEvent(pf::MouseEvent(pf::MouseEvent::CLICK, true, 0, 0)); }

    // The test holds the screen too, so it can still be read or added again after the root lets it
    // go.
    std::shared_ptr<Lootbox> screen;
};

// Standard stops at frame 65 and shakes for 5 ticks of 50 ms; plaid runs to 105 and shakes for 30.
TEST_F(LootBoxTest, TheBoxRunsToTheAwardsRarityAndRevealsItAfterItsShake) {
    struct Case {
        std::int32_t rarity;
        int stopFrame;
        double shakeMs;
        const char* caption;
    };
    // The expected numbers follow the rarity: the stop is 65 + 8 x rarity and the shake 250 ms x
    // (rarity + 1), so epic (3) gives 89 and 1000.
    for (const Case& c : {Case{0, 65, 250, "STANDARD"}, Case{3, 89, 1000, "EPIC"},
                          Case{5, 105, 1500, "LUDICROUS"}}) {
        SCOPED_TRACE(c.caption);
        replies[CLAIM] = {award(c.rarity), "ok"};
        open(2);
        EXPECT_EQ(sent(CLAIM).back(), PREFIX);
        EXPECT_EQ(screen->status(), "ready");
        EXPECT_EQ(box().currentFrame(), c.stopFrame);
        EXPECT_EQ(text("rewardRarity"), c.caption);
        EXPECT_EQ(text("rewardDescription"), "Tap to claim!");

        tapBox();
        EXPECT_EQ(screen->status(), "opening");
        tapBox(); // counts for nothing while opening
        runFrames(2);
        // The server's log runs on through the rounds, so the count here is 2, then 4, then 6; an
        // odd count would mean that the second tap had sent something.
        EXPECT_EQ(sent(CLAIM).size() % 2, 0u) << "one claim per award";
        EXPECT_EQ(sent(CLAIM).back(), PREFIX + "&a=77");
        EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, 1);
        // The two steps lie on either side of the shake's end: for standard, 190 ms is too early
        // and 310 ms is past the 250.
        advance(c.shakeMs - 60);
        EXPECT_EQ(screen->status(), "opening");
        advance(120);
        EXPECT_EQ(screen->status(), "open");
        EXPECT_FALSE(box().visible());
        EXPECT_TRUE(tile().visible());
        EXPECT_EQ(text("rewardTitle"), "Focused Lens");
        EXPECT_EQ(text("rewardDescription"), "Adds 5% to damage, 5% in all.");
        screen->parent()->removeChild(screen.get());
        runFrames(2);
    }
}

TEST_F(LootBoxTest, FetchRepliesThatGiveNoAward) {
    struct Case {
        std::string reply;
        std::string description;
        std::string status;
    };
    const std::string none = "No Loot Tiles available. If you have fewer than 5 Loot Tiles, free "
                             "Loot Tiles are awarded every 4 hours.";
    // A reply with too few fields is treated like a refusal. Only "0" means that there is no
    // award, and only then does a tap lead to the store.
    for (const Case& c : {Case{"fail", Lootbox::LOAD_ERROR, "loading"}, Case{"0", none, "empty"},
                          Case{"1`2`three`vivi_all", Lootbox::LOAD_ERROR, "loading"},
                          Case{"<io>", Lootbox::NO_SERVER, "loading"}}) {
        SCOPED_TRACE(c.reply);
        replies[CLAIM] = {c.reply};
        open(1);
        EXPECT_EQ(text("rewardDescription"), c.description);
        EXPECT_EQ(screen->status(), c.status);
        EXPECT_GE(box().currentFrame(), 14) << "the box keeps waiting in its loop";
        EXPECT_LE(box().currentFrame(), 57);
        tapBox();
        runFrames(3);
        EXPECT_EQ(Startup::CURRENT_IAP->isPurchaseScreenShowing(), c.status == "empty")
            << "only an empty box opens the store";
        root().removeChildren();
        // A new store for the next round, since the one opened by the "0" case would still report
        // itself as showing.
        Startup::CURRENT_IAP = std::make_shared<IAP>();
    }
    EXPECT_EQ(sent(DETAILS).size(), 0u) << "nothing claimed, nothing reloaded";
}

TEST_F(LootBoxTest, AnUnknownLootCountSendsNothingAndTakesNoTaps) {
    open(-1);
    EXPECT_EQ(text("rewardDescription"), Lootbox::NO_SERVER);
    EXPECT_TRUE(sent(CLAIM).empty());
    tapBox();
    EXPECT_FALSE(Startup::CURRENT_IAP->isPurchaseScreenShowing());
}

// The award is still there: the box runs again to its stop and the claim can be sent again.
TEST_F(LootBoxTest, AFailedClaimLetsThePlayerClaimAgain) {
    // One fetch, a claim that fails in transport, then the second claim. The total of 3 requests
    // below shows that the award is not fetched again after the failure.
    replies[CLAIM] = {award(1), "<io>", "ok"};
    open(1);
    tapBox();
    runFrames(2);
    EXPECT_EQ(text("rewardDescription"), Lootbox::CLAIM_FAILED);
    EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, 1);
    runFrames(120);
    EXPECT_EQ(screen->status(), "ready");
    EXPECT_EQ(box().currentFrame(), 73);
    EXPECT_EQ(text("rewardDescription"), "Tap to claim!");
    tapBox();
    runFrames(2);
    EXPECT_EQ(sent(CLAIM).size(), 3u);
    EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, 0);
}

// The last award: the next cycle finds none and waits with an empty target; closing reloads once.
TEST_F(LootBoxTest, AfterTheLastAwardTheNextCycleIsEmptyAndClosingReloadsTheInventoryOnce) {
    replies[CLAIM] = {award(4), "ok"};
    open(1);
    tapBox();
    runFrames(2);
    // Rarity 4 shakes for 250 x 5 = 1250 ms, so 1300 is just past the reveal.
    advance(1300);
    ASSERT_EQ(screen->status(), "open");
    EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, 0);
    tapTile();
    EXPECT_EQ(screen->status(), "empty");
    // With a count of 0 the screen sends no fetch and shows this short text, not the longer one
    // that follows a "0" from the server.
    EXPECT_EQ(text("rewardDescription"), "No Loot Tiles available.");
    EXPECT_TRUE(box().visible());
    EXPECT_TRUE(box().playUntil.empty());
    EXPECT_EQ(sent(CLAIM).size(), 2u) << "no fetch without a waiting award";

    EXPECT_TRUE(sent(DETAILS).empty());
    screen->parent()->removeChild(screen.get());
    runFrames(2);
    EXPECT_EQ(sent(DETAILS).size(), 1u);
    // The test still owns the screen, so the weak pointer cannot have expired by itself: closing
    // must clear it.
    EXPECT_FALSE(Lootbox::activeLootScreen.lock());
    // The same object is shown a second time, which proves that the mark of a claim does not last
    // beyond the visit that made it.
    root().addChild(screen);
    runFrames(2);
    root().removeChild(screen.get());
    runFrames(2);
    EXPECT_EQ(sent(DETAILS).size(), 1u) << "a visit without a claim loads nothing";
}

// The screen is modal: whatever lies beneath (the main menu) hears no tap, wherever it lands,
// even beyond the design area of a wide window; the box itself still takes its tap.
TEST_F(LootBoxTest, ATapOnTheScreenNeverReachesTheScreenBeneath) {
    int heard = 0;
    auto beneath = tapCounter(heard);
    root().addChild(beneath);
    replies[CLAIM] = {award(0), "ok"};
    open(1);
    ASSERT_EQ(screen->status(), "ready");
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {20, 200}, {320, 650}, {600, 900}, {320, 240}, {-300, 500}, {1000, 100}}) {
        clickAt(x, y);
        EXPECT_EQ(heard, 0) << x << ", " << y;
    }
    EXPECT_EQ(screen->status(), "ready") << "a tap beside the box claims nothing";
    // The middle is worked out from the box's bounds, so the test does not depend on where the
    // layout puts it.
    const auto b = box().getBounds(nullptr);
    clickAt(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(screen->status(), "opening");
    EXPECT_EQ(heard, 0);
}

// A person looks at build/release/snapshots/loot-box-*.png: the box ready, then the reveal.
TEST_F(LootBoxTest, SnapshotOfTheBoxAndTheReveal) {
    replies[CLAIM] = {award(3, 77, "vivi_damage", "Raises Vivi's damage by %%."), "ok"};
    open(1);
    snapshot("loot-box-ready.png");
    tapBox();
    runFrames(2);
    // Past the 1000 ms shake of an epic award; the further frames let the reveal play on before
    // the picture.
    advance(1100);
    runFrames(20);
    snapshot("loot-box-reveal.png");
}

} // namespace
} // namespace vz::test
