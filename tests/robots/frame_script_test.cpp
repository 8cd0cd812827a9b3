/*
 * Checks the actions a robot's frames can carry: the draws that pick an idle label, and the
 * explosion, flash, shake and event actions. Two tests call the label choosers directly; the
 * others play a small synthetic robot whose script table ties those actions to frames of its
 * labelled segments. Its random numbers come from a queue that a test fills before the drawing
 * frame is entered, so each expected label or position can be worked out by hand.
 */
#include "art/ArtLibrary.hpp"
#include "effects/Explosion.hpp"
#include "robots/Mecha.hpp"
#include "support/root_fixture.hpp"
#include "synthetic_robot.hpp"

#include <deque>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::ElementsAre;
using namespace act;

// A variant is drawn when r is at most 0.1; its number is s times m, rounded up. With s 0.34 and m
// 2.99999 that is about 1.02, hence "hero2".
struct ChooserCase {
    double r, s, m;
    const char* label; // "" for plain next
};

TEST(IdleChooser, TenPercentVariantDrawsOneTimeInTen) {
    const ChooserCase cases[] = {
        {0.5, 0.9, 2.99999, ""},        {0.1000001, 0.0, 2.99999, ""},
        {0.1, 0.0, 2.99999, "hero1"}, // ceil(0) is held at 1
        {0.05, 0.34, 2.99999, "hero2"}, {0.0, 0.999, 2.99999, "hero3"},
        {0.0, 0.999, 3.99999, "hero4"}, {0.0, 0.25, 3.99999, "hero1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.s));
        EXPECT_EQ(tenPercentIdleLabel(c.r, c.s, c.m), c.label);
    }
}

TEST(IdleChooser, EvenVariantDrawsHeroOneOrTwo) {
    EXPECT_EQ(heroChooseLabel(0.0), "hero1");
    EXPECT_EQ(heroChooseLabel(0.5), "hero1"); // 1.999999995 floors to 1
    EXPECT_EQ(heroChooseLabel(0.5000001), "hero2");
    EXPECT_EQ(heroChooseLabel(0.99999999), "hero2");
}

// A robot whose idle segments end in the choosers, and whose "boom" segment places explosions.
const ScriptTable SCRIPTS = {
    {10, {tenPercentIdle(2.99999)}},
    {20, {heroChoose()}},
    {25, {next()}},
    {30, {next()}},
    {35, {next()}},
    {40, {next()}},
    {41, {explosion(150, 450, 150, 350), explosionAt(10, 20)}},
    {45, {flash("Red", 2), shake(4), raise("AFTER")}},
    {50, {next()}},
};

// Each segment's last frame is a key in SCRIPTS, so moving a boundary here means moving the key
// there.
std::shared_ptr<const art::ClipClass> chooserArt() {
    static const auto art = syntheticRobotArt("chooserMecha", 50,
                                              {{2, 10, {"hero"}},
                                               {11, 20, {"pick"}},
                                               {21, 25, {"hero_aim"}},
                                               {26, 30, {"hero1"}},
                                               {31, 35, {"hero2"}},
                                               {36, 40, {"hero3"}},
                                               {41, 50, {"boom"}}});
    return art;
}

class FrameScriptTest : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        art::registerAll();
        defineExplosionClips();
        // An empty queue answers 0.5, above the 0.1 limit, so a robot left to idle takes no
        // variant.
        rt.setRandomSource([this] {
            double r = draws.empty() ? 0.5 : draws.front();
            if (!draws.empty()) draws.pop_front();
            return r;
        });
        rt.runCallback([&] { robot = std::make_shared<Mecha>(chooserArt(), SCRIPTS); });
        root().addChild(robot);
        robot->setSupressAnimations(false);
        events.listen(*robot, "AFTER");
    }
    void TearDown() override {
        // The quality is global and one test lowers it; without this the change would reach later
        // tests.
        Startup::DEVICE_QUALITY = "high";
        RootFixture::TearDown();
    }
    // Plays `label` to its segment's end with these draws, and answers the label then playing.
    std::string playOut(const std::string& label, std::deque<double> values, int frames) {
        draws = std::move(values);
        robot->gotoAndPlay(label);
        // The count must land on the segment's last frame, where the chooser runs: "hero" starts
        // on 2, so 8 ticks reach 10.
        runFrames(frames);
        return robot->currentLabel();
    }

    std::deque<double> draws;
    std::shared_ptr<Mecha> robot;
    EventLog events;
};

// The side to move idles in "hero_aim", but a drawn variant is a fallback of its own.
TEST_F(FrameScriptTest, ChoosersPickTheIdleFromTheUniformSource) {
    robot->setCurrentPlayerState("hero_aim");
    EXPECT_EQ(playOut("hero", {0.5}, 8), "hero_aim");
    // 0.05 lets a variant in, then 0.5 * 2.99999 is about 1.5, rounded up to 2.
    EXPECT_EQ(playOut("hero", {0.05, 0.5}, 8), "hero2");
    EXPECT_EQ(playOut("hero", {0.1, 0.0}, 8), "hero1");
    EXPECT_EQ(playOut("pick", {0.7}, 9), "hero2");
    EXPECT_EQ(playOut("pick", {0.2}, 9), "hero1");
}

TEST_F(FrameScriptTest, ExplosionLandsOnTheLayerAtTheDrawnPlaceAndLeavesAfterFiftyFrames) {
    auto layer = std::make_shared<pf::Sprite>();
    layer->setScaleX(-0.5);
    layer->setScaleY(0.5);
    root().addChild(layer);
    robot->linkEffectLayer(layer);
    // The first draw sets x between 150 and 450, the second y between 150 and 350: 150 + 0.25 *
    // 300 = 225 and 150 + 0.75 * 200 = 300.
    draws = {0.25, 0.75};
    robot->gotoAndPlay("boom");
    ASSERT_EQ(layer->numChildren(), 2);
    const auto& drawnOne = *layer->getChildAt(0);
    EXPECT_DOUBLE_EQ(drawnOne.x(), 225);
    EXPECT_DOUBLE_EQ(drawnOne.y(), 300);
    // The explosion takes the inverse of the layer's scale, so -0.5 * -2 brings it back to natural
    // size, unmirrored.
    EXPECT_DOUBLE_EQ(drawnOne.scaleX(), -2);
    EXPECT_DOUBLE_EQ(drawnOne.scaleY(), 2);
    const auto& fixed = *layer->getChildAt(1);
    EXPECT_DOUBLE_EQ(fixed.x(), 10);
    EXPECT_DOUBLE_EQ(fixed.y(), 20);
    runFrames(48);
    EXPECT_EQ(layer->numChildren(), 2);
    runFrames(1);
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(FrameScriptTest, FlashAndShakeRespectTheRenderingQuality) {
    for (const char* quality : {"low", "high"}) {
        SCOPED_TRACE(quality);
        Startup::DEVICE_QUALITY = quality;
        // The log outlives a pass, so old entries would break the exact match below.
        events.entries.clear();
        const int before = root().numChildren();
        robot->gotoAndPlay(44);
        runFrames(1);
        // "AFTER" stands last in the frame's list, so it shows that leaving out the effects does
        // not cut the list short.
        EXPECT_THAT(events.entries, ElementsAre("AFTER"));
        const bool shown = std::string(quality) == "high";
        ASSERT_EQ(root().numChildren(), before + (shown ? 1 : 0));
        if (shown) {
            EXPECT_DOUBLE_EQ(root().getChildAt(before)->alpha(), 1);
        }
    }
}

} // namespace
} // namespace vz::test
