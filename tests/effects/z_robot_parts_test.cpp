/*
 * Checks how the moving parts of the Z robot pick and change their animations: finger, hand,
 * bicep, head and maw. Parts are made by class name from the library, put into a state or sent to
 * a label, and then read back through their current frame. Where a part picks a variant at random,
 * the test first replaces the runtime's random source, so that the variant is known.
 */
#include "art/ArtLibrary.hpp"
#include "art/RobotZPartsArt.hpp"
#include "effects/ZRobotParts.hpp"
#include "platform/library.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class ZRobotPartsTest : public RuntimeFixture {
protected:
    // This runs again for each test, since a fixture is built per test; the class names passed to
    // make() have to be in the library by then.
    ZRobotPartsTest() {
        art::registerAll();
        defineZRobotPartClasses();
    }
    template <class T> std::shared_ptr<T> make(const std::string& className) {
        auto part = pf::Library::create<T>(className);
        // One frame passes before the part is handed over, so tests start from a part that has had
        // its first update, not from a bare new object.
        runFrames(1);
        return part;
    }
};

TEST_F(ZRobotPartsTest, AFingerCountsTheVariantsOfItsState) {
    auto finger = make<FingerPrime>("fingerprime_360");
    const struct {
        const char* state;
        int count;
    } cases[] = {{"aim", 3}, {"die", 5}, {"dice", 3}, {"attack", 1}, {"hero", 10}, {"wave", 10}};
    // Setting the state also sets the number of variants to draw from, so the count is read
    // straight after, with no frame in between.
    for (const auto& c : cases) {
        finger->setNewState(c.state);
        EXPECT_EQ(finger->fingerState(), c.state);
        EXPECT_EQ(finger->stateCount(), c.count) << c.state;
    }
    // The draw picks a variant from 1 to the count.
    finger->setNewState("aim");
    rt.setRandomSource([] { return 0.99; });
    // Despite its name, this goes to a variant of the current state, here "aim". With three
    // variants a draw of 0.99 gives 2.97, cut to 2, plus 1 for counting from 1: "aim3".
    finger->returnToHero();
    EXPECT_EQ(finger->currentFrame(), finger->labelFrame("aim3"));
}

// "die" reaches the five fingers one after another; each changes only when its variant ends.
TEST_F(ZRobotPartsTest, AHandPassesDieToItsFingersInTurn) {
    auto hand = make<pf::MovieClip>("nearHand_421");
    hand->gotoAndPlay("die");
    std::vector<int> changed;
    const char* names[] = {"pointer", "ring", "middle", "pinky", "thumb"};
    for (int frame = hand->labelFrame("die"); frame <= 65; ++frame) {
        for (int i = 0; i < 5; ++i) {
            auto finger = hand->child<FingerPrime>(names[i]);
            // A finger is noted only when those before it in the list have been. One that changed
            // too early would be noted late, together with its predecessor, and the repeated frame
            // number would fail the comparison.
            if (finger->fingerState() == "die" && int(changed.size()) == i) {
                changed.push_back(hand->currentFrame());
            }
        }
        runFrames(1);
    }
    // The loop runs one frame more than it takes to get from "die" to 65, so the checks below also
    // show that the hand stays there.
    EXPECT_EQ(changed, (std::vector<int>{50, 53, 56, 59, 63}));
    EXPECT_FALSE(hand->isPlaying());
    EXPECT_EQ(hand->currentFrame(), 65);
}

TEST_F(ZRobotPartsTest, APulseLoopsEarlyOnlyWhileFast) {
    auto slow = make<pf::MovieClip>("backBicep_236");
    auto fast = make<pf::MovieClip>("backBicep_236");
    fast->setFlag("fastPulse", true);
    // Both clips have already been through at least one frame, so this many more carry them past
    // the check. There the fast one jumps back and the slow one plays on.
    runFrames(art::PULSE_BICEP_CHECK);
    EXPECT_GT(slow->currentFrame(), art::PULSE_BICEP_CHECK);
    EXPECT_LT(fast->currentFrame(), art::PULSE_BICEP_CHECK);
}

TEST_F(ZRobotPartsTest, AHeadWithAnUnknownStateFallsBackToHero) {
    auto head = make<AnimationStatePart>("head_680");
    // The unknown name is accepted without complaint; the fallback shows once nextState() looks
    // for something to play.
    head->setAnimationState("no such state");
    head->nextState();
    EXPECT_EQ(head->animationState(), "hero");
    EXPECT_EQ(head->currentFrame(), head->labelFrame("hero"));
}

TEST_F(ZRobotPartsTest, TheMawPlaysOneOfItsSevenBreathsAndTheBiteLoops) {
    auto maw = make<Maw>("maw_414");
    // With seven breaths a draw of 0.999 gives 6.993, cut to 6, plus 1: "hero7", the last.
    rt.setRandomSource([] { return 0.999; });
    maw->returnToHero();
    EXPECT_EQ(maw->currentFrame(), maw->labelFrame("hero7"));
    // The jump goes to the end of the bite, where a single frame more has to lead back to its
    // start.
    maw->gotoAndPlay(802);
    runFrames(1);
    EXPECT_EQ(maw->currentFrame(), maw->labelFrame("biteToGo1"));
}

} // namespace
} // namespace vz::test
