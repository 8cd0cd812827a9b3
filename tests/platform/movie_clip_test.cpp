/*
 * Tests how a clip moves along its timeline: advancing by ticks, jumping by number or label,
 * running frame scripts and keeping the child parts of a span. Most tests take a clip from
 * makeClip(), whose scripts append to the fixture's list, and compare that list after running
 * frames or jumping. The script of frame 1 does not run when it is added but is deferred, so tests
 * about jumps alone first drain it and clear the list.
 */
#include "platform/movie_clip.hpp"
#include "platform/timer.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

using pf::MovieClip;

// A synthetic timeline: 10 frames, labels "intro" (1), "fire" (4), "outro" (8); every frame's
// script notes its frame number.
class TimelineTest : public RuntimeFixture {
protected:
    std::shared_ptr<MovieClip> makeClip() {
        auto clip = std::make_shared<MovieClip>();
        clip->setTotalFrames(10);
        clip->addLabel("intro", 1);
        clip->addLabel("fire", 4);
        clip->addLabel("outro", 8);
        for (int f = 1; f <= 10; ++f) {
            // Captures the fixture by pointer and the frame number by value, so each script notes
            // its own number.
            clip->addFrameScript(f, [this, f] { entered.push_back(f); });
        }
        return clip;
    }
    std::vector<int> entered;
};

