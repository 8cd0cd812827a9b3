/*
 * Tests checkClipContract from both sides: sound clips must yield no breaches, and broken clips or
 * unmet demands must yield breaches with the expected words. The suite setup registers the test
 * art and then its variants, which either add frame scripts to that art or change a copy of its
 * design. The contracts find them by class name, so a new variant has to be registered there
 * first.
 */
#include "art/ArtLibrary.hpp"
#include "art/TimelineClip.hpp"
#include "platform/library.hpp"
#include "support/clip_contract.hpp"
#include "support/test_clip_art.hpp"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace vz::test {
namespace {

namespace pf = vz::platform;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Scripts = std::map<int, std::function<void(art::TimelineClip&)>>;

// A code class over some art, the way a robot or a banner adds its frame scripts.
class ScriptedClip : public art::TimelineClip {
public:
    ScriptedClip(const std::string& artClass, const Scripts& scripts) : TimelineClip(artClass) {
        for (const auto& [frame, script] : scripts) {
            // The closure copies the script, so the clip does not depend on the map it was built
            // from.
            addFrameScript(frame, [this, script = script] { script(*this); });
        }
    }
};

// The factory keeps its own copies of the art name and the scripts, because it runs after this
// call has returned.
void defineScripted(const std::string& className, const std::string& artClass, Scripts scripts) {
    pf::Library::define(className, [artClass, scripts] {
        return std::make_shared<ScriptedClip>(artClass, scripts);
    });
}

// Raises the event that the breach texts count when a contract names no fireEvent.
void fire(art::TimelineClip& clip) {
    clip.dispatchEvent(pf::Event("FIRE_WEAPON"));
}

// breakIt changes a copy of the test design made inside the factory, so the plain test clip and
// the other variants keep theirs.
void defineBrokenArt(const std::string& className,
                     const std::function<void(art::ClipDesign&)>& breakIt) {
    art::defineClip(className, [breakIt] {
        art::ClipDesign design = art::testClipDesign();
        breakIt(design);
        return design;
    });
}

const std::vector<std::string> TEST_CLIP_LABELS = {"idle", "fire",    "hit",
                                                   "die",  "victory", "victory_loop"};

class ClipContractTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        art::registerAll();
        art::registerTestClipArt();
        const int shot = art::TEST_CLIP_FIRE_FRAME;
        defineScripted("artTestShooter", "artTestClip", {{shot, fire}});
        // The second shot, two frames later, still falls before the hand-over on frame 24, so the
        // count is 2.
        defineScripted("artDoubleShot", "artTestClip", {{shot, fire}, {shot + 2, fire}});
        // The only shot is on frame 1, outside the stretch played from "fire", so it counts as 0
        // there.
        defineScripted("artShotAfterHandOver", "artTestClip", {{1, fire}});
        defineScripted("artLongScript", "artTestClip", {{shot, fire}, {75, fire}});
        // The shot itself is in order; the error thrown two frames later, before the hand-over,
        // has to come back as a breach and not end the test.
        defineScripted(
            "artJammed", "artTestClip",
            {{shot, fire}, {shot + 2, [](auto&) { throw std::runtime_error("gun jammed"); }}});
        // "hit" starts on frame 25, so ending its segment there makes its first frame its
        // hand-over as well.
        defineBrokenArt("artHitOnItsHandOver", [](art::ClipDesign& s) { s.segments[2].last = 25; });
        defineBrokenArt("artHoldLoopsToItself", [](art::ClipDesign& s) {
            // The victory loop now ends on 59 and goes on to a new segment of one frame, 60. That
            // segment loops to "hold", which sits on the same frame, so the jump leads nowhere.
            s.segments[5] = {53, 59, {"victory_loop"}, art::SegmentEnd::Next, ""};
            s.segments.push_back({60, 60, {"hold"}, art::SegmentEnd::Loop, "hold"});
        });
        // With Next on the last segment nothing follows frame 60, so the playhead wraps round to
        // frame 1.
        defineBrokenArt("artRunsIntoFrameOne", [](art::ClipDesign& s) {
            s.segments[5].end = art::SegmentEnd::Next;
            s.segments[5].loopLabel.clear();
        });
    }
};

