/*
 * Tests the counter that shows the player's credits and waiting loot tiles, and the text helpers
 * that shorten and group its numbers. The fixture stores a local balance of 12345; each test then
 * sets the static wallet, network flag and loot count, adds a counter to the root and reads its
 * fields. Adding a counter refreshes it, names it as the active one and places it at the top right
 * of the device area. A refresh can also write the shared loot count, so tests set that count
 * again before they rely on it.
 */
#include "core/CreditsLedger.hpp"
#include "core/DataManager.hpp"
#include "economy/CreditsDisplay.hpp"
#include "economy/IAP.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/sprite.hpp"
#include "platform/text_field.hpp"
#include "platform/text_fonts.hpp"
#include "shell/GameClasses.hpp"
#include "support/root_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

TEST(CreditsNumberText, CompressNumber) {
    // Numbers are cut to three digits, not rounded: 1999 gives 1.99k and 999999 gives 999k. A
    // minus sign takes the place of one digit, so -80000 gives -80k and not -80.0k. Sixteen nines
    // are too long for a suffix and read LOTS.
    const std::vector<std::pair<std::string, std::string>> cases = {{"0", "0"},
                                                                    {"999", "999"},
                                                                    {"1000", "1.00k"},
                                                                    {"1999", "1.99k"},
                                                                    {"12345", "12.3k"},
                                                                    {"999999", "999k"},
                                                                    {"1000000", "1.00M"},
                                                                    {"2147483647", "2.14B"},
                                                                    {"1234567890123", "1.23T"},
                                                                    {std::string(16, '9'), "LOTS"},
                                                                    {"-1", "-1"},
                                                                    {"-80000", "-80k"},
                                                                    {"", ""}};
    for (const auto& [text, compressed] : cases)
        EXPECT_EQ(CreditsDisplay::compressNumber(text), compressed) << text;
}

TEST(CreditsNumberText, AddCommasGroupsTheTrailingDigits) {
    // Only the digits at the end are grouped in threes; what stands before them, such as the x in
    // x12345, is kept as it is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1000000", "1,000,000"}, {"-1000", "-1,000"},   {"999", "999"},
        {"4200", "4,200"},        {"x12345", "x12,345"}, {"", ""}};
    for (const auto& [text, grouped] : cases)
        EXPECT_EQ(CreditsDisplay::addCommas(text), grouped) << text;
}

// A counter from the library's art, with a wallet of a player who is not logged in.
class CreditsDisplayTest : public RootFixture {
protected:
    // The classes must be registered before makeCounter asks the library for "creditsDisplay";
    // once for the suite is enough.
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        RootFixture::SetUp();
        folder = testFolder("vz-counter");
        // The storage folder is set before the data manager is made, so the balance is saved in
        // the test's own folder.
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::CURRENT_DATA->saveData("localCredits", 12345);
    }
    void TearDown() override {
        // The wallet and the data are released and the shared objects closed before their folder
        // is deleted.
        Startup::CURRENT_IAP.reset();
        Startup::CURRENT_DATA.reset();
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
        RootFixture::TearDown();
    }
    // The library builds the counter with the named text fields and icons that the helpers below
    // look up.
    static std::shared_ptr<CreditsDisplay> makeCounter() {
        return pf::Library::create<CreditsDisplay>("creditsDisplay");
    }
    static std::string text(CreditsDisplay& counter, const std::string& field) {
        return counter.child<pf::TextField>(field)->text();
    }
    static std::uint32_t colour(CreditsDisplay& counter, const std::string& field) {
        return counter.child<pf::TextField>(field)->textColor();
    }
    // Every number field of a half reads the same.
    static void expectNumber(CreditsDisplay& counter, const std::string& field,
                             const std::string& shown) {
        for (const auto& name : {field, field + "Shadow1", field + "Shadow2"})
            EXPECT_EQ(text(counter, name), shown) << name;
    }
    static bool readyMark(CreditsDisplay& counter) {
        return counter.getChildByName("lootIconReady")->visible();
    }

    std::filesystem::path folder;
};

