/*
 * Runs the start banner, end panel, thought bubble and self-destruct banner frame by frame and
 * checks where each stops, what it shows, which events it sends and whether it leaves its parent.
 * The tests put their clips under one holder sprite on the stage. A log on that holder records
 * BEGIN_MATCH, so the event has to bubble up from the banner to be seen. Expected frames come from
 * the constants of the clip classes, and the run lengths overshoot them so that a missed stop or a
 * repeated event shows up.
 */
#include "art/ArtLibrary.hpp"
#include "effects/EffectClasses.hpp"
#include "effects/MatchScreens.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/text_field.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"
#include "ui/SquareButton.hpp"
#include "ui/UiClasses.hpp"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::IsEmpty;

class MatchScreensTest : public RuntimeFixture {
protected:
    // The classes are registered before any clip is created by name, and the log listens before
    // any clip exists, so no early BEGIN_MATCH is missed.
    MatchScreensTest() {
        art::registerAll();
        registerUiClasses();
        registerEffectClasses();
        holder = std::make_shared<pf::Sprite>();
        holder->setName("battle");
        stage().addChild(holder);
        log.listen(*holder, "BEGIN_MATCH");
    }
    // Creation and adding share one callback, so the clip is already under the holder when the
    // deferred first-frame scripts run at the callback's end. The caller gets a clip whose first
    // frame is set up.
    template <class T> std::shared_ptr<T> spawn(const std::string& className) {
        std::shared_ptr<T> clip;
        rt.runCallback([&] {
            clip = pf::Library::create<T>(className);
            holder->addChild(clip);
        });
        return clip;
    }
    static std::string endGameText(const pf::DisplayObjectContainer& screen, const char* field) {
        auto texts = screen.child<pf::DisplayObjectContainer>("endGameText");
        return texts->child<pf::TextField>(field)->text();
    }
    std::shared_ptr<pf::Sprite> holder;
    EventLog log;
};

TEST_F(MatchScreensTest, EveryMatchScreenKeepsItsContract) {
    const std::vector<ClipContract> contracts = {
        {.className = "beginMatchScreen", .labels = {"continue"}, .lastScriptedFrame = 92},
        {.className = "endMatchScreen", .lastScriptedFrame = 113},
        {.className = "thoughtIcon",
         .labels = {"enter", "foundWord", "noWord"},
         .lastScriptedFrame = 112},
        {.className = "forfeitNotifier", .lastScriptedFrame = 102},
    };
    for (const auto& contract : contracts) {
        EXPECT_THAT(checkClipContract(contract), IsEmpty()) << contract.className;
    }
    // Playing from "enter" has to run forward into the hold. A label at or past HOLD_FRAME would
    // start the bubble beyond its own stop.
    auto thought = pf::Library::create<pf::MovieClip>("thoughtIcon");
    EXPECT_LT(thought->labelFrame("enter"), ThoughtIcon::HOLD_FRAME);
}

TEST_F(MatchScreensTest, TheStartBannerHoldsUntilContinueThenFightsAndBeginsTheMatchOnce) {
    auto banner = spawn<BeginMatchScreen>("beginMatchScreen");
    runFrames(60);
    EXPECT_EQ(banner->currentFrame(), BeginMatchScreen::HOLD_FRAME);
    EXPECT_EQ(endGameText(*banner, "displayText"), "");
    EXPECT_THAT(log.entries, IsEmpty()) << "a banner nobody continues holds for ever";

    // No frame is run between this jump and the checks, so the jump itself has to set both the
    // caption and its shadow.
    banner->gotoAndPlay("continue");
    EXPECT_EQ(banner->currentFrame(), BeginMatchScreen::FIGHT_FRAME);
    EXPECT_EQ(endGameText(*banner, "displayText"), "FIGHT!");
    EXPECT_EQ(endGameText(*banner, "displayTextShadow"), "FIGHT!");
    // The 20 extra frames leave room for a second BEGIN_MATCH, which would break the match with a
    // one-entry list.
    runFrames(BeginMatchScreen::END_FRAME - BeginMatchScreen::FIGHT_FRAME + 20);
    EXPECT_EQ(log.entries, std::vector<std::string>{"BEGIN_MATCH"}) << "it bubbles to its holder";
    EXPECT_EQ(banner->parent(), nullptr);
}

