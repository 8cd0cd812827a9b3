/*
 * Exercises Mecha's state queue, fire sequence, frame scripts, damage pump, styles and effect
 * placement on a made-up robot, so the expected frames can be worked out from two tables. SEGMENTS
 * gives the labels their frames and SCRIPTS says what runs on them; syntheticArt compiles the
 * first, and each robot gets both. A queued label either starts at once or waits until the playing
 * segment's last frame runs next(), which takes a queued label or a fallback. A new robot has its
 * animations suppressed, so tests that need labels to show under their own names turn that off
 * first.
 */
#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"
#include "content/RobotOperations.hpp"
#include "robots/Mecha.hpp"
#include "support/harness.hpp"
#include "synthetic_robot.hpp"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace act;

// A synthetic robot timeline: labels and scripts only, no drawings. Frame 1 is set-up; each
// segment below ends in the hand-over its row of SCRIPTS gives.
const std::vector<art::SegmentDesign> SEGMENTS = {
    {2, 10, {"hero"}},    {11, 15, {"hero_aim"}},        {16, 20, {"aim"}},
    {21, 30, {"reload"}}, {31, 40, {"shootLevel1"}},     {41, 50, {"nourish_fire"}},
    {51, 60, {"hit1"}},   {61, 70, {"continueRunning"}}, {71, 75, {"entered"}},
    {76, 80, {"broken"}}, {81, 90, {"nourish"}},
};
// Equals the last frame of the last segment, so a segment added at the end means raising it too.
constexpr int TOTAL_FRAMES = 90;

// The argument of next() is what plays when the queue is empty: none gives the idle of the robot's
// side, a label gives that label, and an empty string holds the last pose. With nothing queued,
// frame 30 goes to hero or hero_aim, frame 40 to aim, and frame 50 stops.
const ScriptTable SCRIPTS = {
    {10, {next()}},
    {15, {next("aim")}},
    {20, {next("aim")}},
    {30, {next()}},
    {31, {raise("FIRE_WEAPON")}},
    {40, {next("aim")}},
    {41, {raise("FIRE_WEAPON")}},
    {50, {next("")}},
    {60, {next()}},
    {62, {state("continueRunning")}},
    {70, {next()}},
    {71, {raise("ENTERED")}},
    {75, {next()}},
    // A part the robot lacks: the frame's later actions must not run.
    {76, {raise("BEFORE"), partPlays("backFist", "flutter"), raise("AFTER")}},
    {80, {next()}},
    {82, {fireLabel("nourish_fire")}},
    {90, {next()}},
};

// Built on the first call and then shared, so the robots here hold the same compiled art. The head
// is nested by class name, and the MechaTest constructor defines that class before it makes a
// robot.
std::shared_ptr<const art::ClipClass> syntheticArt() {
    static const auto art = [] {
        art::ClipDesign d;
        d.totalFrames = TOTAL_FRAMES;
        d.segments = SEGMENTS;
        art::PartDesign marker;
        marker.name = "chargePoint";
        d.parts.push_back(marker);
        d.parts.push_back(art::nested("head", "syntheticMecha.head"));
        return std::make_shared<art::ClipClass>(
            "syntheticMecha", art::Timeline::compile("syntheticMecha", d), art::Palette{});
    }();
    return art;
}

// A style part without a torso, so the styles' walk ends before it.
void defineSyntheticParts() {
    art::defineClip("syntheticMecha.style", [] {
        art::ClipDesign d;
        d.totalFrames = 2;
        // Each style is a single frame that stops, so the clip stays on basic until something
        // sends it to steam.
        d.segments = {{1, 1, {"basic"}, art::SegmentEnd::Stop},
                      {2, 2, {"steam"}, art::SegmentEnd::Stop}};
        return d;
    });
    art::defineClip("syntheticMecha.head", [] {
        art::ClipDesign d;
        d.parts = {art::nested("primary", "syntheticMecha.style")};
        return d;
    });
}

// A robot that draws damage images, recording each call.
class DamagedMecha : public Mecha, public DamageImages {
public:
    DamagedMecha() : Mecha(syntheticArt(), SCRIPTS) {}
    void takeDamage(pf::DisplayObject& target, bool total) override {
        calls.push_back({&target, total});
    }
    std::vector<std::pair<pf::DisplayObject*, bool>> calls;
};