TEST_F(ClipContractTest, TheTestClipFamilyKeepsItsContract) {
    // A lastScriptedFrame of 60 equals the clip's length and is still allowed. The last entry uses
    // art that counts as broken in the next test; here the wrap is permitted for both labels, as
    // play from "victory" goes on into "victory_loop".
    const ClipContract contracts[] = {
        {.className = "artTestShooter", .labels = TEST_CLIP_LABELS, .fireLabels = {"fire"}},
        {.className = "artTestClip", .labels = TEST_CLIP_LABELS, .lastScriptedFrame = 60},
        {.className = "artTestClipRed", .labels = TEST_CLIP_LABELS},
        {.className = "artTestLamp", .labels = {"ok", "alert"}},
        {.className = "artTestLamp", .poseLabels = {"ok", "alert"}},
        {.className = "artRunsIntoFrameOne", .mayRunIntoFrameOne = {"victory", "victory_loop"}},
    };
    for (const auto& contract : contracts) {
        EXPECT_THAT(checkClipContract(contract), IsEmpty()) << contract.className;
    }
}

TEST_F(ClipContractTest, ReportsEachKindOfBreach) {
    struct Case {
        ClipContract contract;
        const char* breach; // every breach reported contains it
    };
    // Only the unmet demand may be reported. In the second case "fire" has its one shot and stays
    // silent, while "hit" reaches its hand-over on frame 32 without any and is named.
    const Case cases[] = {
        {{.className = "artTestShooter", .labels = {"idle", "reload"}},
         "artTestShooter: missing label \"reload\""},
        {{.className = "artTestShooter", .fireLabels = {"fire", "hit"}},
         "fire label \"hit\" raises FIRE_WEAPON 0 times before it hands over on frame 32"},
        {{.className = "artDoubleShot", .fireLabels = {"fire"}},
         "fire label \"fire\" raises FIRE_WEAPON 2 times before it hands over on frame 24"},
        {{.className = "artShotAfterHandOver", .fireLabels = {"fire"}},
         "fire label \"fire\" raises FIRE_WEAPON 0 times before it hands over on frame 24"},
        {{.className = "artTestShooter", .fireLabels = {"die"}},
         "fire label \"die\" raises FIRE_WEAPON 0 times before it stops on frame 44"},
        {{.className = "artTestShooter", .fireLabels = {"fire"}, .fireEvent = "TARGET_HIT"},
         "raises TARGET_HIT 0 times"},
        {{.className = "artHitOnItsHandOver"},
         "label \"hit\" sits on its own hand-over frame 25: its segment jumps away as it starts"},
        {{.className = "artHoldLoopsToItself"}, "hands over to itself"},
        {{.className = "artLongScript"}, "has 60 frames but its code adds a script up to frame 75"},
        {{.className = "artTestClip", .lastScriptedFrame = 90},
         "has 60 frames but its scripts run up to frame 90"},
        {{.className = "artRunsIntoFrameOne"}, "past the last frame 60 into frame 1"},
        {{.className = "artJammed", .fireLabels = {"fire"}},
         "error while playing from label \"fire\": gun jammed"},
        {{.className = "noSuchClip"}, "noSuchClip: cannot be created as a clip"},
    };
    for (const auto& c : cases) {
        auto breaches = checkClipContract(c.contract);
        // The check for a non-empty list is needed because Each holds for an empty one, which
        // would pass a checker that reports nothing.
        EXPECT_THAT(breaches,
                    ::testing::AllOf(::testing::Not(IsEmpty()), Each(HasSubstr(c.breach))))
            << c.breach;
    }
}

// Play from "victory" also ends up in the one-frame hold, so the same fault is reported from more
// than one label; Contains looks for one matching breach among them.
TEST_F(ClipContractTest, ABreachNamesWhereThePlayheadWas) {
    auto breaches = checkClipContract({.className = "artHoldLoopsToItself"});
    EXPECT_THAT(breaches, ::testing::Contains(HasSubstr("from label \"victory\"")));
    EXPECT_THAT(breaches, ::testing::Contains(HasSubstr(
                              "frame 60 (from label \"hold\") hands over to itself, where label "
                              "\"hold\" sits: the jump does nothing and the playhead runs on")));
}

} // namespace
} // namespace vz::test
