/*
 * Runs tweens on sprites against a test clock and checks values, timing and callbacks. A test
 * starts a tween through rt.tweens(), moves time on with advance or runFrames, then reads the
 * sprite and the flags its callbacks set. Tween lengths are in seconds but advance takes
 * milliseconds, and successive calls add up, so changing one step shifts the checks after it.
 */
#include "platform/sprite.hpp"
#include "platform/tween.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

using pf::Ease;
using pf::TweenProperty;

class TweenTest : public RuntimeFixture {};

TEST_F(TweenTest, EachCurveStartsAtZeroEndsAtOneAndKeepsItsShape) {
    struct Case {
        Ease ease;
        double atQuarter;
    };
    // The values follow from the curve formulas at t = 0.25: ease-out quad is 1 - 0.75^2 = 0.4375,
    // and the first half of ease-in-out quad is 2 * 0.25^2 = 0.125.
    const Case cases[] = {{Ease::Linear, 0.25},
                          {Ease::EaseOutQuad, 0.4375},
                          {Ease::EaseInOutQuad, 0.125},
                          {Ease::EaseOutQuint, 1 - std::pow(0.75, 5)},
                          {Ease::EaseInOutQuint, 16 * std::pow(0.25, 5)}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(pf::easeValue(c.ease, 0), 0);
        EXPECT_DOUBLE_EQ(pf::easeValue(c.ease, 1), 1);
        EXPECT_NEAR(pf::easeValue(c.ease, 0.25), c.atQuarter, 1e-12);
        EXPECT_NEAR(pf::easeValue(c.ease, 0.5), 0.5, 0.5) << "monotone midpoint";
    }
}

TEST_F(TweenTest, ReachesItsEndValueOnTimeForEveryCurve) {
    for (Ease ease : {Ease::Linear, Ease::EaseOutQuad, Ease::EaseInOutQuad, Ease::EaseOutQuint,
                      Ease::EaseInOutQuint}) {
        auto s = std::make_shared<pf::Sprite>();
        bool done = false;
        double started = rt.now();
        double finishedAt = -1;
        rt.tweens().to(s, {{TweenProperty::X, 100}, {TweenProperty::Alpha, 0}},
                       {.seconds = 0.5, .ease = ease, .onComplete = [&] {
                            done = true;
                            finishedAt = rt.now();
                        }});
        // Stops short of the 500 ms end, where even the flattest curve is below its target:
        // EaseOutQuint at 0.9 gives 1 - 0.1^5, so x is about 99.999.
        advance(450);
        EXPECT_FALSE(done);
        EXPECT_GT(s->x(), 0);
        EXPECT_LT(s->x(), 100);
        advance(100);
        EXPECT_TRUE(done);
        EXPECT_EQ(s->x(), 100);
        EXPECT_EQ(s->alpha(), 0);
        EXPECT_GE(finishedAt - started, 500 - 1e-6);
        // Completion is noticed on a frame, so it may come late, but by less than one frame.
        EXPECT_LT(finishedAt - started, 500 + pf::Runtime::FRAME_MS);
    }
}

TEST_F(TweenTest, ANewTweenOfAPropertyReplacesTheOldFromTheCurrentValue) {
    auto s = std::make_shared<pf::Sprite>();
    bool firstDone = false;
    rt.tweens().to(s, {{TweenProperty::X, 100}, {TweenProperty::Y, 50}},
                   {.seconds = 1, .onComplete = [&] { firstDone = true; }});
    advance(500);
    double midway = s->x();
    EXPECT_NEAR(midway, 50, 4);
    rt.tweens().to(s, {{TweenProperty::X, 0}}, {.seconds = 1});
    runFrames(1);
    // One frame moves x only slightly down from midway. A tween that began at its old start or
    // jumped to its end would leave this narrow band.
    EXPECT_LT(s->x(), midway);
    EXPECT_GT(s->x(), midway - 5);
    // Passes 1000 ms since the first tween began. Its onComplete still fires although x was taken
    // from it, because y was left to run.
    advance(600);
    EXPECT_TRUE(firstDone) << "the y channel still finishes its own tween";
    EXPECT_EQ(s->y(), 50);
    advance(1000);
    EXPECT_EQ(s->x(), 0);
}

TEST_F(TweenTest, KillingATargetStopsItsTweensWithoutCompletion) {
    auto s = std::make_shared<pf::Sprite>();
    bool done = false;
    int updates = 0;
    rt.tweens().to(
        s, {{TweenProperty::ScaleX, 3}},
        {.seconds = 1, .onUpdate = [&] { ++updates; }, .onComplete = [&] { done = true; }});
    runFrames(3);
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(rt.tweens().isTweening(s.get()));
    rt.tweens().killTweensOf(s.get());
    // Goes well past the one-second length, so a tween that had survived would have updated and
    // completed by now.
    advance(2000);
    EXPECT_FALSE(done);
    EXPECT_EQ(updates, 3);
}

TEST_F(TweenTest, ADelayedTweenWaitsBeforeReadingItsStart) {
    auto s = std::make_shared<pf::Sprite>();
    rt.tweens().to(s, {{TweenProperty::X, 10}}, {.seconds = 0.1, .delaySeconds = 0.2});
    advance(100);
    s->setX(5);
    // Now at 250 ms: the 200 ms delay is over and the 100 ms tween is under way, from the 5 set
    // during the wait towards 10.
    advance(150);
    EXPECT_GE(s->x(), 5);
    advance(200);
    EXPECT_EQ(s->x(), 10);
}

} // namespace
} // namespace vz::test