// Holds one robot on the stage, still suppressed and on frame 1, with a log of the events its
// scripts raise. The listeners are added before a test moves the playhead, so a script that runs
// during a jump is logged too.
class MechaTest : public RuntimeFixture {
protected:
    MechaTest() {
        defineSyntheticParts();
        rt.runCallback([&] { robot = std::make_shared<DamagedMecha>(); });
        stage().addChild(robot);
        events.listen(*robot, "FIRE_WEAPON");
        events.listen(*robot, "ENTERED");
        events.listen(*robot, "BEFORE");
        events.listen(*robot, "AFTER");
    }
    // Idle in "hero", animations on.
    void idle() {
        // With the queue empty this plays hero and leaves the state empty, which is what makes the
        // robot idle: the next queued label then starts at once.
        robot->setSupressAnimations(false);
        robot->runNextCommandInQueue();
    }
    std::vector<std::string> queue() const {
        return {robot->stateQueue().begin(), robot->stateQueue().end()};
    }

    std::shared_ptr<DamagedMecha> robot;
    EventLog events;
};

TEST_F(MechaTest, NewRobotStandsStoppedOnFrameOne) {
    EXPECT_EQ(robot->currentFrame(), 1);
    EXPECT_FALSE(robot->isPlaying());
    EXPECT_TRUE(robot->supressAnimations());
    EXPECT_EQ(robot->currentState(), "");
    EXPECT_EQ(robot->nextFireLabel(), "shootLevel1");
    EXPECT_EQ(robot->matchStartAnimation(), "");
    EXPECT_EQ(robot->matchDeathAnimation(), "die");
    EXPECT_EQ(robot->matchVictoryAnimation(), "victory");
    EXPECT_EQ(robot->matchVictoryExitAnimation(), "victory_exit");
    EXPECT_FALSE(robot->chargePoint()->visible());
}

// The queue's rules, each as: how the robot stands, what is done, frames played after it, and
// the label, state and queue it ends with.
struct QueueCase {
    const char* name;
    std::function<void(Mecha&)> before;
    std::function<void(Mecha&)> act;
    // Zero checks what the call does by itself, before the playhead moves on.
    int frames;
    const char* label;
    const char* state;
    std::vector<std::string> queue;
    bool playing = true;
};