TEST_F(CreditsDisplayTest, WithoutAWalletItReadsOffline) {
    // The count starts at 3 so that the reset to -1, meaning unknown, can be seen at the end.
    Startup::CURRENT_LOOT_AVAILABLE = 3;
    auto counter = makeCounter();
    EXPECT_FALSE(counter->visible()) << "hidden until added";
    root().addChild(counter);
    EXPECT_TRUE(counter->visible());
    // The stored balance is 12345, but without a wallet the counter shows dashes for credits too.
    expectNumber(*counter, "creditAmount", "----");
    expectNumber(*counter, "lootAmount", "----");
    EXPECT_EQ(text(*counter, "creditsLabel"), "OFFLINE");
    EXPECT_EQ(colour(*counter, "lootLabel"), 0xFF6666u);
    EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, -1);
}

// A launch knows no loot count until the status poll answers: the mark stays dark until then.
TEST_F(CreditsDisplayTest, AtLaunchTheReadyMarkIsDarkUntilACountIsKnown) {
    for (bool wallet : {false, true}) {
        SCOPED_TRACE(wallet ? "wallet" : "no wallet");
        if (wallet) Startup::CURRENT_IAP = std::make_shared<IAP>();
        // The count is set again in each pass, and the old counter is removed at the end of the
        // pass so that only one is on the root.
        Startup::CURRENT_LOOT_AVAILABLE = -1;
        auto counter = makeCounter();
        root().addChild(counter);
        EXPECT_FALSE(readyMark(*counter));
        expectNumber(*counter, "lootAmount", "----");
        root().removeChild(counter.get());
    }
    // The wallet from the second pass is still set here, so a known count with the network up is
    // enough to light the mark.
    Startup::NETWORK_AVAILABLE = true;
    Startup::CURRENT_LOOT_AVAILABLE = 2;
    auto counter = makeCounter();
    root().addChild(counter);
    EXPECT_TRUE(readyMark(*counter));
}

TEST_F(CreditsDisplayTest, RefreshByWalletReachabilityAndLootCount) {
    struct Case {
        bool network;
        std::int32_t loot;
        std::string lootText, creditsLabel, lootLabel;
        bool ready;
        std::int32_t lootAfter;
    };
    // One counter runs through these rows, so their order matters. In the second row the missing
    // network turns the count 4 into -1, and the mark stays lit from the first row; the last row
    // likewise keeps the mark lit by 1500. Only a count of exactly 1 gives the singular label. An
    // unknown count with the network up shows dashes but keeps the LOOT TILES label.
    const std::vector<Case> cases = {
        {true, 1, "1", "CREDITS", "LOOT TILE", true, 1},
        {false, 4, "----", "OFFLINE", "OFFLINE", true, -1},
        {true, 0, "0", "CREDITS", "LOOT TILES", false, 0},
        {true, 1500, "1.50k", "CREDITS", "LOOT TILES", true, 1500},
        {true, -1, "----", "CREDITS", "LOOT TILES", true, -1},
    };
    Startup::CURRENT_IAP = std::make_shared<IAP>();
    auto counter = makeCounter();
    root().addChild(counter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lootText + " " + c.lootLabel);
        Startup::NETWORK_AVAILABLE = c.network;
        Startup::CURRENT_LOOT_AVAILABLE = c.loot;
        counter->eventUpdateCredits();
        // With a wallet the credits stay readable even when the label says OFFLINE.
        expectNumber(*counter, "creditAmount", "12.3k");
        expectNumber(*counter, "lootAmount", c.lootText);
        EXPECT_EQ(text(*counter, "creditsLabel"), c.creditsLabel);
        EXPECT_EQ(text(*counter, "lootLabel"), c.lootLabel);
        EXPECT_EQ(colour(*counter, "creditsLabel"), c.network ? 0x666666u : 0xFF6666u);
        EXPECT_EQ(readyMark(*counter), c.ready) << "-1 keeps the mark as it was";
        EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, c.lootAfter);
    }
}

