/*
 * Drives a plain button with simulated pointer input and checks what comes out: the order of its
 * events, the sounds played, the toggle, the glow and the hover strength. The fixture puts the
 * button on the stage and logs its events, and a silent engine records plays, so each test
 * presses, moves or releases and then compares the records. Several tests turn on the arming
 * between press and release: a press arms the button, and a release, a removal or a scrolling list
 * decides what becomes of it. The last test uses a small clip of its own for the toggle's looks.
 */
#include "art/ArtLibrary.hpp"
#include "core/SoundManager.hpp"
#include "platform/sound_silent.hpp"
#include "support/harness.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/ScrollablePane.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The log holds these type strings as they are, so the tests compare its entries directly with the
// constants.
const std::vector<std::string> BUTTON_EVENTS = {
    ButtonClass::BUTTON_DOWN, ButtonClass::BUTTON_UP,  ButtonClass::BUTTON_CLICK,
    ButtonClass::BUTTON_OVER, ButtonClass::BUTTON_OUT, ButtonClass::BUTTON_CANCEL};

// A 100 x 100 plain button at (100, 100) on the stage, its six events logged, over a silent
// sound engine that knows the sound "click".
class ButtonTest : public RuntimeFixture {
protected:
    void SetUp() override {
        auto silent = std::make_unique<pf::SilentSoundEngine>();
        // The raw pointer is taken before ownership moves to the platform. It does not own the
        // engine and is good only until TearDown replaces it.
        engine = silent.get();
        pf::setSoundEngine(std::move(silent));
        engine->setLength("click", 100);
        SoundManager::addSound("click", "click", SoundManager::SOUND_TYPE_EFFECT, 0, "", 1, "", "");
        button = makeButton();
        stage().addChild(button);
        logEvents(*button);
    }
    void TearDown() override {
        // The base tears down first, while the engine is still in place; only then is the engine
        // let go.
        RuntimeFixture::TearDown();
        pf::setSoundEngine(nullptr);
    }

    // The filled square is what the pointer can hit. With the position it covers 100 to 200 both
    // ways, which the helper points below rely on.
    static std::shared_ptr<ButtonClass> makeButton() {
        auto made = std::make_shared<ButtonClass>();
        made->setName("button");
        made->graphics().beginFill(0x336699);
        made->graphics().drawRect(0, 0, 100, 100);
        made->graphics().endFill();
        made->setPosition(100, 100);
        return made;
    }
    void logEvents(ButtonClass& target) {
        for (const auto& type : BUTTON_EVENTS)
            log.listen(target, type);
    }
    // (150, 150) is the middle of the button, and (500, 800) is on the stage but well outside it.
    void tap() { clickAt(150, 150); }
    void pressButton() { pressAt(150, 150); }
    void releaseOver() { releaseAt(150, 150); }
    void releaseAway() { releaseAt(500, 800); }
    // Counts what reached the engine under this name, so it shows that a sound was really played
    // and not just asked for.
    size_t clickSounds() const {
        return size_t(std::count_if(engine->plays().begin(), engine->plays().end(),
                                    [](const auto& p) { return p.name == "click"; }));
    }
    // Roll-over events depend on where the pointer was before, so they are left out and the rest
    // keeps its order. For example, down, out, up, cancel becomes down, up, cancel.
    std::vector<std::string> pressEvents() const {
        std::vector<std::string> out;
        for (const auto& e : log.entries) {
            if (e != ButtonClass::BUTTON_OVER && e != ButtonClass::BUTTON_OUT) out.push_back(e);
        }
        return out;
    }

    pf::SilentSoundEngine* engine = nullptr;
    std::shared_ptr<ButtonClass> button;
    EventLog log;
};

