/*
 * Drives the runtime loop and checks what runs on a tick and in which order: timers, clip scripts,
 * enter-frame listeners, tweens, deferred and posted work, and errors thrown out of callbacks.
 * Time moves through `advance`, in milliseconds, or `runFrames`, in ticks, and the handlers under
 * test run inside those calls. They write to a local list or counter, which the test compares
 * afterwards.
 */
#include "platform/movie_clip.hpp"
#include "platform/timer.hpp"
#include "platform/tween.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

using pf::Event;
using pf::Timer;
using pf::TimerEvent;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RuntimeTest : public RuntimeFixture {};

TEST_F(RuntimeTest, TicksEveryThirtiethOfASecond) {
    advance(1000);
    EXPECT_EQ(rt.frameCount(), 30u);
    // The 31st tick is due at 1033.3 ms. 1020 falls short of it and 1034 passes it, so the 20 ms
    // must be carried over to the next call.
    advance(20);
    EXPECT_EQ(rt.frameCount(), 30u);
    advance(14);
    EXPECT_EQ(rt.frameCount(), 31u);
}

TEST_F(RuntimeTest, TimersFireInDueOrderThenStartOrder) {
    std::vector<std::string> fired;
    Timer late(100, 1), early(50, 1), tieA(100, 1), tieB(100, 1);
    // The handler copies `name`, which ends with this call, but refers to `fired`, which outlives
    // the timers.
    auto note = [&](Timer& t, std::string name) {
        t.addEventListener(TimerEvent::TIMER, nullptr,
                           [&fired, name](Event&) { fired.push_back(name); });
    };
    note(late, "late");
    note(early, "early");
    note(tieA, "tieA");
    note(tieB, "tieB");
    // Three timers are due at 100 ms and fire in the order of these calls. `early` is started
    // last, yet its 50 ms put it first.
    late.start();
    tieA.start();
    tieB.start();
    early.start();
    advance(200);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "late", "tieA", "tieB"}));
}

TEST_F(RuntimeTest, ShortTimersFireOncePerPassedPeriodInterleavedByDueTime) {
    std::vector<std::string> fired;
    // A repeat count of 0 keeps a timer firing until it is stopped.
    Timer a(10, 0), b(15, 0);
    a.addEventListener(TimerEvent::TIMER, nullptr, [&](Event&) { fired.push_back("a"); });
    b.addEventListener(TimerEvent::TIMER, nullptr, [&](Event&) { fired.push_back("b"); });
    a.start();
    b.start();
    runFrames(1);
    // Due at 10, 15, 20, 30, 30 by 33.3 ms; the tie goes to the one started first.
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "a", "a", "b"}));
}

TEST_F(RuntimeTest, FiringsPerSecondFollowTheDelayUpToABoundPerTick) {
    // Thirty ticks make one second, so 10 ms gives 1000 / 10 = 100 firings. At 0.01 ms a tick of
    // 33.3 ms would owe over 3000 firings but is cut to 64, which makes 30 * 64 = 1920 in all.
    const struct {
        double delay;
        int expected;
    } cases[] = {
        {10, 100},       {1, 1000}, {0, 30}, // once a tick
        {0.01, 30 * 64},                     // the bound: the rest is dropped, not replayed
        {250, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        Timer t(c.delay, 0);
        int count = 0;
        t.addEventListener(TimerEvent::TIMER, nullptr, [&](Event&) { ++count; });
        t.start();
        runFrames(30);
        EXPECT_EQ(count, c.expected);
        t.stop();
    }
}

TEST_F(RuntimeTest, ZeroDelayFiresOnTheNextTick) {
    Timer t(0, 1);
    int count = 0;
    t.addEventListener(TimerEvent::TIMER, nullptr, [&](Event&) { ++count; });
    t.start();
    // Starting a timer does not call its handler, even with no delay to wait for.
    EXPECT_EQ(count, 0);
    runFrames(1);
    EXPECT_EQ(count, 1);
}

TEST_F(RuntimeTest, RepeatCountEndsWithTimerComplete) {
    Timer t(100, 3);
    EventLog log;
    log.listen(t, TimerEvent::TIMER);
    log.listen(t, TimerEvent::TIMER_COMPLETE);
    t.start();
    // Long enough for ten firings at 100 ms, so a timer that missed its end after the third would
    // show in the log.
    advance(1000);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"timer", "timer", "timer", "timerComplete"}));
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 3);
}

TEST_F(RuntimeTest, TimerReArmedInItsHandlerIsDueFromNow) {
    Timer t(100, 0);
    std::vector<double> times;
    t.addEventListener(TimerEvent::TIMER, nullptr, [&](Event&) {
        times.push_back(rt.now());
        // Only the first firing re-arms the timer, at about 100 ms; the second then falls at about
        // 600 ms, within the 1000 ms run below.
        if (times.size() == 1) {
            t.reset();
            t.setDelay(500);
            t.start();
        }
    });
    t.start();
    advance(1000);
    // Must stop the test here if the second firing is missing, as times[1] is read below.
    ASSERT_GE(times.size(), 2u);
    EXPECT_NEAR(times[0], 100, pf::Runtime::FRAME_MS);
    // The new delay counts from the tick that re-armed the timer, not from its old schedule. The
    // firing waits for a tick, so it may come up to one frame late but not early; 1e-6 allows for
    // floating-point rounding.
    EXPECT_GE(times[1] - times[0], 500 - 1e-6);
    EXPECT_LT(times[1] - times[0], 500 + pf::Runtime::FRAME_MS);
}

