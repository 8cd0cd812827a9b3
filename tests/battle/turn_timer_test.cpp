/*
 * Drives the battle's turn clock frame by frame and checks what a player sees and what the device
 * keeps. The fixture adds a clock to the root, its callback counting forfeits. Tests give it a
 * deadline or a number of seconds, let runtime frames move it on, then read its text fields,
 * colour and visibility. The seconds left are also stored under a key naming the current
 * character, which ties the tests to Startup's static fields and the shared-object folder, so both
 * are set before a clock exists.
 */
#include "art/ArtLibrary.hpp"
#include "battle/TurnTimer.hpp"
#include "core/DataManager.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/text_field.hpp"
#include "support/root_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

class TurnTimerTest : public RootFixture {
protected:
    static void SetUpTestSuite() { art::registerAll(); }
    // The storage folder is set before the DataManager is created, so whatever a test stores lands
    // in its own folder. The character name must match the suffix of the key that stored() reads.
    void SetUp() override {
        RootFixture::SetUp();
        folder = testFolder("vz-timer");
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::CURRENT_CHARACTER = "vadodo";
        clock = std::make_shared<TurnTimer>([this] { ++forfeits; });
        root().addChild(clock);
    }
    // The storage path is switched away before the folder is deleted, so shared objects do not
    // point at a directory that is gone.
    void TearDown() override {
        RootFixture::TearDown();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }

    // The clock set so that the next frame reads exactly that many milliseconds.
    void showAt(double remaining) {
        // setTurnTimer takes a deadline on the runtime's clock, not a duration. Counting from the
        // next tick rather than from now keeps the frame's own length out of the reading: 14300
        // gives exactly 14.30.
        clock->setTurnTimer(rt.nextTickTime() + remaining);
        runFrames(1);
    }
    std::string text(const char* field) const { return clock->child<pf::TextField>(field)->text(); }
    std::string reading() const {
        return text("timerLeft") + text("timerSeparator") + text("timerRight");
    }
    std::uint32_t colour() const { return clock->child<pf::TextField>("timerLeft")->textColor(); }
    pf::Value stored() const {
        return Startup::CURRENT_DATA->loadData("LOCAL_CURRENT_TIMER_vadodo", true);
    }

    std::filesystem::path folder;
    std::shared_ptr<TurnTimer> clock;
    int forfeits = 0;
};

TEST_F(TurnTimerTest, ReadingsBySizeOfTheRemainingTimeWithTheBlinkOfTheLastFifteenSeconds) {
    struct Case {
        double remaining;
        const char* reading; // "" when the clock is hidden
        std::uint32_t colour;
    };
    // Exactly 60000 ms still reads as seconds and hundredths, while 60500 is already in minutes
    // and drops its half second. An hour is too much to show. Under fifteen seconds the fraction
    // picks the colour: 14.30 is white and 14.70 red, but 15.30 stays red.
    const Case cases[] = {
        {60000, "60.00", TurnTimer::RED},   {61000, "01:01", TurnTimer::RED},
        {3599999, "59:59", TurnTimer::RED}, {3600000, "", TurnTimer::RED},
        {14300, "14.30", TurnTimer::WHITE}, {14700, "14.70", TurnTimer::RED},
        {15300, "15.30", TurnTimer::RED},   {9050, "09.05", TurnTimer::WHITE},
        {60500, "01:00", TurnTimer::RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        showAt(c.remaining);
        EXPECT_EQ(clock->visible(), *c.reading != '\0');
        if (*c.reading) {
            EXPECT_EQ(reading(), c.reading);
        }
        EXPECT_EQ(colour(), c.colour);
    }
    EXPECT_EQ(forfeits, 0);
}

TEST_F(TurnTimerTest, NinetySecondsReadOneTwentyNineHalfASecondLaterAndAPauseCounts) {
    clock->setTurnTimerByAmount(90);
    advance(500);
    // 90 s less 0.5 s leaves 89.5 s, and minutes are shown with the fraction cut off.
    EXPECT_EQ(reading(), "01:29");
    clock->pauseTurnTimer();
    advance(3000);
    EXPECT_EQ(reading(), "01:29");
    // Pausing freezes the reading but not the deadline. After 3.5 s, 86.5 s remain, less the frame
    // about to run, so the clock jumps to 01:26.
    clock->resumeTurnTimer();
    runFrames(1);
    EXPECT_EQ(reading(), "01:26");
}

TEST_F(TurnTimerTest, ZeroForfeitsOnceAndDetaches) {
    clock->setTurnTimerByAmount(2);
    advance(2100);
    EXPECT_EQ(forfeits, 1);
    EXPECT_EQ(reading(), "00.00");
    EXPECT_TRUE(clock->visible());
    advance(1000);
    EXPECT_EQ(forfeits, 1);
    // Zero and negative amounts must not count as a fresh expiry, so the count stays at one.
    clock->setTurnTimerByAmount(0);
    clock->setTurnTimerByAmount(-5);
    advance(1000);
    EXPECT_EQ(forfeits, 1);
}

TEST_F(TurnTimerTest, StoppingHidesTheClockUnlessTheMatchHasEnded) {
    clock->setTurnTimerByAmount(30);
    runFrames(2);
    clock->stopTurnTimer();
    EXPECT_FALSE(clock->visible());

    clock->setTurnTimerByAmount(30);
    runFrames(2);
    const std::string last = reading();
    clock->setHasExpired(true);
    clock->stopTurnTimer();
    EXPECT_TRUE(clock->visible());
    EXPECT_EQ(reading(), last);
}

TEST_F(TurnTimerTest, AClockStartedAfterTheOutcomeHidesAtItsFirstTickAndNeverStoresOrForfeits) {
    // The -1 is a marker: any later write by the clock would replace it.
    TurnTimer::storeSeconds(-1);
    clock->setHasExpired(true);
    clock->setTurnTimerByAmount(1);
    runFrames(1);
    EXPECT_FALSE(clock->visible());
    advance(3000);
    EXPECT_EQ(forfeits, 0);
    EXPECT_EQ(stored(), pf::Value(-1));
}

TEST_F(TurnTimerTest, TheDeviceKeepsTheWholeSecondsLeftRoundedUpOutsideOnlineMatches) {
    clock->setTurnTimerByAmount(40);
    advance(3800); // 36.2 seconds left
    // 36.2 is rounded up to 37, unlike the reading, which cuts fractions off.
    EXPECT_EQ(stored(), pf::Value(37));
    EXPECT_EQ(TurnTimer::storedSeconds(), 37);
    clock->stopTurnTimer();
    // Nothing is written to the copy an account would upload.
    EXPECT_TRUE(Startup::CURRENT_DATA->cloudSharedObject()->data().empty());

    TurnTimer::storeSeconds(-1);
    Startup::IS_MULTIPLAYER_GAME = true;
    clock->setTurnTimerByAmount(40);
    advance(2000);
    EXPECT_EQ(stored(), pf::Value(-1));
}

TEST_F(TurnTimerTest, SnapshotOfTheClockInMinutesAndInTheLastSeconds) {
    clock->setPosition(247, 200);
    auto last = std::make_shared<TurnTimer>();
    last->setPosition(247, 300);
    root().addChild(last);
    clock->setTurnTimerByAmount(95);
    // A deadline of 7.3 s puts this clock in its seconds form beside the one in minutes. The test
    // asserts that the picture is written, not what it looks like.
    last->setTurnTimer(rt.nextTickTime() + 7300);
    runFrames(1);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "battle-turn-timer.png").string()));
}

} // namespace
} // namespace vz::test
