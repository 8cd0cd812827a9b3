/*
 * Checks the button clips that are created by name, first as timelines and then as live controls.
 * The contract test compares labels and scripted frames with what each class must offer. The
 * others create a clip inside a runtime callback, put it on the stage, send pointer input and step
 * frames, then look at frames, captions and logged events. The game classes must be registered
 * before a clip is created by name, so both the contract test and the fixture do that first.
 */
#include "art/ArtLibrary.hpp"
#include "art/ButtonArtIcons.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"
#include "ui/CursorClass.hpp"
#include "ui/SquareButton.hpp"
#include "ui/buttonCharacterInfo.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ButtonClipContract, TheButtonFamilyKeepsItsContract) {
    // This test has no fixture to do it, so it registers the classes itself.
    registerGameClasses();
    using art::iconLabels;
    const std::vector<std::string> rarities = art::rarityLabels();
    const std::vector<std::string> types = art::itemTypeLabels();
    // Fields that are not named keep the defaults of ClipContract. The icon, rarity and type
    // labels come from the art library's own lists, so a label added there is demanded of these
    // clips too.
    const ClipContract contracts[] = {
        {.className = "buttonSquare", .labels = iconLabels(), .poseLabels = iconLabels()},
        {.className = "buttonSquareWide", .labels = iconLabels(), .poseLabels = iconLabels()},
        {.className = "buttonSquareLootPurchase",
         .labels = iconLabels(),
         .poseLabels = iconLabels()},
        {.className = "buttonSquareColorMask", .labels = {"flasher"}},
        {.className = "buttonSquareWideColorMask", .labels = {"flasher"}},
        {.className = "buttonSquareLootPurchaseColorMask", .labels = {"flasher"}},
        {.className = "buttonRarityBase", .labels = rarities, .poseLabels = rarities},
        {.className = "buttonRarityTop", .labels = rarities, .poseLabels = rarities},
        {.className = "buttonItemType", .labels = types, .poseLabels = types},
        {.className = "tileFlashEffect", .lastScriptedFrame = 4},
        {.className = "buttonCharacterInfo", .labels = {"closeButton"}, .lastScriptedFrame = 15},
        {.className = "cutsceneCloseButton", .lastScriptedFrame = 141},
        {.className = "cutsceneRotateButton", .lastScriptedFrame = 141},
        {.className = "helpDisableTutorial"},
        {.className = "skipButton"},
    };
    // The check returns a list of problems, and an empty one passes. EXPECT lets the loop go on,
    // so one run names each class that breaks its contract.
    for (const auto& contract : contracts)
        EXPECT_THAT(checkClipContract(contract), IsEmpty()) << contract.className;
}

class ButtonSymbolTest : public RuntimeFixture {
protected:
    // Runs once for the suite, before create looks up a class by name. TitleAnimationTest inherits
    // it.
    static void SetUpTestSuite() { registerGameClasses(); }

    // Made inside a callback, as a screen makes it, so that its first frame's script runs.
    template <class T = ButtonClass> std::shared_ptr<T> create(const std::string& className) {
        // Declared outside the callback so that the new clip outlives it and can be returned.
        std::shared_ptr<T> made;
        rt.runCallback([&] { made = pf::Library::create<T>(className); });
        return made;
    }
};

