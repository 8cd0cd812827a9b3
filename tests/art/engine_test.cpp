/*
 * Exercises the path from a clip description to a posed clip. A ClipDesign is registered under a
 * class name, compiled into a Timeline that holds the poses, and shared through the class art by
 * the TimelineClip instances made from that name. The tests read the result at three points: the
 * compiled table, the children of a live clip, and the exception a faulty description raises.
 * Classes are found by name, so a case with a class of its own defines it first, and the
 * compile-ahead cases prepare it before making a clip from it.
 */
#include "art/ArtLibrary.hpp"
#include "art/TimelineClip.hpp"
#include "platform/library.hpp"
#include "support/harness.hpp"
#include "support/test_clip_art.hpp"

#include <chrono>
#include <functional>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <tuple>

namespace vz::test {
namespace {

using art::TimelineClip;
using ::testing::HasSubstr;

// Gives the cases the registered art and two lookups that throw instead of answering null, so a
// missing class or part ends the case with its name in the message.
class ArtEngineTest : public RuntimeFixture {
protected:
    // GoogleTest builds a new fixture for each test, so both registrations run again per test and
    // have to bear being repeated in one process.
    ArtEngineTest() {
        art::registerAll();
        art::registerTestClipArt();
    }

    std::shared_ptr<TimelineClip> make(const std::string& className) {
        auto clip = pf::Library::create<TimelineClip>(className);
        if (!clip) throw std::runtime_error("no timeline clip " + className);
        return clip;
    }
    // The reference outlives the local pointer because the clip still holds the child. It is good
    // only while the clip lives and keeps that part, so fetch it again after a frame change that
    // may drop a span part.
    static pf::DisplayObject& part(const TimelineClip& clip, const std::string& name) {
        auto found = clip.getChildByName(name);
        if (!found) throw std::runtime_error("no part " + name);
        return *found;
    }
};

// A segment with one label. Without further arguments it runs on into the next frame and names no
// loop target.
art::SegmentDesign segment(int first, int last, std::string label,
                           art::SegmentEnd end = art::SegmentEnd::Next, std::string loop = {}) {
    return {first, last, {std::move(label)}, end, std::move(loop)};
}

// A key that sets no channel yet. The caller assigns just the channels it wants keyed, and the
// others stay out of the stretch. The ease shapes the stretch that starts at this key, not the one
// that ends there.
art::Keyframe key(int at, art::Ease ease = art::Ease::Linear) {
    art::Keyframe k;
    k.part = "p";
    k.at = at;
    k.ease = ease;
    return k;
}

// One part "p" resting at (100, 50): dx eases linearly 1 -> 5, dy eases out 5 -> 9, rotation
// eases in and out 9 -> 13, all in the segment 1..13; the segment 14..20 has one alpha key on 16
// and nothing else.
art::ClipDesign easeProbe() {
    art::ClipDesign design;
    design.totalFrames = 20;
    design.segments = {segment(1, 13, "a"), segment(14, 20, "b")};
    art::PartDesign p;
    p.name = "p";
    p.x = 100;
    p.y = 50;
    p.drawing = [](pf::Graphics& g, const art::Palette&) { g.drawRect(0, 0, 10, 10); };
    design.parts = {p};
    // The key on 5 closes the linear dx stretch and opens the dy stretch, so its ease-out applies
    // to dy alone. In the same way the key on 9 ends dy and starts the rotation with its
    // ease-in-out.
    auto k1 = key(1), k5 = key(5, art::Ease::EaseOut), k9 = key(9, art::Ease::EaseInOut);
    auto k13 = key(13), k16 = key(16);
    k1.dx = 0.0;
    k5.dx = 40.0;
    k5.dy = 0.0;
    k9.dy = 80.0;
    k9.rotation = 0.0;
    k13.rotation = 90.0;
    k16.alpha = 0.25;
    design.keyframes = {k1, k5, k9, k13, k16};
    return design;
}

// One part of the name that nests the clip class.
art::ClipDesign nesting(const std::string& partName, const std::string& clipClass) {
    // The frame count and segments stay at their defaults, which is enough for a class that exists
    // to hold one nested clip.
    art::ClipDesign design;
    art::PartDesign part;
    part.name = partName;
    part.clipClass = clipClass;
    design.parts = {part};
    return design;
}

TEST_F(ArtEngineTest, PosesReachKeyframeValuesOnTheirFramesAndEaseBetweenThem) {
    // The compile-ahead test defines the same name with the same design, so either test may run
    // first in a process.
    art::defineClip("artEaseProbe", easeProbe);
    auto clip = make("artEaseProbe");
    struct Case {
        int frame;
        double x, y, rotation, alpha;
    };
    // Ease-out covers 3/4 of the way at half time, ease-in-out 1/8 at a quarter; frames of the
    // second segment take its own keys, whatever the first ended with.
    const Case cases[] = {
        {1, 100, 50, 0, 1},     {3, 120, 50, 0, 1},    {5, 140, 50, 0, 1},
        {7, 140, 110, 0, 1},    {9, 140, 130, 0, 1},   {10, 140, 130, 11.25, 1},
        {11, 140, 130, 45, 1},  {13, 140, 130, 90, 1}, {14, 100, 50, 0, 0.25},
        {20, 100, 50, 0, 0.25},
    };
    // On frame 7 dy is 3/4 of 80, so y is 50 + 60 = 110. On frame 10 the rotation is 90 / 8 =
    // 11.25, and on 11 it is half of 90. The lone alpha key on 16 holds for its whole segment,
    // which is why 14 and 20 both show 0.25.
    for (const auto& c : cases) {
        clip->gotoAndStop(c.frame);
        const auto& p = part(*clip, "p");
        EXPECT_NEAR(p.x(), c.x, 1e-4) << "frame " << c.frame;
        EXPECT_NEAR(p.y(), c.y, 1e-4) << "frame " << c.frame;
        EXPECT_NEAR(p.rotation(), c.rotation, 1e-4) << "frame " << c.frame;
        EXPECT_NEAR(p.alpha(), c.alpha, 1e-6) << "frame " << c.frame;
    }
}

TEST_F(ArtEngineTest, MotionPresetsPutTheirExtremesOnTheFramesTheyAreGiven) {
    const auto& tl = art::findClipClass("artTestClip")->timeline();
    // Reads the compiled table without making a clip. The part's name gives its index and the
    // index its pose column, so this suits only parts that have keyframes; a part without them has
    // column -1.
    auto at = [&](const char* part, int frame) {
        return tl.pose(frame, tl.columnOf(tl.partIndex(part)));
    };
    const int fire = art::TEST_CLIP_FIRE_FRAME;
    // The recoil pushes the arm towards negative x, so the deepest point is the minimum over the
    // fire segment, frames 13 to 24. Comparing the fire frame with it proves that the peak falls
    // there and not on a neighbour.
    float deepest = 0;
    for (int f = 13; f <= 24; ++f)
        deepest = std::min(deepest, at("arm", f).dx);
    struct Case {
        const char* what;
        float value, expected;
    };
    const Case cases[] = {
        {"bob top", at("head", 7).dy, -4},
        {"bob back at rest", at("head", 12).dy, 0},
        {"aim raised when ready", at("arm", 16).rotation, -12},
        {"aim held", at("arm", 24).rotation, -12},
        {"recoil at rest before the shot", at("arm", fire - 1).dx, 0},
        {"recoil peaks on the fire frame", at("arm", fire).dx, deepest},
        {"recoil peak", deepest, -16},
        {"recoil recovered", at("arm", fire + 4).dx, 0},
        {"shake starts", at("body", 25).dx, 8},
        {"shake settles", at("body", 32).dx, 0},
        {"collapse ends fallen", at("head", 44).rotation, 100},
        {"collapse ends down", at("head", 44).dy, 170},
        {"victory hop top", at("legs", 47).dy, -26},
        {"victory squash on landing", at("legs", 49).scaleY, 0.9f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.value, c.expected) << c.what;
}

TEST_F(ArtEngineTest, ClassArtIsBuiltOnceAndSharedByEveryInstance) {
    auto a = make("artTestClip");
    auto b = make("artTestClip");
    // Addresses are compared, not contents: equal copies would pass a value check and still mean
    // that the art was built twice.
    EXPECT_EQ(&a->art(), &b->art());
    EXPECT_EQ(art::findClipClass("artTestClip").get(), &a->art());
    const auto& armA = dynamic_cast<pf::Sprite&>(part(*a, "arm")).graphics();
    const auto& armB = dynamic_cast<pf::Sprite&>(part(*b, "arm")).graphics();
    EXPECT_FALSE(armA.empty());
    // Both arms must refer to one command list. Separate sprites with copied drawings would fail
    // here.
    EXPECT_EQ(&armA.commands(), &armB.commands());
    // Only the parts with keyframes are posed from the table.
    const auto& timeline = a->art().timeline();
    EXPECT_EQ(timeline.columnOf(timeline.partIndex("shadow")), -1);
    EXPECT_GE(timeline.columnOf(timeline.partIndex("arm")), 0);
}

TEST_F(ArtEngineTest, NamedPartsExistPosedForFrameOneRightAfterCreation) {
    auto clip = make("artTestClip");
    std::vector<std::string> names;
    for (const auto& child : clip->children())
        names.push_back(child->name());
    // The names come in child order, from back to front. The flash is absent because frame 1 lies
    // outside its span.
    EXPECT_EQ(names, (std::vector<std::string>{"shadow", "legs", "body", "head", "lamp", "arm",
                                               "chargePoint"}));
    EXPECT_EQ(part(*clip, "arm").x(), 34);
    EXPECT_EQ(part(*clip, "arm").y(), -130);
    EXPECT_EQ(clip->labelFrame("fire"), 13);
    EXPECT_EQ(clip->totalFrames(), 60);
}

TEST_F(ArtEngineTest, SegmentsLoopStopOrRunOnAtTheirLastFrame) {
    auto clip = make("artTestClip");
    stage().addChild(clip);
    // Eleven steps from frame 1 arrive at 12, and the loop is taken within that same step, so the
    // clip is seen on 1 and not on 12.
    runFrames(11); // frame 12 loops to "idle"
    EXPECT_EQ(clip->currentFrame(), 1);
    // The fire segment starts on 13, so eleven steps reach its last frame, 24, and it goes back to
    // the idle segment instead of to its own start.
    clip->gotoAndPlay("fire");
    runFrames(11);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->gotoAndPlay("die");
    // Frame 44 is reached after 11 of the 20 steps from 33. The other nine show that the clip
    // stays stopped there.
    runFrames(20);
    EXPECT_EQ(clip->currentFrame(), 44);
    EXPECT_FALSE(clip->isPlaying());
    clip->gotoAndPlay("victory");
    runFrames(8); // runs on from the victory hop into its loop
    EXPECT_EQ(clip->currentFrame(), 53);
    // Seven steps from 53 arrive at 60, the last frame, which goes straight back to 53.
    runFrames(7);
    EXPECT_EQ(clip->currentFrame(), 53);
    EXPECT_EQ(clip->currentLabel(), "victory_loop");
}

TEST_F(ArtEngineTest, CodeScriptsOnSegmentEndsRunFirstAndWinWhenTheyMoveThePlayhead) {
    struct Case {
        const char* what;
        std::function<void(TimelineClip&)> script;
        int frameAfter;
        bool playingAfter;
    };
    const Case cases[] = {
        {"a plain script, then the loop", [](TimelineClip&) {}, 1, true},
        {"a jump", [](TimelineClip& c) { c.gotoAndPlay("hit"); }, 25, true},
        {"a stop", [](TimelineClip& c) { c.stop(); }, 12, false},
        {"a script removed again", nullptr, 1, true},
    };
    for (const auto& c : cases) {
        auto clip = make("artTestClip");
        std::vector<std::string> trace;
        clip->addFrameScript(1, [&] { trace.push_back("enter 1"); });
        // The script holds a raw pointer because a shared one, stored inside the clip, would keep
        // the clip alive in a cycle. The case's function is copied into the closure.
        clip->addFrameScript(12, [&, script = c.script, raw = clip.get()] {
            trace.push_back("code on " + std::to_string(raw->currentFrame()));
            script(*raw);
        });
        // Passing null takes the script off the frame again. If the wrapper above stayed in place
        // it would call an empty function and throw.
        if (!c.script) clip->addFrameScript(12, nullptr);
        // Lets anything the set-up queued run now and then empties the trace, so that the trace
        // holds just what follows the jump to 11.
        rt.drainDeferred();
        trace.clear();
        clip->gotoAndPlay(11);
        // One step goes from 11 to 12, where the code script runs before the segment's own ending.
        // A script that leaves the playhead alone lets the loop take it to 1; a jump to "hit" ends
        // on 25, and a stop stays on 12. The clip advances here without being on the stage.
        runFrames(1);
        EXPECT_EQ(clip->currentFrame(), c.frameAfter) << c.what;
        EXPECT_EQ(clip->isPlaying(), c.playingAfter) << c.what;
        // The two cases that end elsewhere do not enter frame 1, so the frame and the playing
        // state checked above are their proof.
        if (c.frameAfter == 1) {
            auto expected = c.script ? std::vector<std::string>{"code on 12", "enter 1"}
                                     : std::vector<std::string>{"enter 1"};
            EXPECT_EQ(trace, expected) << c.what;
        }
    }
    auto dying = make("artTestClip");
    // Frame 44 ends the "die" segment with a stop, and the script's play() has to outweigh it. The
    // next step then enters 45, where "victory" starts.
    dying->addFrameScript(44, [raw = dying.get()] { raw->play(); });
    dying->gotoAndStop(44);
    runFrames(1);
    EXPECT_EQ(dying->currentFrame(), 45) << "a code play() on a stop frame plays on";
}

TEST_F(ArtEngineTest, SpanPartsLiveOnlyInsideTheirSpanPosedForTheFrameTheyEnter) {
    auto clip = make("artTestClip");
    const int fire = art::TEST_CLIP_FIRE_FRAME;
    // The span covers the fire frame and the two after it, so the frame before and the third one
    // after must show no flash.
    clip->gotoAndStop(fire - 1);
    EXPECT_EQ(clip->getChildByName("flash"), nullptr);
    clip->gotoAndStop(fire);
    auto flash = clip->getChildByName("flash");
    ASSERT_NE(flash, nullptr);
    // The last child is drawn on top, so a part that enters late must still take its place in
    // front of the others.
    EXPECT_EQ(clip->getChildIndex(flash.get()), clip->numChildren() - 1);
    EXPECT_FLOAT_EQ(flash->alpha(), 1);
    clip->gotoAndStop(fire + 1);
    // Moving within the span keeps the same object and only poses it anew. A part rebuilt on each
    // frame would fail this comparison.
    EXPECT_EQ(clip->getChildByName("flash"), flash);
    EXPECT_FLOAT_EQ(flash->alpha(), 0.6f);
    clip->gotoAndStop(fire + 3);
    EXPECT_EQ(clip->getChildByName("flash"), nullptr);
    // The weak pointer is taken before the test gives up its own reference, so it expires only if
    // neither the clip nor its class kept one.
    std::weak_ptr<pf::DisplayObject> gone = flash;
    flash.reset();
    EXPECT_TRUE(gone.expired()) << "a part that left its span is not kept alive";
    clip->gotoAndStop(1);
    // Jumps straight to the span's last frame. The new flash has to take the pose of that frame,
    // alpha 0.2 and scale 1.7, and not the one its span opens with.
    clip->gotoAndStop(fire + 2);
    auto late = clip->getChildByName("flash");
    ASSERT_NE(late, nullptr);
    EXPECT_FLOAT_EQ(late->alpha(), 0.2f);
    EXPECT_FLOAT_EQ(late->scaleX(), 1.7f);
}

TEST_F(ArtEngineTest, NestedClipPartsFollowTheirFramePose) {
    auto clip = make("artTestClip");
    auto lamp = clip->child<pf::MovieClip>("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->currentFrame(), 1);
    EXPECT_NE(lamp->getChildByName("bulb"), nullptr);
    // The lamp shows the bulb on its frame 1 and the alert bulb on 2. The outer clip's pose picks
    // the lamp's frame, and the lamp swaps its own parts to match.
    clip->gotoAndStop("hit");
    EXPECT_EQ(lamp->currentFrame(), 2);
    EXPECT_EQ(lamp->getChildByName("bulb"), nullptr);
    EXPECT_NE(lamp->getChildByName("alertBulb"), nullptr);
    // The lamp must come back to 1 by itself, since the pose of the new outer frame decides and
    // not the frame the lamp was left on.
    clip->gotoAndStop("victory");
    EXPECT_EQ(lamp->currentFrame(), 1);
}

// Collects the fill colours of a drawing, counting each colour once. Gradient fills add all their
// stops; other commands, such as lines, are passed over.
std::set<std::uint32_t> colorsOf(const pf::Graphics& g) {
    std::set<std::uint32_t> colors;
    for (const auto& command : g.commands()) {
        if (auto* fill = std::get_if<pf::gfx::SolidFill>(&command)) colors.insert(fill->color);
        if (auto* grad = std::get_if<pf::gfx::GradientFill>(&command)) {
            colors.insert(grad->colors.begin(), grad->colors.end());
        }
    }
    return colors;
}

TEST_F(ArtEngineTest, ColourVariantSharesTheDesignInItsOwnPalette) {
    auto base = art::findClipClass("artTestClip");
    auto red = art::findClipClass("artTestClipRed");
    ASSERT_NE(red, nullptr);
    // One timeline object serves both classes, so the part index looked up below on the base is
    // valid for the variant too.
    EXPECT_EQ(&red->timeline(), &base->timeline());
    int body = base->timeline().partIndex("body");
    auto baseColors = colorsOf(base->drawing(body));
    auto redColors = colorsOf(red->drawing(body));
    // Checked both ways: each drawing must contain its own primary colour and lack the other's.
    // Finding just its own would not show that the base's colour had been replaced.
    EXPECT_TRUE(baseColors.contains(base->palette().primary));
    EXPECT_FALSE(baseColors.contains(red->palette().primary));
    EXPECT_TRUE(redColors.contains(red->palette().primary));
    EXPECT_FALSE(redColors.contains(base->palette().primary));
    auto clip = make("artTestClipRed");
    EXPECT_EQ(clip->art().className(), "artTestClipRed");
    EXPECT_EQ(clip->labelFrame("die"), 33);
}

TEST_F(ArtEngineTest, ClassesCompiledAheadOnAWorkerPoseAsOnesCompiledOnFirstUse) {
    art::defineClip("artEaseProbe", easeProbe);
    art::defineClip("artEaseProbeAhead", easeProbe);
    // Starts the compile ahead of the first use. The plain class is left to compile when its first
    // clip is made, so the two paths can be compared.
    art::prepareClipClass("artEaseProbeAhead");
    auto plain = make("artEaseProbe");
    auto ahead = make("artEaseProbeAhead");
    EXPECT_EQ(art::findClipClass("artEaseProbeAhead").get(), &ahead->art());
    for (int frame = 1; frame <= 20; ++frame) {
        plain->gotoAndStop(frame);
        ahead->gotoAndStop(frame);
        const auto &a = part(*plain, "p"), &b = part(*ahead, "p");
        // Compared exactly, without a tolerance, because the same design must give the same
        // numbers whichever thread compiled it.
        EXPECT_EQ(std::tuple(a.x(), a.y(), a.rotation(), a.alpha()),
                  std::tuple(b.x(), b.y(), b.rotation(), b.alpha()))
            << "frame " << frame;
    }

    // A fault found on the worker is told at first use, and again at every later one.
    art::defineClip("artBrokenAhead", [] {
        art::ClipDesign design;
        design.totalFrames = 0;
        return design;
    });
    // This call must not throw itself: the fault waits with the class until someone looks the
    // class up.
    art::prepareClipClass("artBrokenAhead");
    for (int use = 0; use < 2; ++use) {
        EXPECT_THAT([] { art::findClipClass("artBrokenAhead"); },
                    ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("at least one")));
    }
}

TEST_F(ArtEngineTest, PreparedClassesAreReadyOnlyOnceTheirWorkersHaveFinished) {
    EXPECT_TRUE(art::preparedClassesReady()) << "nothing is being compiled";
    // The promise works as a gate: the description cannot finish until the test opens it, so the
    // "not ready" checks do not depend on timing. A shared future is used because the closure must
    // be copyable and a plain future is not.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    art::defineClip("artSlowClip", [released] {
        released.wait();
        return easeProbe();
    });
    // The description has to run on another thread. Run here, it would wait for a release that
    // comes two lines later and block for good.
    art::prepareClipClass("artSlowClip");
    EXPECT_FALSE(art::preparedClassesReady());
    release->set_value();
    // Polls for about five seconds at most, 500 times 10 ms, so a worker that does not finish
    // fails the check below instead of hanging the test.
    for (int poll = 0; poll < 500 && !art::preparedClassesReady(); ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(art::preparedClassesReady());
    EXPECT_EQ(make("artSlowClip")->totalFrames(), easeProbe().totalFrames);

    // A tree is ready once what its parts nest is, a variant once its base is.
    auto releaseNested = std::make_shared<std::promise<void>>();
    std::shared_future<void> nestedReleased = releaseNested->get_future().share();
    art::defineClip("artSlowNested", [nestedReleased] {
        nestedReleased.wait();
        return easeProbe();
    });
    // Makes a chain of three: the tree nests the variant and the variant rests on the gated base.
    // Only the base waits, so a tree that is not ready shows that readiness is followed through
    // both links.
    art::defineVariant("artSlowNestedRed", "artSlowNested", {});
    art::defineClip("artSlowTree", [] { return nesting("nested", "artSlowNestedRed"); });
    // Ready means that no started work is outstanding, not that the class has been compiled.
    EXPECT_TRUE(art::clipTreeReady("artSlowTree")) << "nothing was started for it";
    art::prepareClipTree("artSlowTree");
    EXPECT_FALSE(art::clipTreeReady("artSlowTree"));
    EXPECT_FALSE(art::clipTreeReady("artSlowNestedRed"));
    releaseNested->set_value();
    for (int poll = 0; poll < 500 && !art::clipTreeReady("artSlowTree"); ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(art::clipTreeReady("artSlowTree"));
    // The temporary clip lives until the whole comparison is done, so the part reference taken
    // from it stays valid.
    EXPECT_EQ(dynamic_cast<TimelineClip&>(part(*make("artSlowTree"), "nested")).art().className(),
              "artSlowNestedRed");
}

TEST_F(ArtEngineTest, AClipPreparedWithWhatItsPartsCreateBuildsAsOneBuiltOnFirstUse) {
    // A holder like a movie's: one part is a nested clip, one a factory around a variant.
    const auto holder = [](std::string nested, std::string created) {
        // Both names are copied into the returned closure, since it runs later, possibly on a
        // worker, when the arguments are gone.
        return [nested, created] {
            art::ClipDesign design;
            design.totalFrames = 10;
            art::PartDesign clip;
            clip.name = "clip";
            clip.clipClass = nested;
            art::PartDesign made;
            made.name = "made";
            // Lists the classes that the factory below creates. They cannot be read out of the
            // function itself, so keep this list in step with it.
            made.creates = {created};
            made.make = [created] {
                auto box = std::make_shared<pf::Sprite>();
                box->addChild(pf::Library::create(created));
                return box;
            };
            design.parts = {clip, made};
            return design;
        };
    };
    art::defineClip("artTreeHolder", holder("artTestLamp", "artTestClipRed"));
    art::prepareClipTree("artTreeHolder");
    // Made at once, without polling for readiness, so the call has to cope with workers that are
    // still busy.
    auto tree = make("artTreeHolder");
    // The cast holds because the factory returns a plain sprite. Its first and only child is the
    // clip made from the created class.
    auto& made = static_cast<pf::Sprite&>(part(*tree, "made"));
    auto robot = std::dynamic_pointer_cast<TimelineClip>(made.getChildAt(0));
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->art().className(), "artTestClipRed");
    EXPECT_EQ(robot->labelFrame("die"), 33);
    EXPECT_EQ(dynamic_cast<TimelineClip&>(part(*tree, "clip")).art().className(), "artTestLamp");

    // A fault in what a part creates, or in the holder's own description, is told at first use.
    art::defineClip("artBrokenNested", [] {
        art::ClipDesign design;
        design.totalFrames = 0;
        return design;
    });
    art::defineVariant("artBrokenNestedRed", "artBrokenNested", {});
    // The fault sits two steps below the holder, in the base of the variant that its factory
    // creates, and must still come out with its own message.
    art::defineClip("artBrokenTree", holder("artTestLamp", "artBrokenNestedRed"));
    art::prepareClipTree("artBrokenTree");
    EXPECT_THAT([this] { make("artBrokenTree"); },
                ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("at least one")));
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void.
    art::defineClip("artThrowingTree", []() -> art::ClipDesign {
        throw std::invalid_argument("artThrowingTree: no design");
    });
    art::prepareClipTree("artThrowingTree");
    EXPECT_THROW(make("artThrowingTree"), std::invalid_argument);
}

TEST_F(ArtEngineTest, ClassesAreCreatedByNameAndUnknownNamesAnswerNoneOrAClearError) {
    for (const char* name : {"artTestClip", "artTestClipRed", "artTestLamp"}) {
        EXPECT_NE(pf::Library::create<TimelineClip>(name), nullptr) << name;
    }
    EXPECT_EQ(pf::Library::create("noSuchClip"), nullptr);
    EXPECT_EQ(art::findClipClass("noSuchClip"), nullptr);
    // A constructor cannot answer null, so the unknown name that the lookups above answer with
    // null is an exception here.
    EXPECT_THROW(TimelineClip("noSuchClip"), std::invalid_argument);

    // Defining a variant does not check its base. The fault appears when the class is looked up,
    // which leaves the order of definitions free.
    art::defineVariant("artOrphan", "noSuchClip", {});
    EXPECT_THAT([] { art::findClipClass("artOrphan"); },
                ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("unknown class")));
    // The first variant names a class that does not exist yet, and the second closes the ring. The
    // lookup must notice this instead of following the bases without end.
    art::defineVariant("artCycleA", "artCycleB", {});
    art::defineVariant("artCycleB", "artCycleA", {});
    EXPECT_THROW(art::findClipClass("artCycleA"), std::invalid_argument);

