/*
 * Checks clips that play a timeline once and then leave their parent, such as smoke, a bursting
 * trap and a flung figure, and also a light that flares and fades. A test fixes the random values
 * through draws or fallback, spawns a clip inside a callback, steps frames and compares the result
 * with a frame or position worked out by hand. The values must be in place before the frame that
 * uses them, and queued draws are used up in the order they are asked for.
 */
#include "effects/OneShotClip.hpp"
#include "effects/OneShots.hpp"
#include "effects_fixture.hpp"
#include "support/clip_contract.hpp"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::IsEmpty;

class OneShotsTest : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // The robots' explosion, when this build has none yet: a plain 50-frame one-shot.
        if (!pf::Library::create("explosion1")) {
            art::defineClip("explosion1", [] {
                art::ClipDesign design;
                design.totalFrames = 50;
                return design;
            });
            // The length given here matches the 50 frames of the design above, so the clip's last
            // scripted frame is also the last frame of its art.
            pf::Library::define("explosion1",
                                [] { return std::make_shared<OneShotClip>("explosion1", 50); });
        }
    }
    std::shared_ptr<pf::MovieClip> spawn(const std::string& className,
                                         pf::DisplayObjectContainer* into = nullptr) {
        std::shared_ptr<pf::MovieClip> clip;
        // Making and adding share one callback, so the clip already has its parent when its first
        // frame runs.
        inCallback([&] {
            clip = make<pf::MovieClip>(className);
            (into ? *into : *holder).addChild(clip);
        });
        return clip;
    }
    // The frame on which the clip left its parent, counting the frame it was made on as 1.
    int lastFrameShown(const pf::DisplayObject& clip, int limit = 400) {
        // The parent is tested before each frame runs, so a clip that is already gone answers 1,
        // and one still shown after limit frames answers -1.
        for (int frame = 1; frame <= limit; ++frame) {
            if (!clip.parent()) return frame;
            runFrames(1);
        }
        return -1;
    }
};

TEST_F(OneShotsTest, EveryOneShotKeepsItsTimelineContract) {
    const std::pair<const char*, int> clips[] = {
        {"steamBurst", 50},         {"firetrapExplode", 60}, {"univercitySmokeBall", 176},
        {"velocitySmokeBall", 176}, {"flungPerson1", 120},
    };
    for (const auto& [name, last] : clips) {
        // A fixed draw, so that no jump lands on the frame it leaves from.
        const ClipContract contract{
            .className = name, .lastScriptedFrame = last, .prepare = [](pf::MovieClip&) {
                pf::runtime().setRandomSource([] { return 0.5; });
            }};
        EXPECT_THAT(checkClipContract(contract), IsEmpty()) << name;
        auto clip = spawn(name);
        // Only the stepping matters here, so the answer is dropped. The longest clip has 176
        // frames, well inside the limit of 400.
        lastFrameShown(*clip);
        EXPECT_EQ(clip->currentFrame(), last) << name;
        // Reaching the end without a parent is no error.
        auto orphan = spawn(name);
        // The local pointer keeps the clip alive once the holder has let go of it, so its script
        // can still run past the end.
        holder->removeChild(orphan.get());
        runFrames(last + 5);
    }
}

TEST_F(OneShotsTest, TheSteamBurstReleasesOneSteamParticle) {
    auto burst = spawn("steamBurst");
    ASSERT_EQ(countParticles(*burst, "steam1"), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<Particle>(burst->getChildAt(burst->numChildren() - 1))
                    ->updating());
}