const QueueCase QUEUE_CASES[] = {
    {"suppressed, a queued label shows as hero",
     [](Mecha&) {},
     [](Mecha& m) { m.addToStateQueue("reload"); },
     0,
     "hero",
     "hero",
     {}},
    {"suppressed, hero even for the side to move",
     [](Mecha& m) { m.setCurrentPlayerState("hero_aim"); },
     [](Mecha& m) { m.addToStateQueue("hero_aim"); },
     0,
     "hero",
     "hero",
     {}},
    {"a label the timeline lacks is dropped while idle",
     [](Mecha& m) {
         // The unknown label must neither stop hero nor stay in the queue, where it would come up
         // later.
         m.setSupressAnimations(false);
         m.runNextCommandInQueue();
     },
     [](Mecha& m) { m.addToStateQueue("noSuchLabel"); },
     0,
     "hero",
     "",
     {}},
    {"idle, a queued label starts at once",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         m.runNextCommandInQueue();
     },
     [](Mecha& m) { m.addToStateQueue("reload"); },
     0,
     "reload",
     "reload",
     {}},
    {"busy, a queued label waits for the segment's end",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         // Three frames take reload from 21 to 24, short of its hand-over on 30, so hit1 is still
         // queued.
         m.addToStateQueue("reload");
     },
     [](Mecha& m) { m.addToStateQueue("hit1"); },
     3,
     "reload",
     "reload",
     {"hit1"}},
    {"busy, the queued label plays at the segment's end",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         // Nine frames take reload from 21 to 30, whose next() starts hit1 in that same frame.
         m.addToStateQueue("reload");
     },
     [](Mecha& m) { m.addToStateQueue("hit1"); },
     9,
     "hit1",
     "hit1",
     {}},
    {"interrupting plays at once and puts the old state back in front",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         // The displaced reload goes back to the front of the queue, so it is next in line when
         // hit1 ends on frame 60.
         m.addToStateQueue("reload");
     },
     [](Mecha& m) { m.addToStateQueue("hit1", true); },
     0,
     "hit1",
     "hit1",
     {"reload"}},
    {"a second aim state is skipped for the next label",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         // hero_aim runs from 11 to 15, so four frames reach its next("aim"). The second hero_aim
         // is dropped there and reload is taken in the same step.
         m.addToStateQueue("hero_aim");
     },
     [](Mecha& m) {
         m.addToStateQueue("hero_aim");
         m.addToStateQueue("reload");
     },
     4,
     "reload",
     "reload",
     {}},
    {"a second aim state is skipped for hero, not the segment's fallback",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         // The same four frames, but nothing follows the dropped hero_aim. The robot goes to hero
         // without a state, although frame 15 names aim as its fallback.
         m.addToStateQueue("hero_aim");
     },
     [](Mecha& m) { m.addToStateQueue("hero_aim"); },
     4,
     "hero",
     "",
     {}},
    {"empty queue plays the side's idle without a state",
     [](Mecha& m) { m.setCurrentPlayerState("hero_aim"); },
     [](Mecha& m) { m.runNextCommandInQueue(); },
     0,
     "hero_aim",
     "",
     {}},
    {"empty queue plays hero for the side not to move",
     [](Mecha&) {},
     [](Mecha& m) { m.runNextCommandInQueue(); },
     0,
     "hero",
     "",
     {}},
    {"flushing empties the queue and plays the label as a state",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         // reload plays while three labels wait. The flush discards all three and does not put
         // reload back, unlike an interrupting addToStateQueue.
         m.addToStateQueue("reload");
         for (const char* l : {"hit1", "reload", "hero_aim"})
             m.addToStateQueue(l);
     },
     [](Mecha& m) { m.runNextCommandInQueue("hit1", true); },
     0,
     "hit1",
     "hit1",
     {}},
    {"a running robot keeps running whatever the fallback",
     [](Mecha& m) { m.setCurrentState("continueRunning"); },
     [](Mecha& m) { m.runNextCommandInQueue("aim"); },
     0,
     "continueRunning",
     "",
     {}},
    {"a missing fallback stops the robot where it is",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         // The failed fallback stops the robot on frame 21 and clears its state, so the two frames
         // played afterwards do not move it.
         m.addToStateQueue("reload");
     },
     [](Mecha& m) { m.runNextCommandInQueue("noSuchLabel"); },
     2,
     "reload",
     "",
     {},
     false},
    {"an empty fallback holds the last pose",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         m.runNextCommandInQueue();
         // The fire label starts on 41 and reaches next("") on 50 after nine frames; the other
         // three of the twelve show that the pose holds.
         m.setAlternateFireSequence("nourish_fire");
     },
     [](Mecha& m) { m.activateFireSequence(); },
     12,
     "nourish_fire",
     "",
     {},
     false},
    {"resetting restarts the playhead and keeps the state",
     [](Mecha& m) {
         m.setSupressAnimations(false);
         // Back on frame 1 the label is empty, since the first segment starts on frame 2, but the
         // state still reads reload.
         m.addToStateQueue("reload");
     },
     [](Mecha& m) { m.resetMecha(); },
     0,
     "",
     "reload",
     {}},
};

// Makes a new robot for each row, so no queue, state or playhead carries over to the next. Label
// and state are checked apart because an idle or a fallback plays its label with an empty state.
TEST_F(MechaTest, QueueRules) {
    for (const auto& c : QUEUE_CASES) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Mecha> m;
        rt.runCallback([&] { m = std::make_shared<Mecha>(syntheticArt(), SCRIPTS); });
        stage().addChild(m);
        rt.runCallback([&] { c.before(*m); });
        rt.runCallback([&] { c.act(*m); });
        runFrames(c.frames);
        EXPECT_EQ(m->currentLabel(), c.label);
        EXPECT_EQ(m->currentState(), c.state);
        EXPECT_THAT(std::vector<std::string>(m->stateQueue().begin(), m->stateQueue().end()),
                    ElementsAreArray(c.queue));
        EXPECT_EQ(m->isPlaying(), c.playing);
        stage().removeChild(m.get());
    }
}

TEST_F(MechaTest, FireSequencePlaysTheStoredLabelUntilItIsReset) {
    idle();
    robot->addToStateQueue("nourish"); // its second frame chooses the fire label
    runFrames(1);
    // The jump to frame 41 runs its script, so the shot is logged before another frame is played.
    robot->activateFireSequence();
    EXPECT_EQ(robot->currentLabel(), "nourish_fire");
    EXPECT_THAT(events.entries, ElementsAre("FIRE_WEAPON"));
    runFrames(12); // holds on its last frame with the empty fallback
    // The stored label outlives its use, so a second shot plays nourish_fire again. Only the call
    // without an argument below brings back shootLevel1.
    robot->activateFireSequence();
    EXPECT_EQ(robot->currentLabel(), "nourish_fire");
    robot->setAlternateFireSequence();
    robot->activateFireSequence();
    EXPECT_EQ(robot->currentLabel(), "shootLevel1");
    EXPECT_THAT(events.entries, ElementsAre("FIRE_WEAPON", "FIRE_WEAPON", "FIRE_WEAPON"));
}