TEST_F(CreditsDisplayTest, TheActiveCounterAndTheRefreshOfEveryCounter) {
    Startup::CURRENT_IAP = std::make_shared<IAP>();
    auto first = makeCounter();
    auto second = makeCounter();
    root().addChild(first);
    // The active counter is held weakly, and the one added last takes the place.
    EXPECT_EQ(CreditsDisplay::activeCreditsDisplay.lock(), first);
    root().addChild(second);
    EXPECT_EQ(CreditsDisplay::activeCreditsDisplay.lock(), second);

    Startup::CURRENT_IAP->adjustCredits(1000);
    // The log starts after adjustCredits, so an event from that call cannot be counted; the one
    // entry comes from the removal below.
    EventLog updates;
    updates.listen(root(), CreditsLedger::CREDITS_UPDATED);
    // Leaving the stage refreshes every other counter, and leaves the active one named.
    root().removeChild(second.get());
    EXPECT_EQ(updates.entries.size(), 1u);
    // The balance is 12345 + 1000 = 13345, which is cut to 13.3k.
    expectNumber(*first, "creditAmount", "13.3k");
    EXPECT_EQ(CreditsDisplay::activeCreditsDisplay.lock(), second);
    root().addChild(second);
    // Unlike the plain removal above, clearFromStage also gives up the active place.
    second->clearFromStage();
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(CreditsDisplay::activeCreditsDisplay.lock(), nullptr);
}

TEST_F(CreditsDisplayTest, PlacesItselfAtTheTopRightOfTheVisibleArea) {
    // The area starts at -40 and is 720 wide, so its right edge is at 680; its top is at -60.
    Startup::DEVICE_RECT = {-40, -60, 720, 1080};
    auto holder = std::make_shared<pf::Sprite>();
    // The shifted parent shows that the counter converts the stage position into its parent's
    // coordinates: y must become -90 for the stage to see -60.
    holder->setPosition(100, 30);
    root().addChild(holder);
    auto counter = makeCounter();
    // A position set beforehand must be replaced when the counter is added.
    counter->setPosition(5, 5);
    holder->addChild(counter);
    EXPECT_DOUBLE_EQ(counter->x() + 100 + counter->width(), 680);
    EXPECT_DOUBLE_EQ(counter->y() + 30, -60);
}

TEST_F(CreditsDisplayTest, ATapOpensTheStoreOrTheLootBox) {
    Startup::CURRENT_IAP = std::make_shared<IAP>();
    int boxes = 0;
    // The loot box screen is replaced by a plain sprite, and the count shows how often it was
    // created.
    pf::Library::define("lootboxScreen", [&] {
        ++boxes;
        return std::make_shared<pf::Sprite>();
    });
    auto counter = makeCounter();
    root().addChild(counter);
    Startup::NETWORK_AVAILABLE = true;
    Startup::CURRENT_LOOT_AVAILABLE = 0;
    counter->eventUpdateCredits();
    // The areas are measured once and used for the later taps, after the counter has been taken
    // off and added again.
    const auto loot = counter->getChildByName("lootMaskClickArea")->getBounds(nullptr);
    const auto credits = counter->getChildByName("creditAmount")->getBounds(nullptr);
    // Without a data server the store answers with its status screen once the list fails.
    const auto storeOpened = [&] {
        runFrames(2);
        const bool shown = root().getChildByName("purchaseProgressInfo") != nullptr;
        // The answer is kept first, because clearing the root removes the store's screen and the
        // counter as well; the counter goes back for the next tap.
        root().removeChildren();
        root().addChild(counter);
        return shown;
    };

    clickAt(loot.x + loot.width / 2, loot.y + loot.height / 2);
    EXPECT_TRUE(storeOpened()) << "no tiles waiting: the store";
    EXPECT_EQ(boxes, 0);

    // No refresh follows this change, so the tap must read the current count and not the number on
    // display.
    Startup::CURRENT_LOOT_AVAILABLE = 2;
    clickAt(loot.x + loot.width / 2, loot.y + loot.height / 2);
    clickAt(loot.x + loot.width / 2, loot.y + loot.height / 2);
    EXPECT_EQ(boxes, 1) << "one loot box at a time";
    // The loot box taps must not open the store; the call also empties the root before the next
    // tap.
    EXPECT_FALSE(storeOpened());
    // A tap on the credits opens the store even while two tiles are waiting.
    clickAt(credits.x + 4, credits.y + credits.height / 2);
    EXPECT_TRUE(storeOpened());
}

TEST_F(CreditsDisplayTest, Snapshot) {
    pf::textContext();
    Startup::CURRENT_IAP = std::make_shared<IAP>();
    Startup::NETWORK_AVAILABLE = true;
    Startup::CURRENT_LOOT_AVAILABLE = 2;
    auto counter = makeCounter();
    root().addChild(counter);
    auto shots = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(shots);
    // Only the writing of the picture is checked; its content is not compared with anything.
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "credits_display.png").string()));
}

} // namespace
} // namespace vz::test