TEST_F(ButtonTest, ClickRaisesDownUpClickThenPlaysTheSoundThenFlipsTheToggle) {
    button->clickSound = "click";
    button->isToggle = true;
    // Toggle and sound count are noted inside the click listener, because after the tap both have
    // changed and their order could no longer be seen.
    std::vector<std::string> seenAtClick;
    pf::Lifetime owner;
    button->addEventListener(ButtonClass::BUTTON_CLICK, &owner, [&](pf::Event&) {
        seenAtClick.push_back("toggle " + std::to_string(button->toggleValue));
        seenAtClick.push_back("sounds " + std::to_string(clickSounds()));
    });

    tap();

    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN, ButtonClass::BUTTON_UP,
                                           ButtonClass::BUTTON_CLICK));
    // While the click is being raised the toggle is still 0 and nothing has played. A listener
    // that reads toggleValue therefore sees the state before this tap.
    EXPECT_THAT(seenAtClick, ElementsAre("toggle 0", "sounds 0"));
    EXPECT_EQ(clickSounds(), 1u);
    EXPECT_TRUE(button->toggleValue);

    tap();
    EXPECT_FALSE(button->toggleValue);
    EXPECT_EQ(clickSounds(), 2u);
}

TEST_F(ButtonTest, ReleaseAwayCancelsWithoutClickOrSound) {
    button->clickSound = "click";
    pressButton();
    releaseAway();
    // The up event is raised for a release outside too; what tells the two cases apart is whether
    // click or cancel follows it.
    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN, ButtonClass::BUTTON_UP,
                                           ButtonClass::BUTTON_CANCEL));
    EXPECT_EQ(clickSounds(), 0u);

    // Both release hooks went with that release.
    log.entries.clear();
    // One release over the button and one away, with no press before them: a hook that was still
    // in place would raise up, click or cancel.
    releaseOver();
    releaseAway();
    EXPECT_THAT(pressEvents(), IsEmpty());
}

TEST_F(ButtonTest, ButtonEventsStayOnTheControl) {
    // The button moves from the stage into this holder, so both a parent and the stage listen
    // above it. Neither may hear anything, so a container has to listen on the button itself.
    auto holder = std::make_shared<pf::Sprite>();
    stage().addChild(holder);
    holder->addChild(button);
    EventLog outer;
    for (const auto& type : BUTTON_EVENTS)
        outer.listen(*holder, type);
    outer.listen(stage(), ButtonClass::BUTTON_CLICK);

    tap();
    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN, ButtonClass::BUTTON_UP,
                                           ButtonClass::BUTTON_CLICK));
    EXPECT_THAT(outer.entries, IsEmpty());
}

TEST_F(ButtonTest, PressWhileAListScrollsRaisesNothingAndArmsNothing) {
    ScrollablePane::scrollActive = true;
    pressButton();
    // The flag is dropped before the release. The silence that follows then shows that the press
    // never armed the button, and not that scrolling held the release back.
    ScrollablePane::scrollActive = false;
    releaseOver();
    pressButton();
    releaseAway();
    // Exactly one set of events, from the second press. Anything raised by the first would show up
    // in front of it.
    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN, ButtonClass::BUTTON_UP,
                                           ButtonClass::BUTTON_CANCEL));
}

TEST_F(ButtonTest, ReleaseWhileAListScrollsClicksNothingButDisarms) {
    button->clickSound = "click";
    button->isToggle = true;
    pressButton();
    ScrollablePane::scrollActive = true;
    // Ignored because the list scrolls, but it still uses up the press. The second release, with
    // the flag down, would click if the button were still armed.
    releaseOver();
    ScrollablePane::scrollActive = false;
    releaseOver();
    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN));
    EXPECT_EQ(clickSounds(), 0u);
    EXPECT_FALSE(button->toggleValue);
}

TEST_F(ButtonTest, ReleaseAwayWhileAListScrollsStillCancels) {
    pressButton();
    ScrollablePane::scrollActive = true;
    // Unlike a release over the button, one outside is not held back by scrolling: the control
    // still hears that its press has ended.
    releaseAway();
    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN, ButtonClass::BUTTON_UP,
                                           ButtonClass::BUTTON_CANCEL));
}