    art::defineClip("artMissingNested", [] { return nesting("gun", "noSuchGun"); });
    EXPECT_THAT([] { TimelineClip("artMissingNested"); },
                ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("noSuchGun")));
}

TEST_F(ArtEngineTest, FaultyDescriptionsAreRejectedNamingTheFault) {
    struct Case {
        std::function<void(art::ClipDesign&)> breakIt;
        const char* fault;
    };
    // Sets dx alone, so that the part or frame passed in is what makes the key faulty.
    auto keyOn = [](const char* part, int at) {
        art::Keyframe k;
        k.part = part;
        k.at = at;
        k.dx = 1.0;
        return k;
    };
    // The design has 60 frames, so 61 and 70 lie past its end. Starting segment 1 on 12 meets the
    // idle segment's last frame, and segment 3 is "die", which stops and so may not name a loop
    // label.
    const Case cases[] = {
        {[](art::ClipDesign& s) { s.totalFrames = 0; }, "at least one frame"},
        {[](art::ClipDesign& s) { s.segments[1].first = 12; }, "overlaps"},
        {[](art::ClipDesign& s) { s.segments[5].last = 61; }, "outside frames"},
        {[](art::ClipDesign& s) { s.segments[2].labels = {"fire"}; }, "label 'fire' is used twice"},
        {[](art::ClipDesign& s) { s.segments[0].loopLabel = "nowhere"; },
         "missing label 'nowhere'"},
        {[](art::ClipDesign& s) { s.segments[3].loopLabel = "idle"; }, "does not loop"},
        {[](art::ClipDesign& s) { s.parts[1].name = "shadow"; }, "part 'shadow' is declared twice"},
        {[](art::ClipDesign& s) { s.parts[1].clipClass = "artTestLamp"; }, "more than one"},
        {[](art::ClipDesign& s) { s.parts.back().spanLast = 70; }, "span"},
        {[=](art::ClipDesign& s) { s.keyframes.push_back(keyOn("tail", 3)); }, "no such part"},
        {[=](art::ClipDesign& s) { s.keyframes.push_back(keyOn("shadow", 61)); }, "outside frames"},
        {[=](art::ClipDesign& s) { s.keyframes.push_back(keyOn("flash", 5)); },
         "outside the part's span"},
        {[=](art::ClipDesign& s) { s.keyframes.push_back(keyOn("arm", 18)); }, "sets dx twice"},
        {[](art::ClipDesign& s) {
             // A key may pick a frame only for a part that is a clip, and the arm is a drawing.
             art::Keyframe k;
             k.part = "arm";
             k.at = 3;
             k.frame = 2;
             s.keyframes.push_back(k);
         },
         "not a nested clip"},
    };
    for (const auto& c : cases) {
        // A fresh design for each case, so one fault cannot hide behind another. Compiling it
        // directly leaves the class registry untouched.
        art::ClipDesign design = art::testClipDesign();
        c.breakIt(design);
        EXPECT_THAT([&] { art::Timeline::compile("artBroken", design); },
                    ::testing::ThrowsMessage<std::invalid_argument>(
                        ::testing::AllOf(HasSubstr("clip 'artBroken'"), HasSubstr(c.fault))))
            << c.fault;
    }
}

} // namespace
} // namespace vz::test