TEST_F(MatchScreensTest, TheEndPanelArmsItsButtonAtItsHoldAndEndsTheMatchOnce) {
    auto panel = spawn<EndMatchScreen>("endMatchScreen");
    EventLog ends;
    ends.listen(*panel, EndMatchScreen::END_MATCH);
    ASSERT_NE(panel->getChildByName("wordsList"), nullptr);
    auto button = panel->child<SquareButton>("continueButton");
    ASSERT_NE(button, nullptr);
    // This stops short of SETUP_FRAME, so the click below finds a button that is there but does
    // nothing yet.
    runFrames(EndMatchScreen::SETUP_FRAME - 5);
    rt.runCallback([&] { button->dispatchEvent(pf::Event(ButtonClass::BUTTON_CLICK)); });
    EXPECT_THAT(ends.entries, IsEmpty()) << "the button is not armed before the hold";
    runFrames(40);
    EXPECT_EQ(panel->currentFrame(), EndMatchScreen::HOLD_FRAME);
    // The second press checks that the panel reports the end of the match only once, though it
    // stays on the stage.
    for (int press = 0; press < 2; ++press) {
        rt.runCallback([&] { button->dispatchEvent(pf::Event(ButtonClass::BUTTON_CLICK)); });
    }
    EXPECT_EQ(ends.entries.size(), 1u);
    EXPECT_TRUE(log.entries.empty()) << "END_MATCH does not bubble";
    EXPECT_EQ(panel->parent(), holder.get()) << "the battle takes the panel away";
}

TEST_F(MatchScreensTest, TheThoughtBubbleHoldsOnEnterAndLeavesAfterEitherEnding) {
    for (auto [ending, last] : {std::pair{"foundWord", ThoughtIcon::FOUND_END},
                                std::pair{"noWord", ThoughtIcon::NONE_END}}) {
        auto bubble = spawn<ThoughtIcon>("thoughtIcon");
        bubble->gotoAndPlay("enter");
        runFrames(80);
        EXPECT_EQ(bubble->currentFrame(), ThoughtIcon::HOLD_FRAME) << ending;
        bubble->gotoAndPlay(ending);
        runFrames(40);
        EXPECT_EQ(bubble->parent(), nullptr) << ending;
        EXPECT_EQ(bubble->currentFrame(), last) << ending;
        // The same bubble goes back on the holder after it has left, so anything kept from its
        // first ending would stop it from reaching the hold again.
        holder->addChild(bubble);
        bubble->gotoAndPlay("enter");
        runFrames(60);
        EXPECT_EQ(bubble->currentFrame(), ThoughtIcon::HOLD_FRAME) << "reused: " << ending;
        holder->removeChildren();
    }
}

TEST_F(MatchScreensTest, TheSelfDestructBannerCaptionsItselfIgnoresThePointerAndLeaves) {
    auto banner = spawn<ForfeitNotifier>("forfeitNotifier");
    runFrames(1);
    auto title = banner->child<pf::DisplayObjectContainer>("titleText");
    EXPECT_EQ(title->child<pf::TextField>("coreText")->text(), "SELF-DESTRUCT");
    // Both flags are needed: mouseEnabled covers the banner itself and mouseChildren what lies
    // inside it.
    EXPECT_FALSE(banner->mouseEnabled());
    EXPECT_FALSE(banner->mouseChildren());
    runFrames(ForfeitNotifier::LAST_FRAME + 5);
    EXPECT_EQ(banner->parent(), nullptr);
}

TEST_F(MatchScreensTest, SnapshotOfTheStartBannerAndTheEndPanel) {
    auto banner = spawn<BeginMatchScreen>("beginMatchScreen");
    // The banner is parked here so that it stays put while the panel runs to its hold. Its caption
    // is set directly because the jump to "continue" is not made.
    banner->gotoAndStop(40);
    setEndGameText(*banner, "FIGHT!");
    auto panel = spawn<EndMatchScreen>("endMatchScreen");
    panel->setY(100);
    runFrames(EndMatchScreen::HOLD_FRAME + 2);
    setEndGameText(*panel, "VICTORY");
    auto shots = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(shots);
    // Only the writing of the picture is checked; its content is not compared with anything.
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "match-screens.png").string()));
}

} // namespace
} // namespace vz::test