TEST_F(ButtonTest, InactiveControlIgnoresTapsUntilActivatedOrAddedAgain) {
    const auto clicks = [&] {
        return std::count(log.entries.begin(), log.entries.end(), ButtonClass::BUTTON_CLICK);
    };
    button->setIsActive(false);
    EXPECT_FALSE(button->isActive());
    tap();
    EXPECT_EQ(clicks(), 0);

    button->setIsActive(true);
    EXPECT_TRUE(button->isActive());
    tap();
    EXPECT_EQ(clicks(), 1);

    // Made inactive again before it is removed. Adding it back to the stage is then what revives
    // it, and the count goes from 1 to 2 without another setIsActive(true).
    button->setIsActive(false);
    stage().removeChild(button.get());
    stage().addChild(button);
    tap();
    EXPECT_EQ(clicks(), 2);
}

TEST_F(ButtonTest, ControlRemovedBetweenPressAndReleaseDropsItsStageHook) {
    pressButton();
    stage().removeChild(button.get());
    // With the button still on the stage this release would give up and cancel. Removal has
    // dropped the hook, so the down event stays alone.
    releaseAway();
    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN));

    // Added again, it works as new: one click per tap.
    log.entries.clear();
    stage().addChild(button);
    tap();
    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN, ButtonClass::BUTTON_UP,
                                           ButtonClass::BUTTON_CLICK));
}

TEST_F(ButtonTest, ControlDroppedBetweenPressAndReleaseLeavesNothingBehind) {
    pressButton();
    stage().removeChild(button.get());
    // Gives up the fixture's own reference after the stage has dropped its one. The release that
    // follows would reach a destroyed control if the stage still held a hook for it.
    button.reset();
    releaseAway();
    EXPECT_FALSE(stage().hasEventListener(pf::MouseEvent::MOUSE_UP));
}

TEST_F(ButtonTest, RollOverGlowsAndShowsTheHandUntilRollOff) {
    // Colour, strength and blur. The one blur value is used both ways, and the glow stays at full
    // alpha whatever the strength.
    button->setRollover(0x00CC00, 100, 3);
    moveTo(150, 150);
    EXPECT_TRUE(button->isRolledOver());
    EXPECT_TRUE(button->buttonMode());
    ASSERT_EQ(button->filters().size(), 1u);
    const pf::GlowFilter& glow = button->filters().front();
    EXPECT_EQ(glow.color, 0x00CC00u);
    EXPECT_EQ(glow.alpha, 1);
    EXPECT_EQ(glow.strength, 100);
    EXPECT_EQ(glow.blurX, 3);
    EXPECT_EQ(glow.blurY, 3);
    EXPECT_TRUE(glow.inner);

    moveTo(500, 800);
    EXPECT_FALSE(button->isRolledOver());
    EXPECT_FALSE(button->buttonMode());
    EXPECT_THAT(button->filters(), IsEmpty());
    // The full log, without the filter of pressEvents: one over and one out, with no repeats.
    EXPECT_THAT(log.entries, ElementsAre(ButtonClass::BUTTON_OVER, ButtonClass::BUTTON_OUT));
}

TEST_F(ButtonTest, OutsideHighlightRebuildsTheGlowWithTheCurrentLook) {
    button->setRollover(0x123456, 7, 5);
    button->setInternalHighlight(false);
    // The glow lists colour, alpha, both blurs, strength and inner. Only the last one changes; 5
    // and 7 come from the setRollover call before it and must survive the rebuild.
    EXPECT_EQ(button->rolloverGlow(), (pf::GlowFilter{0x123456, 1, 5, 5, 7, false}));
}

