/*
 * Drives the screen transition through its whole life: a request starts the cover, the handlers
 * run at READY_FRAME, the cover waits until finishTransition, and the uncovering ends in disposal.
 * The tests step frames by hand and read the result from a shared log of handler names, the static
 * ACTIVE_TRANSITION and the plays recorded by a silent sound engine. Requests must come before the
 * frames that carry them out, except while the screen is covered or uncovering, when handlers run
 * inside the request itself.
 */
#include "art/TimelineClip.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/sound_silent.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"
#include "ui/CursorClass.hpp"
#include "ui/TransitionAnimation.hpp"
#include "ui/reticleCursor.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using T = TransitionAnimation;

// Something that asks for transitions and notes when its handlers run.
class Requester : public pf::Lifetime {
public:
    // The log is held by reference, so it has to outlive the requester. Several requesters write
    // to one log, which is how the order of their handlers shows.
    Requester(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    void ready() { log_.push_back(name_); }
    // The event type is added so the log tells which form of handler ran, as in
    // "b:TRANSITION_READY".
    void readyWithEvent(pf::Event& e) { log_.push_back(name_ + ":" + e.type()); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class TransitionTest : public RuntimeFixture {
protected:
    void SetUp() override {
        auto silent = std::make_unique<pf::SilentSoundEngine>();
        // The raw pointer is taken before ownership moves away. It is valid until TearDown
        // replaces the engine.
        engine = silent.get();
        pf::setSoundEngine(std::move(silent));
        registerGameClasses();
        engine->setLength("transitionSound", 400);
        engine->setLength("song", 60000);
        SoundManager::addSound("transitionSound", "transitionSound",
                               SoundManager::SOUND_TYPE_EFFECT, 0, "", 1, "", "");
        SoundManager::addSound("song", "song", SoundManager::SOUND_TYPE_MUSIC, 0, "", 1, "", "");
        root = std::make_shared<Startup>();
        stage().addChild(root);
        // These tests never boot Startup, so the active stage is set by hand.
        Startup::ACTIVE_STAGE = root;
        cursor = CursorClass::make<reticleCursor>();
        root->addChild(cursor);
    }
    void TearDown() override {
        cursor.reset();
        root.reset();
        stage().removeChildren();
        RuntimeFixture::TearDown();
        // The engine goes last, after the display objects and the runtime have been torn down. The
        // engine pointer must not be used after this.
        pf::setSoundEngine(nullptr);
    }

    int soundPlays() const {
        int n = 0;
        for (const auto& p : engine->plays())
            n += p.name == "transitionSound";
        return n;
    }
    bool musicPlaying() const {
        // Having no channel at all counts as no music.
        auto channel = SoundManager::interruptChannel(SoundManager::MUSIC_INTERRUPT);
        return channel && channel->playing();
    }
    // Frames until the cover's frame 12 has run (a request starts on frame 1).
    void cover() { runFrames(T::READY_FRAME - 1); }
    bool onTop(const pf::DisplayObject& o) const {
        // The last child is drawn above its siblings, so being on top means having the highest
        // index.
        return root->numChildren() > 0 && root->getChildAt(root->numChildren() - 1).get() == &o;
    }

    pf::SilentSoundEngine* engine = nullptr;
    std::shared_ptr<Startup> root;
    std::shared_ptr<CursorClass> cursor;
    std::vector<std::string> log;
};

// The frames add up to the covering frame: the request starts on frame 1, three frames lead to 4,
// READY_FRAME - 5 = 7 more lead to 11 with the log still empty, and one more reaches 12. The
// second request by a with the same method adds no second run, and the request without a handler
// adds none.
TEST_F(TransitionTest, RequestsWhileCoveringShareOneTransitionAndRunEachHandlerOnceInOrder) {
    SoundManager::playMusicByName("song");
    Requester a(log, "a"), b(log, "b");
    T::addTransition(&a, &Requester::ready);
    auto first = T::ACTIVE_TRANSITION;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->currentState(), T::TRANSITION_STATE_START);
    EXPECT_FALSE(musicPlaying());
    // The first request stopped the music. It is started again so that a joining request that
    // stopped it would be noticed.
    SoundManager::playMusicByName("song");
    runFrames(3);
    T::addTransition(&b, &Requester::readyWithEvent);
    T::addTransition(&a, &Requester::ready);
    T::addTransition();
    EXPECT_EQ(T::ACTIVE_TRANSITION, first);
    EXPECT_EQ(soundPlays(), 1);
    EXPECT_TRUE(musicPlaying()) << "a request that joins stops no music";
    runFrames(T::READY_FRAME - 5);
    EXPECT_TRUE(log.empty());
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b:TRANSITION_READY"}));
    EXPECT_EQ(first->currentState(), T::TRANSITION_STATE_READY);
    EXPECT_EQ(first->activeAnimation()->currentLabel(), "readyState");
    runFrames(60);
    EXPECT_EQ(log.size(), 2u) << "the screen stays covered and nothing runs again by itself";
    EXPECT_EQ(first->currentState(), T::TRANSITION_STATE_READY);
    EXPECT_EQ(root->getChildIndex(cursor.get()), 0) << "the pointer is pushed under";
}

TEST_F(TransitionTest, ARequestWhileCoveredOrUncoveringRunsEveryHandlerAtOnce) {
    Requester a(log, "a"), b(log, "b"), c(log, "c");
    T::addTransition(&a, &Requester::ready);
    cover();
    log.clear();
    // No frame runs between this request and the check, so the handlers must have run inside the
    // call. The list still holds a, which therefore runs again before b.
    T::addTransition(&b, &Requester::ready);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    T::finishTransition();
    EXPECT_EQ(T::ACTIVE_TRANSITION->currentState(), T::TRANSITION_STATE_FINISH);
    EXPECT_TRUE(onTop(*cursor)) << "the pointer comes back when the uncovering starts";
    runFrames(4);
    SoundManager::playMusicByName("song");
    log.clear();
    // Four frames into the uncovering, a request must jump the clip back to its covered pose and
    // hold it there. Since the transition is reused, its sound is not played again and the music
    // started meanwhile goes on.
    T::addTransition(&c, &Requester::ready);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    auto& clip = *T::ACTIVE_TRANSITION->activeAnimation();
    EXPECT_EQ(clip.currentLabel(), "readyState");
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_EQ(T::ACTIVE_TRANSITION->currentState(), T::TRANSITION_STATE_READY);
    EXPECT_EQ(root->getChildIndex(cursor.get()), 0);
    EXPECT_EQ(soundPlays(), 1);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(TransitionTest, UncoveringEndsInDisposalAndTheNextRequestStartsAfresh) {
    Requester a(log, "a"), b(log, "b");
    T::addTransition(&a, &Requester::ready);
    cover();
    T::finishTransition();
    // Holding the old transition keeps its address from being reused, so the later comparison with
    // the new one means something.
    auto old = T::ACTIVE_TRANSITION;
    // LAST_FRAME steps are enough to reach the end from wherever the clip stands.
    runFrames(T::LAST_FRAME);
    EXPECT_EQ(T::ACTIVE_TRANSITION, nullptr);
    EXPECT_EQ(old->parent(), nullptr);
    // With no active transition this must do nothing.
    T::finishTransition();
    log.clear();
    T::addTransition(&b, &Requester::ready);
    ASSERT_NE(T::ACTIVE_TRANSITION, nullptr);
    EXPECT_NE(T::ACTIVE_TRANSITION, old);
    EXPECT_EQ(soundPlays(), 2);
    cover();
    EXPECT_EQ(log, (std::vector<std::string>{"b"})) << "earlier handlers went with the old one";
}

TEST_F(TransitionTest, AHandlerWhoseOwnerHasGoneIsSkipped) {
    auto gone = std::make_unique<Requester>(log, "gone");
    Requester kept(log, "kept");
    T::addTransition(gone.get(), &Requester::ready);
    T::addTransition(&kept, &Requester::ready);
    // The owner is destroyed after its request and before the covering frame, so the transition
    // still has its handler listed when it comes to run them.
    gone.reset();
    cover();
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

TEST_F(TransitionTest, TheCoverStaysOnTopAndTakesTheTaps) {
    auto screen = std::make_shared<pf::Sprite>();
    screen->graphics().beginFill(0x336699);
    screen->graphics().drawRect(0, 0, 640, 960);
    screen->graphics().endFill();
    int taps = 0;
    screen->addEventListener(pf::MouseEvent::CLICK, nullptr, [&](pf::Event&) { ++taps; });
    root->addChild(screen);
    Requester a(log, "a");
    T::addTransition(&a, &Requester::ready);
    cover();
    // A sprite added later lands above the cover. The cover has to put itself back on top, and it
    // gets one frame to do so.
    root->addChild(std::make_shared<pf::Sprite>());
    runFrames(1);
    EXPECT_TRUE(onTop(*T::ACTIVE_TRANSITION));
    clickAt(320, 480);
    clickAt(20, 20);
    EXPECT_EQ(taps, 0);
    fs::path folder = fs::path(VZ_BINARY_DIR) / "snapshots";
    fs::create_directories(folder);
    EXPECT_TRUE(pf::snapshot(stage(), (folder / "transition-covered.png").string()));
    T::finishTransition();
    runFrames(4);
    EXPECT_TRUE(pf::snapshot(stage(), (folder / "transition-opening.png").string()));
    // Once the transition is gone, the same tap must reach the screen beneath, which shows that
    // the cover was what held back the earlier ones.
    runFrames(T::LAST_FRAME);
    clickAt(320, 480);
    EXPECT_EQ(taps, 1);
}

TEST_F(TransitionTest, TheCoverHasItsLabelsAwayFromTheCoveringFrame) {
    // The code only stops at readyState, so its presence is checked without playing on from it.
    // Playback from loadComplete is followed to its end.
    auto failures = checkClipContract({.className = "transAnimation",
                                       .labels = {"readyState", "loadComplete"},
                                       .lastScriptedFrame = T::LAST_FRAME,
                                       .poseLabels = {"readyState"}});
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    auto clip = pf::Library::create<pf::MovieClip>("transAnimation");
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->totalFrames(), T::LAST_FRAME);
    // A request on a covered screen jumps to a label. If that label shared READY_FRAME, the jump
    // would run the handlers a second time.
    for (const auto& [label, frame] : clip->labels()) {
        EXPECT_NE(frame, T::READY_FRAME) << label << " would run the covering script again";
    }
    EXPECT_LT(clip->labelFrame("readyState"), clip->labelFrame("loadComplete"));
}

} // namespace
} // namespace vz::test