TEST_F(TimelineTest, PlayingEntersEachFrameAndWrapsToFrameOne) {
    auto clip = makeClip();
    stage().addChild(clip);
    // Eleven ticks give twelve entries: the deferred script of frame 1 runs before the first
    // advance, then come frames 2 to 10 and, after the wrap, 1 and 2.
    runFrames(11);
    EXPECT_EQ(entered, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
}

// Inside the callback the list is still empty; the deferred script runs as runCallback() finishes.
// This gives the creating code time to set the clip up or move it first.
TEST_F(TimelineTest, FrameOneScriptIsDeferredToTheEndOfTheCreatingCallback) {
    std::shared_ptr<MovieClip> clip;
    rt.runCallback([&] {
        clip = makeClip();
        EXPECT_TRUE(entered.empty());
    });
    EXPECT_EQ(entered, (std::vector<int>{1}));
}

// The jump to "fire" takes the clip off frame 1 before the deferred work runs, so just frame 4 is
// entered.
TEST_F(TimelineTest, FrameOneScriptIsSkippedWhenAJumpComesFirst) {
    rt.runCallback([&] {
        auto clip = makeClip();
        clip->gotoAndStop("fire");
        stage().addChild(clip);
    });
    EXPECT_EQ(entered, (std::vector<int>{4}));
}

TEST_F(TimelineTest, JumpsEnterAtOnceAndAJumpToTheCurrentFrameOnlySetsPlayState) {
    auto clip = makeClip();
    rt.drainDeferred();
    entered.clear();
    clip->gotoAndStop(6);
    EXPECT_EQ(entered, (std::vector<int>{6}));
    clip->gotoAndPlay(6);
    EXPECT_EQ(entered, (std::vector<int>{6}));
    EXPECT_TRUE(clip->isPlaying());
    // The current label is the nearest one at or before the frame: frame 6 lies between "fire" at
    // 4 and "outro" at 8.
    EXPECT_EQ(clip->currentLabel(), "fire");
}

TEST_F(TimelineTest, NestedJumpRunsInsideTheCallerAndTheLastJumpWins) {
    auto clip = makeClip();
    rt.drainDeferred();
    entered.clear();
    std::vector<std::string> trace;
    clip->addFrameScript(4, [&] {
        trace.push_back("enter 4");
        clip->gotoAndStop("outro");
        trace.push_back("after jump, on " + std::to_string(clip->currentFrame()));
    });
    clip->addFrameScript(8, [&] { trace.push_back("enter 8"); });
    // The outer jump asks to play, but the script of frame 4 jumps to "outro" and stops there.
    // When control returns to the outer jump, it must not put back its own frame or play state.
    clip->gotoAndPlay("fire");
    EXPECT_EQ(trace, (std::vector<std::string>{"enter 4", "enter 8", "after jump, on 8"}));
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(TimelineTest, AClipMovedByAJumpInATickIsNotAdvancedAgain) {
    auto clip = makeClip();
    stage().addChild(clip);
    rt.drainDeferred();
    // Fires once, in the first tick. If the clip also advanced in that tick, the list would read
    // 5, 6 after one frame.
    pf::Timer timer(0, 1);
    timer.addEventListener(pf::TimerEvent::TIMER, nullptr,
                           [&](pf::Event&) { clip->gotoAndPlay(5); });
    timer.start();
    entered.clear();
    runFrames(1);
    EXPECT_EQ(entered, (std::vector<int>{5}));
    runFrames(1);
    EXPECT_EQ(entered, (std::vector<int>{5, 6}));
}

TEST_F(TimelineTest, FrameNumbersAreClampedAndMissingLabelsThrow) {
    auto clip = makeClip();
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 10);
    clip->gotoAndStop(-3);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_THROW(clip->gotoAndPlay("nowhere"), pf::LabelNotFound);
    EXPECT_TRUE(clip->hasLabel("fire"));
    // Labels are compared with regard to case.
    EXPECT_FALSE(clip->hasLabel("Fire"));
}

TEST_F(TimelineTest, OneFrameClipNeverAdvances) {
    // Without setTotalFrames() the clip has a single frame, and staying on it must not run its
    // script again.
    auto clip = std::make_shared<MovieClip>();
    int runs = 0;
    clip->addFrameScript(1, [&] { ++runs; });
    stage().addChild(clip);
    runFrames(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimelineTest, SpanPartsLiveWithinTheirFramesAndSurviveJumpsInside) {
    auto clip = makeClip();
    // Both ends of a span are inclusive, so "flash" exists on frames 3, 4 and 5. It was added
    // before "body" and therefore lies below it.
    clip->addSpan(3, 5, "flash", [] { return std::make_shared<pf::Sprite>(); });
    clip->addSpan(1, 10, "body", [] { return std::make_shared<pf::Sprite>(); });
    stage().addChild(clip);
    EXPECT_EQ(clip->getChildByName("flash"), nullptr);
    clip->gotoAndStop(3);
    auto flash = clip->getChildByName("flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_LT(clip->getChildIndex(flash.get()),
              clip->getChildIndex(clip->getChildByName("body").get()));
    clip->gotoAndStop(5);
    // A jump within the span keeps the same object instead of making a new one, so its state
    // survives.
    EXPECT_EQ(clip->getChildByName("flash"), flash);
    clip->gotoAndStop(6);
    EXPECT_EQ(clip->getChildByName("flash"), nullptr);
}

TEST_F(TimelineTest, SpanPartsExistBeforeTheFrameScriptRuns) {
    auto clip = makeClip();
    clip->addSpan(2, 2, "shot", [] { return std::make_shared<pf::Sprite>(); });
    bool seen = false;
    clip->addFrameScript(2, [&] { seen = clip->getChildByName("shot") != nullptr; });
    clip->gotoAndStop(2);
    EXPECT_TRUE(seen);
}

TEST_F(TimelineTest, ChildPlayheadsAreIndependentOfTheParent) {
    auto parent = makeClip();
    auto child = std::make_shared<MovieClip>();
    child->setTotalFrames(5);
    parent->addChild(child);
    stage().addChild(parent);
    parent->stop();
    runFrames(3);
    EXPECT_EQ(parent->currentFrame(), 1);
    // Three ticks take the child from frame 1 to 4 while its stopped parent stays on 1.
    EXPECT_EQ(child->currentFrame(), 4);
}

TEST_F(TimelineTest, OwnedClipsOffTheDisplayListKeepPlayingAndUnownedOnesAreGone) {
    auto kept = makeClip();
    // The returned pointer is the sole owner and dies with this statement, so neither the deferred
    // script nor the runtime may keep the clip alive.
    std::weak_ptr<MovieClip> dropped = makeClip();
    EXPECT_TRUE(dropped.expired());
    runFrames(2);
    EXPECT_EQ(kept->currentFrame(), 3);
}

TEST_F(TimelineTest, AClipCanRemoveAndDropItselfInItsLastFrameScript) {
    auto holder = std::make_shared<pf::Sprite>();
    stage().addChild(holder);
    std::weak_ptr<MovieClip> watch;
    {
        auto clip = std::make_shared<MovieClip>();
        clip->setTotalFrames(3);
        // A shared pointer captured in the script would make the clip own itself, and it would
        // never expire.
        MovieClip* raw = clip.get();
        clip->addFrameScript(3, [raw] {
            raw->stop();
            // Once the block below ends, the holder is the clip's sole owner, so this drops it
            // while its own script is running. Nothing may use raw afterwards.
            raw->parent()->removeChild(raw);
        });
        holder->addChild(clip);
        watch = clip;
    }
    runFrames(2);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(holder->numChildren(), 0);
}

} // namespace
} // namespace vz::test