TEST_F(ButtonSymbolTest, CaptionedSymbolsCaptionTheirSquareButtonAndPassItsClickOn) {
    struct Case {
        const char* symbol;
        const char* title;
        const char* subtitle;
        std::uint32_t tint;
        const char* icon;
    };
    const Case cases[] = {{"skipButton", "SKIP", "DIALOG", caption::PEACH, "rightArrow"},
                          {"helpDisableTutorial", "END", "TUTORIAL", caption::RED, "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        auto symbol = create(c.symbol);
        ASSERT_TRUE(symbol);
        // The click at (330, 330) below then lands 30 pixels inside the symbol, on its square
        // button.
        symbol->setPosition(300, 300);
        stage().addChild(symbol);
        auto skip = symbol->child<SquareButton>("clickSkip");
        ASSERT_TRUE(skip);
        EXPECT_EQ(skip->child<pf::TextField>("title")->text(), c.title);
        EXPECT_EQ(skip->child<pf::TextField>("subtitle")->text(), c.subtitle);
        EXPECT_EQ(skip->child<pf::DisplayObject>("colorMask")->colorTransform(),
                  pf::ColorTransform::tint(c.tint, 1));
        EXPECT_EQ(skip->currentFrameLabel(), c.icon);

        // The outer symbol is listened to first, yet the inner button must be logged first. The
        // order therefore comes from the click being passed on, not from the order of listening.
        EventLog log;
        log.listen(*symbol, ButtonClass::BUTTON_CLICK, "symbol");
        log.listen(*skip, ButtonClass::BUTTON_CLICK, "clickSkip");
        clickAt(330, 330);
        EXPECT_THAT(log.entries, ElementsAre("clickSkip:BUTTON_CLICK", "symbol:BUTTON_CLICK"));
        // Both symbols use the same place, so the first must go before the second is clicked
        // there.
        stage().removeChild(symbol.get());
    }
}

// A title animation that adds the info button at its frame 3, as a robot's title does.
class TitleAnimationTest : public ButtonSymbolTest {
protected:
    void SetUp() override {
        title->setTotalFrames(40);
        title->addFrameScript(3, [this] {
            // Kept in the fixture as well as on the title, so the test can still look at the
            // button after it has left its parent.
            info = pf::Library::create<buttonCharacterInfo>("buttonCharacterInfo");
            info->setPosition(100, 100);
            title->addChild(info);
        });
        stage().addChild(title);
    }

    std::shared_ptr<pf::MovieClip> title = std::make_shared<pf::MovieClip>();
    std::shared_ptr<buttonCharacterInfo> info;
};

TEST_F(TitleAnimationTest, InfoButtonHoldsTheTitleUntilTappedThenLeaves) {
    // The title starts at frame 1, so two frames bring it to frame 3, where the script adds the
    // button. The button then stops its parent, which would otherwise run on to frame 40.
    runFrames(2);
    ASSERT_TRUE(info);
    EXPECT_FALSE(title->isPlaying());
    EXPECT_EQ(title->currentFrame(), 3);
    auto square = info->child<SquareButton>("infoButton");
    EXPECT_EQ(square->currentFrameLabel(), "infoFull");
    EXPECT_EQ(square->child<pf::DisplayObject>("colorMask")->colorTransform(),
              pf::ColorTransform::tint(caption::PEACH, 1));

    // Far more frames than the opening needs, to show that the button waits at frame 8 instead of
    // running on into its closing part.
    runFrames(20);
    EXPECT_EQ(info->currentFrame(), 8);
    EXPECT_FALSE(info->isPlaying());

    EventLog log;
    log.listen(*info, ButtonClass::BUTTON_CLICK);
    // The button lies at (100, 100), so this point is 25 pixels inside it. The tap starts the
    // closing part and sets the title going at once, not when the button has gone.
    clickAt(125, 125);
    EXPECT_EQ(info->currentLabel(), "closeButton");
    EXPECT_TRUE(title->isPlaying());

    // A second tap while it closes does nothing more.
    clickAt(125, 125);
    runFrames(7);
    EXPECT_EQ(info->parent(), nullptr);
    EXPECT_EQ(info->currentFrame(), 15);
    EXPECT_TRUE(title->isPlaying());
    // Two taps, two click events: the second tap is still announced, though it neither restarts
    // the closing nor disturbs the title.
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST_F(ButtonSymbolTest, CutsceneControlsWakeOnTheRootContainerUntilTheyGo) {
    struct Case {
        const char* symbol;
        std::function<void()> wake;
        std::function<void()> other; // pointer input that does not wake it
    };
    // The close control wakes on a click and ignores a move; the rotate control wakes on a move
    // and ignores a press and release. Each case tries the input that must be ignored first.
    const Case cases[] = {
        {"cutsceneCloseButton", [this] { clickAt(50, 900); }, [this] { moveTo(60, 910); }},
        {"cutsceneRotateButton", [this] { moveTo(60, 910); },
         [this] {
             pressAt(60, 910);
             releaseAt(60, 910);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        // Each case gets a root container of its own, so a hook from the case before cannot wake
        // this control.
        Startup::ACTIVE_STAGE = std::make_shared<Startup>();
        // The filled shape covers the whole 640 x 960 area, so pointer input lands on the root
        // container wherever it falls.
        Startup::ACTIVE_STAGE->graphics().beginFill(0);
        Startup::ACTIVE_STAGE->graphics().drawRect(0, 0, 640, 960);
        Startup::ACTIVE_STAGE->graphics().endFill();
        stage().addChild(Startup::ACTIVE_STAGE);
        // Only watches the control. The inner block ends the test's own strong reference, so
        // whatever still keeps the control alive after that would be a leftover hook.
        std::weak_ptr<ButtonClass> watched;
        {
            auto control = create(c.symbol);
            ASSERT_TRUE(control);
            watched = control;
            Startup::ACTIVE_STAGE->addChild(control);
            // Frame 1 plus 60 is 61. The ignored input must leave it there, while the waking one
            // sends it back to frame 2.
            runFrames(60);
            c.other();
            EXPECT_EQ(control->currentFrame(), 61);
            c.wake();
            EXPECT_EQ(control->currentFrame(), 2);
            EXPECT_TRUE(control->isPlaying());
            // Cleared by hand, so that finding it true later proves that the control set it.
            CursorClass::refloatOnMove = false;
            // 2 + 138 = 140, one frame before the end, where the pointer must not have been pushed
            // under yet. The next 62 frames go well past 141, to show that the control stops
            // there.
            runFrames(138);
            EXPECT_FALSE(CursorClass::refloatOnMove);
            runFrames(62);
            EXPECT_EQ(control->currentFrame(), 141);
            EXPECT_FALSE(control->isPlaying());
            // Gone idle, it pushes the pointer under until the next move.
            EXPECT_TRUE(CursorClass::refloatOnMove);
            Startup::ACTIVE_STAGE->removeChild(control.get());
        }
        // The hook goes with the control.
        EXPECT_TRUE(watched.expired());
        // The same input once more, now with the control destroyed: a hook left behind would run
        // into it here.
        c.wake();
        stage().removeChild(Startup::ACTIVE_STAGE.get());
    }
}

} // namespace
} // namespace vz::test
