/*
 * Runs the game's pointer on a live stage and checks where it lies among the root container's
 * children, how visible it is and which frame it shows. The fixture sets up the root container
 * first and then puts a counting pointer into it. Tests send moves, presses and releases, or call
 * the static operations, which work on the active pointer. Making a pointer also makes it the
 * active one, so a test that makes a second has to mind the order.
 */
#include "art/ArtLibrary.hpp"
#include "core/Startup.hpp"
#include "platform/application.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"
#include "ui/reticleCursor.hpp"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::IsEmpty;

// The real pointer, counting what it tells the status poll.
class CountingCursor : public reticleCursor {
public:
    explicit CountingCursor(Key key) : reticleCursor(key) {}
    int nudges = 0;
    int frameAtNudge = 0;
    double alphaAtNudge = 0;

protected:
    // Takes the place of the real notice, counts the calls, and keeps the frame and alpha of that
    // moment. This lets a test prove that the press was already showing when the notice went out.
    void notifyPlayerActive() override {
        ++nudges;
        frameAtNudge = currentFrame();
        alphaAtNudge = alpha();
    }
};

class CursorTest : public RuntimeFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        Startup::ACTIVE_STAGE = std::make_shared<Startup>();
        stage().addChild(Startup::ACTIVE_STAGE);
        cursor = CursorClass::make<CountingCursor>();
        root().addChild(cursor);
        runFrames(1);
    }
    void TearDown() override {
        cursor.reset();
        stage().removeChildren();
        RuntimeFixture::TearDown();
    }
    static Startup& root() { return *Startup::ACTIVE_STAGE; }
    // Index 0 is the bottom of the root container and the last index is the top, so being on top
    // means lying at numChildren() - 1.
    int cursorIndex() const { return root().getChildIndex(cursor.get()); }
    bool onTop() const { return cursorIndex() == root().numChildren() - 1; }
    // A filled sprite as large as the stage. Newly added children go on top, so each call also
    // covers the pointer.
    std::shared_ptr<pf::Sprite> addScreen() {
        auto screen = std::make_shared<pf::Sprite>();
        screen->graphics().beginFill(0x334455);
        screen->graphics().drawRect(0, 0, 640, 960);
        root().addChild(screen);
        return screen;
    }
    bool systemPointerShown() { return pf::Application::current().systemCursorVisible(); }

    std::shared_ptr<CountingCursor> cursor;
};

TEST_F(CursorTest, NewPointerIsActiveTransparentDeafAndHidesTheSystemPointer) {
    EXPECT_EQ(CursorClass::activeCursor, cursor);
    EXPECT_EQ(cursor->alpha(), 0);
    EXPECT_FALSE(systemPointerShown());
    EXPECT_FALSE(cursor->mouseEnabled());
    EXPECT_FALSE(cursor->mouseChildren());

    auto beneath = addScreen();
    // The pointer goes back above the screen. That the hit test still finds the screen then shows
    // that the pointer lets input through.
    CursorClass::resurfaceCursor();
    moveTo(200, 200);
    EXPECT_EQ(stage().targetAt(200, 200), beneath.get());

    auto library = pf::Library::create("reticleCursor");
    EXPECT_TRUE(std::dynamic_pointer_cast<reticleCursor>(library));
    // Creating a pointer through the library makes it the active one as well, in place of the
    // fixture's.
    EXPECT_EQ(CursorClass::activeCursor, library);
}

TEST_F(CursorTest, PointerFollowsMovesInTheRootContainersCoordinates) {
    root().setPosition(12, -7);
    moveTo(300, 400);
    // 300 - 12 = 288 across and 400 - (-7) = 407 down.
    EXPECT_EQ(cursor->x(), 288);
    EXPECT_EQ(cursor->y(), 407);
}

