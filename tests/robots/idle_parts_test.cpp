#include "art/RobotIdlePartsArt.hpp"
#include "art/RobotPartClipsArt.hpp"
#include "art/ShotArt.hpp"
#include "content/RobotOperations.hpp"
#include "pilot_fixture.hpp"
#include "robots/IdleParts.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace vz::test {
namespace {

class IdlePartsTest : public PilotRobotTest {
protected:
    void draw(double r) {
        rt.setRandomSource([r] { return r; });
    }
    // The frames the clip stands on at the end of each of the next ticks.
    std::vector<int> framesOver(const pf::MovieClip& clip, int ticks) {
        std::vector<int> frames;
        for (int i = 0; i < ticks; ++i) {
            runFrames(1);
            frames.push_back(clip.currentFrame());
        }
        return frames;
    }
};

// On a draw below 0.1 a checkpoint frame is passed over, so a wave that always draws low never
// shows its checkpoints; any other draw shows every frame.
TEST_F(IdlePartsTest, WavesPassOverTheirCheckpointsOnOneDrawInTen) {
    const struct {
        const std::string& name;
        std::set<int> checkpoints;
    } waves[] = {{art::ANKLE_WAVE, {1, 4, 6, 9, 11, 13}},
                 {art::TENTACLE_WAVE_NONE, {1, 5, 8, 12, 15, 18}},
                 {art::TENTACLE_WAVE_SIX, {1, 6, 10, 15, 19, 23}}};
    for (const auto& w : waves) {
        for (double r : {0.5, 0.09}) {
            draw(r);
            auto wave = make<pf::MovieClip>(w.name);
            const int total = wave->totalFrames();
            runFrames(total);
            const auto shown = framesOver(*wave, 2 * total);
            std::set<int> expected;
            for (int f = 1; f <= total; ++f) {
                if (r >= 0.1 || !w.checkpoints.count(f)) expected.insert(f);
            }
            EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), expected) << w.name << " " << r;
            stage().removeChild(wave.get());
        }
    }
}

TEST_F(IdlePartsTest, TheIdleFingerRifflesOnlyOnADrawAbove98Hundredths) {
    for (double r : {0.98, 0.99}) {
        draw(r);
        auto finger = make<pf::MovieClip>(art::FAR_FINGER);
        const auto shown = framesOver(*finger, 2 * art::FAR_FINGER_FRAMES);
        const int highest = *std::max_element(shown.begin(), shown.end());
        // Frame 3 decides as it is entered: an idle finger is back on frame 1 by the tick's end.
        EXPECT_EQ(highest, r > 0.98 ? art::FAR_FINGER_FRAMES : art::FAR_FINGER_IDLE_END - 1) << r;
        EXPECT_NE(std::find(shown.begin(), shown.end(), 1), shown.end()) << r;
        stage().removeChild(finger.get());
    }
}

TEST_F(IdlePartsTest, TheCasseroleLoopsFromARandomFrameBetween31And190) {
    for (auto [r, landing] : {std::pair{1e-9, 31}, {0.5, 110}, {0.9999, 190}}) {
        draw(r);
        auto pot = make<pf::MovieClip>(art::CASSEROLE);
        const auto shown = framesOver(*pot, art::CASSEROLE_FRAMES + 5);
        const auto jump =
            std::adjacent_find(shown.begin(), shown.end(), [](int a, int b) { return b < a; });
        ASSERT_NE(jump, shown.end()) << r;
        EXPECT_EQ(*jump, art::CASSEROLE_FRAMES - 1) << "the last frame jumps as it is entered";
        EXPECT_EQ(*(jump + 1), landing) << r;
        stage().removeChild(pot.get());
    }
}

// The cloud starts at a random frame, rises and holds on its last frame; its puffs hold one look.
TEST_F(IdlePartsTest, DustRisesOnceFromARandomPhaseAndHolds) {
    draw(0.5);
    auto dust = make<pf::MovieClip>(art::DUST_OBJECT);
    runFrames(1);
    EXPECT_EQ(dust->currentFrame(), 51) << "frame 1 jumped to frame 50";
    runFrames(art::DUST_OBJECT_FRAMES);
    EXPECT_EQ(dust->currentFrame(), art::DUST_OBJECT_FRAMES);
    EXPECT_FALSE(dust->isPlaying());
    for (const char* name : {"puff1", "puff2", "puff3"}) {
        auto puff = dust->child<pf::MovieClip>(name);
        ASSERT_NE(puff, nullptr) << name;
        EXPECT_EQ(puff->currentFrame(), 24) << name;
        EXPECT_FALSE(puff->isPlaying()) << name;
    }
}