// Without these guards the battle would wait for ever for its shot.
TEST_F(MechaTest, ShotThatCannotPlayFiresAtOnce) {
    idle();
    robot->setAlternateFireSequence("noSuchLabel");
    robot->activateFireSequence();
    EXPECT_THAT(events.entries, ElementsAre("FIRE_WEAPON"));

    robot->setAlternateFireSequence();
    // No script in the running segment raises FIRE_WEAPON, so the second event comes from
    // activateFireSequence itself while the robot runs.
    robot->setCurrentState("continueRunning");
    robot->activateFireSequence();
    EXPECT_EQ(robot->currentLabel(), "continueRunning");
    EXPECT_THAT(events.entries, ElementsAre("FIRE_WEAPON", "FIRE_WEAPON"));
}

TEST_F(MechaTest, JumpingIntoAFrameRunsItsScript) {
    idle();
    // No frame is played before the check, so the script of frame 71 has to run within the jump.
    robot->addToStateQueue("entered");
    EXPECT_THAT(events.entries, ElementsAre("ENTERED"));
}

// The error reaches the handler, the frame's later actions do not run, and the robot plays on.
TEST_F(MechaTest, ErrorInAFrameScriptEndsThatFrameOnly) {
    idle();
    robot->addToStateQueue("broken");
    EXPECT_THAT(events.entries, ElementsAre("BEFORE"));
    EXPECT_THAT(takeErrors(), ElementsAre(::testing::HasSubstr("backFist")));
    // Four frames lead from 76 to the next() on 80, which goes to hero; the fifth is already one
    // of hero's.
    runFrames(5);
    EXPECT_EQ(robot->currentLabel(), "hero");
}

// The first argument is not a frame count: three calls with 10 lead to three calls of takeDamage,
// one a frame, and the two spare frames show that the pump then ends. The flag is not kept per
// call, so the last false replaces both earlier trues.
TEST_F(MechaTest, DamagePumpForwardsOneFramePerCallWithTheLatestFlag) {
    robot->showDamage(10, true);
    robot->showDamage(10, true);
    robot->showDamage(10, false);
    EXPECT_THAT(robot->calls, IsEmpty());
    runFrames(5);
    ASSERT_EQ(robot->calls.size(), 3u);
    for (const auto& [target, total] : robot->calls) {
        EXPECT_EQ(target, robot.get());
        EXPECT_FALSE(total);
    }
}

// The head's style clip does have a steam frame, so staying on basic shows that the walk ended at
// the missing torso before it got to the head.
TEST_F(MechaTest, StylesWalkStopsAtTheFirstMissingPart) {
    robot->setPrimaryStyle("steam");
    auto head = robot->child<pf::DisplayObjectContainer>("head");
    EXPECT_EQ(head->child<pf::MovieClip>("primary")->currentLabel(), "basic");
}

TEST_F(MechaTest, EffectsLandUnmirroredAtTheirDrawnSize) {
    auto layer = std::make_shared<pf::Sprite>();
    layer->setScaleX(-0.62);
    layer->setScaleY(0.62);
    auto effect = std::make_shared<pf::Sprite>();
    effect->setPosition(150, 200);
    robot->linkEffectLayer(layer);
    robot->addParticleEffect(effect);
    EXPECT_EQ(effect->parent(), layer.get());
    // The effect's scale is the inverse of its parent's, sign included: -0.62 times -1/0.62 is 1,
    // so the layer neither mirrors nor shrinks it. Its position is left as set.
    EXPECT_NEAR(effect->scaleX(), -1 / 0.62, 1e-9);
    EXPECT_NEAR(effect->scaleY(), 1 / 0.62, 1e-9);
    EXPECT_EQ(effect->x(), 150);

    // With no layer linked the robot itself holds the effect, and its scale of 0.5 is undone by 2.
    robot->linkEffectLayer(nullptr);
    robot->setScaleX(0.5);
    auto own = std::make_shared<pf::Sprite>();
    robot->addParticleEffect(own);
    EXPECT_EQ(own->parent(), robot.get());
    EXPECT_DOUBLE_EQ(own->scaleX(), 2);

    // A particle kind not registered yet is skipped without a word.
    const int children = robot->numChildren();
    EXPECT_FALSE(robot->addParticleEffect("noSuchParticle", 0, 0));
    EXPECT_EQ(robot->numChildren(), children);
}

} // namespace
} // namespace vz::test