TEST_F(OneShotsTest, TheFiretrapsExplosionsOutliveItAboveTheScreen) {
    for (double jump : {0.01, 0.5, 0.99}) {
        fallback = jump;
        auto screen = std::make_shared<pf::Sprite>();
        screen->setPosition(100, 200);
        holder->addChild(screen);
        auto trap = spawn("firetrapExplode", screen.get());
        runFrames(14);
        // The trap jumps on one draw: 0.01 lands on frame 20, 0.5 on 23 and 0.99 on 27.
        const int landed = 19 + int(std::ceil(jump * 8));
        ASSERT_EQ(trap->currentFrame(), landed) << jump;
        // Frame 1 was the spawn, so 14 steps later this count stands at 15. A trap that landed on
        // 23 has 37 frames left and leaves at 52.
        int frame = 15;
        while (trap->parent() && frame < 80) {
            runFrames(1);
            ++frame;
        }
        EXPECT_EQ(frame, 15 + (60 - landed)) << jump;
        int explosions = 0;
        // The trap sat inside the screen sprite, yet its explosions are looked for directly under
        // the root, where they no longer depend on the trap. Their x still includes the screen's
        // offset of 100.
        for (const auto& child : root().children()) {
            auto* clip = dynamic_cast<art::TimelineClip*>(child.get());
            if (clip && clip->art().className() == "explosion1") {
                ++explosions;
                EXPECT_GE(clip->x(), 100 + 26);
                EXPECT_LT(clip->x(), 100 + 46);
                EXPECT_EQ(clip->rotation(), 0) << "an explosion keeps the turn it is given";
            }
        }
        EXPECT_EQ(explosions, 3) << jump;
        runFrames(50);
        for (const auto& child : root().children()) {
            auto* clip = dynamic_cast<art::TimelineClip*>(child.get());
            EXPECT_FALSE(clip && clip->art().className() == "explosion1");
        }
        // Clears the old screen so that the next jump value starts with an empty holder.
        holder->removeChildren();
    }
}

TEST_F(OneShotsTest, AVelocitySmokeBallThatJumpsBackPassesFrameThirtyAgain) {
    draws = {0.05, 0.9}; // to 3 + 5 = 8, then from frame 30 again to 3 + 90 = 93
    auto puff = spawn("velocitySmokeBall");
    int jumpedBack = 0, previous = 1, frames = 1;
    while (puff->parent() && frames < 400) {
        runFrames(1);
        ++frames;
        // Only a step to a lower frame counts, so the second jump, forward from 30 to 93, adds
        // nothing.
        jumpedBack += puff->currentFrame() < previous;
        previous = puff->currentFrame();
    }
    EXPECT_EQ(jumpedBack, 1);
    EXPECT_EQ(previous, 176);
    // The spawn frame, 29 steps to frame 30, 22 from frame 8 back to 30, and 83 from 93 to 176
    // make 135.
    EXPECT_EQ(frames, 1 + 29 + 22 + (176 - 93));
}

TEST_F(OneShotsTest, AFlungFigureRisesForUnderFortyFiveFramesThenFalls) {
    fallback = 0.999999;
    auto figure = spawn("flungPerson1");
    double lastY = figure->y();
    int rising = 0;
    for (int i = 0; i < 100; ++i) {
        runFrames(1);
        if (figure->y() < lastY) ++rising;
        lastY = figure->y();
    }
    EXPECT_LE(rising, 45);
    EXPECT_GE(rising, 40);
    // The sideways speed is constant: a draw of almost 1 gives just under 30 a frame, so 100
    // frames carry the figure about 2999.994.
    EXPECT_NEAR(figure->x(), 100 * (0.999999 * 60 - 30), 1e-3);
    // The figure is on frame 101 here and the count starts at 1 again, so leaving on frame 120
    // answers 20.
    EXPECT_EQ(lastFrameShown(*figure), 20);
    const double stoppedAt = figure->y();
    runFrames(3);
    EXPECT_EQ(figure->y(), stoppedAt);
}

TEST_F(OneShotsTest, ABlinkingLightFlaresWhiteAndFadesByFifteenPercent) {
    auto light = std::dynamic_pointer_cast<BlinkenlightEffect>(spawn("BlinkenlightEffect"));
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->colorTransform().isIdentity());
    fallback = 0.01;
    runFrames(1);
    EXPECT_EQ(light->colorTransform(), pf::ColorTransform::tint(0xFFFFFF, 1));
    fallback = 0.5;
    runFrames(2);
    // Two frames without a new flare leave 0.85 * 0.85 = 0.7225 of the white; the light's own
    // colour returns as the remaining 0.2775.
    EXPECT_NEAR(light->brightness(), 0.85 * 0.85, 1e-12);
    EXPECT_NEAR(light->colorTransform().redOffset, 255 * 0.7225, 1e-9);
    EXPECT_NEAR(light->colorTransform().redMultiplier, 1 - 0.7225, 1e-12);
}

} // namespace
} // namespace vz::test