TEST_F(CursorTest, EveryPressShowsThePressAnimationAndNudgesTheStatusPoll) {
    // The second round starts from a pointer that has stopped on frame 20 and faded out, so it
    // shows that a press resets frame, playing and alpha.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        pressAt(100, 120);
        EXPECT_EQ(cursor->alpha(), 1);
        EXPECT_EQ(cursor->currentFrame(), 1);
        EXPECT_TRUE(cursor->isPlaying());
        EXPECT_EQ(cursor->nudges, press);
        EXPECT_EQ(cursor->frameAtNudge, 1);
        EXPECT_EQ(cursor->alphaAtNudge, 1);
        runFrames(25);
        EXPECT_EQ(cursor->currentFrame(), 20);
        EXPECT_EQ(cursor->currentFrameLabel(), CursorClass::END_ANIMATION);
        EXPECT_FALSE(cursor->isPlaying());
        releaseAt(100, 120);
        // Longer than the half second of the fade, so each round ends with the pointer invisible.
        advance(600);
        EXPECT_EQ(cursor->alpha(), 0);
    }
}

TEST_F(CursorTest, ReleaseFadesOutInHalfASecondAndAPressStopsTheFade) {
    pressAt(50, 50);
    releaseAt(50, 50);
    advance(250);
    EXPECT_NEAR(cursor->alpha(), 0.5, 0.1);

    pressAt(50, 50);
    EXPECT_EQ(cursor->alpha(), 1);
    // Twice the length of a fade: had the press not stopped the old one, the pointer would be gone
    // by now.
    advance(1000);
    EXPECT_EQ(cursor->alpha(), 1);

    releaseAt(50, 50);
    advance(500);
    runFrames(1);
    EXPECT_EQ(cursor->alpha(), 0);
}

TEST_F(CursorTest, SinkPutsThePointerUnderEverythingAndResurfaceOnTop) {
    addScreen();
    addScreen();
    // Makes the pointer visible and sets its animation going, so that sinking has both to undo.
    pressAt(10, 10);
    CursorClass::sinkCursor();
    EXPECT_EQ(cursorIndex(), 0);
    EXPECT_EQ(cursor->alpha(), 0);
    EXPECT_EQ(cursor->currentFrameLabel(), CursorClass::END_ANIMATION);
    EXPECT_FALSE(cursor->isPlaying());
    moveTo(30, 30);
    EXPECT_EQ(cursorIndex(), 0);

    pressAt(10, 10);
    // Shown by hand, so that finding it hidden afterwards proves that resurfacing did it.
    pf::Application::current().setSystemCursorVisible(true);
    CursorClass::resurfaceCursor();
    EXPECT_TRUE(onTop());
    EXPECT_EQ(cursor->alpha(), 1);
    EXPECT_EQ(cursor->currentFrameLabel(), CursorClass::END_ANIMATION);
    EXPECT_FALSE(systemPointerShown());
}

TEST_F(CursorTest, AfterSinkWithRefloatEveryMoveBringsThePointerBackUntilAPlainSink) {
    CursorClass::sinkCursor(true);
    EXPECT_TRUE(CursorClass::refloatOnMove);
    // A new screen covers the pointer before each move, so being on top again must come from the
    // move. Doing it twice shows that refloat is not used up by the first.
    addScreen();
    moveTo(40, 40);
    EXPECT_TRUE(onTop());
    addScreen();
    moveTo(41, 41);
    EXPECT_TRUE(onTop());

    // A refloating move cuts a playing press animation short.
    pressAt(41, 41);
    moveTo(42, 42);
    EXPECT_EQ(cursor->currentFrameLabel(), CursorClass::END_ANIMATION);
    EXPECT_FALSE(cursor->isPlaying());
    // Resurfacing keeps refloat on.
    CursorClass::resurfaceCursor();
    EXPECT_TRUE(CursorClass::refloatOnMove);

    // Called without an argument, it also switches refloat off, so the next move leaves the
    // pointer at the bottom.
    CursorClass::sinkCursor();
    EXPECT_FALSE(CursorClass::refloatOnMove);
    moveTo(43, 43);
    EXPECT_EQ(cursorIndex(), 0);
}