// The bubble rests on frame 2 and wobbles back there; its burst flickers the shells ever more
// deeply for 50 ticks, then hides them.
TEST_F(IdlePartsTest, TheBubbleFlickersOutAfterItsBurst) {
    draw(0.5);
    auto bubble = make<ShieldBubble>(art::SHIELD_BUBBLE);
    runFrames(10);
    EXPECT_EQ(bubble->currentFrame(), 2);
    EXPECT_FALSE(bubble->isPlaying());
    bubble->play();
    runFrames(10);
    EXPECT_EQ(bubble->currentFrame(), 2);
    EXPECT_FALSE(bubble->isPlaying());

    auto slide = bubble->getChildByName("slide2");
    bubble->gotoAndPlay("shedAll");
    while (bubble->currentFrame() < art::BUBBLE_FLICKER_FRAME)
        runFrames(1);
    std::vector<double> alphas;
    for (int tick = 0; tick < 55; ++tick) {
        runFrames(1);
        alphas.push_back(slide->alpha());
    }
    EXPECT_DOUBLE_EQ(alphas.front(), 1);
    EXPECT_NE(std::find(alphas.begin(), alphas.end(), 0.5), alphas.end()) << "level 15 of 15";
    EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend()));
    EXPECT_EQ(bubble->dieLevel, bubble->maxDie);
    EXPECT_EQ(alphas.back(), 0);
    EXPECT_FALSE(bubble->hasEventListener(pf::Event::ENTER_FRAME));
    runFrames(200);
    EXPECT_EQ(bubble->currentFrame(), 232);

    // Frame 122 again, without frame 1 between: the shells go at once.
    slide->setAlpha(1);
    bubble->gotoAndStop(art::BUBBLE_FLICKER_FRAME);
    runFrames(1);
    EXPECT_EQ(slide->alpha(), 0);
    bubble->gotoAndStop(1);
    EXPECT_EQ(bubble->dieLevel, 0);
    EXPECT_EQ(slide->alpha(), 1);
}

// R.E.Z.'s beam shows as its shot leaves and takes itself away; the robot does not bring it back
// until the next shot.
TEST_F(IdlePartsTest, RezsBeamPlaysOnceWithEachShot) {
    auto robot = make("melMecha");
    ASSERT_NE(robot, nullptr);
    for (int shot = 0; shot < 2; ++shot) {
        robot->gotoAndPlay("shootLevel1");
        std::vector<int> shownOn;
        while (robot->currentFrame() < 240) {
            runFrames(1);
            if (robot->getChildByName("laserBlast")) shownOn.push_back(robot->currentFrame());
        }
        ASSERT_FALSE(shownOn.empty());
        EXPECT_EQ(shownOn.front(), 170);
        EXPECT_LE(shownOn.back(), 170 + art::LASER_BLAST_FRAMES - 1);
        EXPECT_EQ(int(shownOn.size()), shownOn.back() - 169) << "shown without a gap";
    }
}

// The booster loops open between its opening and frame 96 and holds closed on 110; the wing's
// hero stretches loop on 58 and 192 and its death holds on 211.
TEST_F(IdlePartsTest, BoosterAndWingLoopAndHoldOnTheirFrames) {
    auto booster = make<pf::MovieClip>(art::VIVI_BOOSTER);
    auto* operations = dynamic_cast<PartOperations*>(booster.get());
    ASSERT_NE(operations, nullptr);
    operations->callOperation("openBooster");
    const auto open = framesOver(*booster, 200);
    // A loop's last frame jumps as it is entered, so it never stands at the end of a tick.
    EXPECT_EQ(*std::max_element(open.begin() + 20, open.end()), art::VIVI_BOOSTER_OPEN_LOOP - 1);
    EXPECT_EQ(*std::min_element(open.begin() + 20, open.end()), booster->labelFrame("openLoop"));
    operations->callOperation("closeBooster");
    runFrames(30);
    EXPECT_EQ(booster->currentFrame(), art::VIVI_BOOSTER_FRAMES);
    EXPECT_FALSE(booster->isPlaying());

    auto wing = make<pf::MovieClip>(art::EMPATH_WING);
    const struct {
        const char* label;
        int loopsOn;
    } loops[] = {{"bugHero", art::EMPATH_WING_BUG_LOOP},
                 {"mechaHero", art::EMPATH_WING_MECHA_LOOP}};
    for (const auto& loop : loops) {
        wing->gotoAndPlay(loop.label);
        const auto shown = framesOver(*wing, 300);
        EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), loop.loopsOn - 1) << loop.label;
        EXPECT_EQ(*std::min_element(shown.begin(), shown.end()), wing->labelFrame(loop.label));
    }
    wing->gotoAndPlay("die");
    runFrames(100);
    EXPECT_EQ(wing->currentFrame(), art::EMPATH_WING_FRAMES);
    EXPECT_FALSE(wing->isPlaying());
}

} // namespace
} // namespace vz::test