TEST_F(RuntimeTest, DroppingATimerInsideItsHandlerIsSafe) {
    auto t = std::make_shared<Timer>(10, 0);
    int count = 0;
    t->addEventListener(TimerEvent::TIMER, nullptr, [&](Event&) {
        ++count;
        // This resets the shared_ptr, not the timer: the test gives up its ownership while the
        // timer is calling this very handler. The count is raised first, because the handler and
        // its captures may go with the timer. Of the firings due every 10 ms, no second one may
        // follow.
        t.reset();
    });
    t->start();
    advance(200);
    EXPECT_EQ(count, 1);
}

TEST_F(RuntimeTest, TickPhasesRunInOrderAndDeferredWorkAfterEachCallback) {
    std::vector<std::string> order;
    Timer timer(0, 1);
    timer.addEventListener(TimerEvent::TIMER, nullptr, [&](Event&) {
        order.push_back("timer");
        // Deferred from inside the timer's callback, this must run as soon as that callback
        // returns, ahead of the clip script of the same tick.
        rt.defer([&] { order.push_back("deferred"); });
    });
    timer.start();
    auto clip = std::make_shared<pf::MovieClip>();
    clip->setTotalFrames(3);
    // The clip enters frame 2 on the first tick, so one tick is enough to run the script.
    clip->addFrameScript(2, [&] { order.push_back("clip"); });
    auto listener = std::make_shared<pf::Sprite>();
    listener->addEventListener(Event::ENTER_FRAME, nullptr,
                               [&](Event&) { order.push_back("enterFrame"); });
    // Ten seconds keep the tween running well past the one tick tested.
    rt.tweens().value(nullptr, "v", 0, 1, [&](double) { order.push_back("tween"); },
                      {.seconds = 10});
    runFrames(1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"timer", "deferred", "clip", "enterFrame", "tween"}));
}

TEST_F(RuntimeTest, EnterFrameReachesOnlyListenersOlderThanTheTick) {
    auto a = std::make_shared<pf::Sprite>();
    auto b = std::make_shared<pf::Sprite>();
    int bCalls = 0;
    a->addEventListener(Event::ENTER_FRAME, nullptr, [&](Event&) {
        // The handler runs on both ticks, so this check keeps `b` at one listener. That listener
        // is added in the middle of the first tick and must wait for the second.
        if (!b->hasEventListener(Event::ENTER_FRAME)) {
            b->addEventListener(Event::ENTER_FRAME, nullptr, [&](Event&) { ++bCalls; });
        }
    });
    runFrames(1);
    EXPECT_EQ(bCalls, 0);
    runFrames(1);
    EXPECT_EQ(bCalls, 1);
}

TEST_F(RuntimeTest, ErrorsEscapingCallbacksReachTheHandlerAndTheLoopGoesOn) {
    Timer timer(0, 1);
    timer.addEventListener(TimerEvent::TIMER, nullptr,
                           [](Event&) { throw std::runtime_error("from timer"); });
    timer.start();
    auto clip = std::make_shared<pf::MovieClip>();
    clip->setTotalFrames(3);
    clip->addFrameScript(2, [] { throw std::runtime_error("from script"); });
    auto sprite = std::make_shared<pf::Sprite>();
    // Gives the sprite an area to hit, so that the press at (5, 5) lands inside its 10 by 10
    // square.
    sprite->graphics().beginFill(0);
    sprite->graphics().drawRect(0, 0, 10, 10);
    stage().addChild(sprite);
    sprite->addEventListener(pf::MouseEvent::MOUSE_DOWN, nullptr,
                             [](Event&) { throw std::runtime_error("from handler"); });
    int later = 0;
    sprite->addEventListener(Event::ENTER_FRAME, nullptr, [&](Event&) { ++later; });

    // The timer and the script throw in this tick, before the enter-frame phase. The press adds
    // the third error afterwards, hence the order expected below.
    runFrames(1);
    pressAt(5, 5);
    runFrames(2);
    EXPECT_EQ(takeErrors(),
              (std::vector<std::string>{"from timer", "from script", "from handler"}));
    // One call for each of the 1 + 2 ticks: no error kept a later phase or tick from running.
    EXPECT_EQ(later, 3);
}

TEST_F(RuntimeTest, PostedWorkRunsOnTheNextTickUnlessItsOwnerIsGone) {
    int ran = 0;
    auto owner = std::make_unique<pf::Lifetime>();
    // The amounts 1, 10 and 100 let the sum tell which work ran. 11 means the work with a living
    // owner and the work with none, but not the one whose owner was destroyed before the tick.
    rt.post([&] { ++ran; }, owner.get());
    rt.post([&] { ran += 10; }, nullptr);
    auto dropped = std::make_unique<pf::Lifetime>();
    rt.post([&] { ran += 100; }, dropped.get());
    dropped.reset();
    EXPECT_EQ(ran, 0);
    runFrames(1);
    EXPECT_EQ(ran, 11);
}

TEST_F(RuntimeTest, RandomSourceIsReplaceable) {
    rt.setRandomSource([] { return 0.25; });
    // 0.25 has an exact binary form, so plain equality will do.
    EXPECT_EQ(rt.random(), 0.25);
}

} // namespace
} // namespace vz::test