TEST_F(CursorTest, LeavingTheWindowSwapsToTheSystemPointerUntilTheNextMove) {
    pf::Runtime::current().runCallback([&] { stage().pointerLeave(); });
    EXPECT_TRUE(systemPointerShown());
    EXPECT_FALSE(cursor->visible());
    moveTo(70, 80);
    EXPECT_FALSE(systemPointerShown());
    EXPECT_TRUE(cursor->visible());
    EXPECT_EQ(cursor->x(), 70);
}

TEST_F(CursorTest, PointerOperationsWithoutAPointerDoNothing) {
    // Only the static reference is cleared. The pointer object stays in the root container at
    // index 0, and the refloat request is still remembered.
    CursorClass::activeCursor.reset();
    CursorClass::sinkCursor(true);
    CursorClass::resurfaceCursor();
    EXPECT_TRUE(CursorClass::refloatOnMove);
    EXPECT_EQ(cursorIndex(), 0);
}

TEST_F(CursorTest, PointerOfAnotherRuntimeIsLetGoWhenThatRuntimeShutsDown) {
    // A weak reference, so the test does not keep the pointer alive itself. Once the inner runtime
    // has gone, the active pointer is null and does not fall back to the fixture's.
    std::weak_ptr<CursorClass> made;
    {
        pf::Runtime other;
        made = CursorClass::make<CountingCursor>();
        EXPECT_EQ(CursorClass::activeCursor, made.lock());
    }
    EXPECT_TRUE(made.expired());
    EXPECT_EQ(CursorClass::activeCursor, nullptr);
}

TEST_F(CursorTest, ChangeCursorReplaysFromTheFirstFrameWhateverTheLook) {
    for (const char* look : {"toRed", "fromRed", "toGreen", "fromGreen", "toHelp", "fromHelp"}) {
        SCOPED_TRACE(look);
        // Parks the pointer at its end first, so that both frame 1 and playing must come from
        // changeCursor.
        cursor->gotoAndStop(CursorClass::END_ANIMATION);
        cursor->changeCursor(look);
        EXPECT_EQ(cursor->currentFrame(), 1);
        EXPECT_TRUE(cursor->isPlaying());
    }
}

TEST_F(CursorTest, TimelineStopsAtTheEndOfEverySegment) {
    ClipContract contract;
    contract.className = "reticleCursor";
    contract.labels = {CursorClass::END_ANIMATION};
    contract.poseLabels = {CursorClass::END_ANIMATION};
    contract.lastScriptedFrame = 75;
    EXPECT_THAT(checkClipContract(contract), IsEmpty());

    // The first segment runs from 1 to 20 and the others have 11 frames each, such as 21 to 31.
    // Running 25 frames is longer than any of them, so a missing stop would let the clip run into
    // the next.
    int start = 1;
    for (int stop : {20, 31, 42, 53, 64, 75}) {
        SCOPED_TRACE(stop);
        cursor->gotoAndPlay(start);
        runFrames(25);
        EXPECT_EQ(cursor->currentFrame(), stop);
        EXPECT_FALSE(cursor->isPlaying());
        start = stop + 1;
    }
}

// A person looks at build/snapshots/cursor-press.png: the pointer mid-press over a screen.
TEST_F(CursorTest, SnapshotOfThePressAnimation) {
    addScreen();
    CursorClass::resurfaceCursor();
    moveTo(200, 200);
    pressAt(200, 200);
    runFrames(5);
    // Made only after the press, because a new pointer becomes the active one and would have taken
    // the press itself. It starts transparent, so its alpha is set by hand to show the end pose
    // beside the moving one.
    auto second = CursorClass::make<CountingCursor>();
    root().addChild(second);
    second->setPosition(400, 200);
    second->setAlpha(1);
    second->gotoAndStop(CursorClass::END_ANIMATION);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "cursor-press.png").string()));
}

} // namespace
} // namespace vz::test