TEST_F(ButtonTest, RemovalWhileRolledOverDropsTheGlow) {
    moveTo(150, 150);
    // The pointer does not move here, so the removal itself has to end the roll-over.
    stage().removeChild(button.get());
    EXPECT_FALSE(button->isRolledOver());
    EXPECT_THAT(button->filters(), IsEmpty());
}

TEST_F(ButtonTest, UnknownClickSoundFailsAfterTheClickAndLeavesTheControlUsable) {
    button->clickSound = "noSuchSound";
    button->isToggle = true;
    tap();
    // The failed lookup arrives as a recorded error after the click has gone out, so listeners
    // have been served by then.
    EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("cannot find sound")));
    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN, ButtonClass::BUTTON_UP,
                                           ButtonClass::BUTTON_CLICK));

    log.entries.clear();
    // With the bad name gone, a full set of events shows that the failure left no half-finished
    // press behind.
    button->clickSound.clear();
    tap();
    EXPECT_THAT(pressEvents(), ElementsAre(ButtonClass::BUTTON_DOWN, ButtonClass::BUTTON_UP,
                                           ButtonClass::BUTTON_CLICK));
}

TEST_F(ButtonTest, HoverStrengthEasesTowardsTheRollOverState) {
    // Gives the test a public way to take one easing step at a time, so the number of steps is
    // known exactly.
    struct HoverProbe : ButtonClass {
        void step() { eventDrawHoverState(); }
    };
    auto probe = std::make_shared<HoverProbe>();
    probe->graphics().beginFill(0);
    // Drawn away from the fixture's button, so that moving onto this shape hovers the probe alone.
    probe->graphics().drawRect(300, 300, 50, 50);
    stage().addChild(probe);

    moveTo(320, 320);
    probe->step();
    probe->step();
    // Each step covers 22 percent of what is left to 1: 0 becomes 0.22, then 0.22 + 0.78 * 0.22 =
    // 0.3916. Off the button each step keeps 78 percent, which gives about 0.3054.
    EXPECT_DOUBLE_EQ(probe->hoverStrength(), 0.22 + 0.78 * 0.22);
    moveTo(10, 10);
    probe->step();
    EXPECT_DOUBLE_EQ(probe->hoverStrength(), (0.22 + 0.78 * 0.22) * 0.78);
}

// A control whose timeline has the toggle's two looks.
class ToggleArtTest : public RuntimeFixture {
protected:
    static void SetUpTestSuite() {
        art::defineClip("buttonTestToggle", [] {
            art::ClipDesign design;
            design.totalFrames = 6;
            // Frame 1 has no label, frames 2 and 3 are "true" and frames 4 to 6 are "false". The
            // labels are the toggle's value as text, which is how its state finds its picture.
            design.segments = {{1, 1, {}, art::SegmentEnd::Stop, {}},
                               {2, 3, {"true"}, art::SegmentEnd::Stop, {}},
                               {4, 6, {"false"}, art::SegmentEnd::Stop, {}}};
            return design;
        });
    }
};

TEST_F(ToggleArtTest, ToggleStatePlaysItsLabelOrKeepsThePicture) {
    ButtonClass drawn("buttonTestToggle");
    drawn.setToggleState(true);
    EXPECT_TRUE(drawn.isToggle);
    EXPECT_TRUE(drawn.toggleValue);
    // Played from the label and not merely shown: it stands on the first frame of "true" and is
    // running. Switching to false goes to frame 4.
    EXPECT_EQ(drawn.currentFrame(), 2);
    EXPECT_TRUE(drawn.isPlaying());
    drawn.setToggleState(false);
    EXPECT_EQ(drawn.currentFrame(), 4);

    // This button has no such labels. The state must change all the same, while the timeline stays
    // on frame 1.
    ButtonClass plain;
    plain.setToggleState(true);
    EXPECT_TRUE(plain.isToggle);
    EXPECT_TRUE(plain.toggleValue);
    EXPECT_EQ(plain.currentFrame(), 1);
}

} // namespace
} // namespace vz::test
