/*
 * Checks the clip laid over a tile to show its modifier, and the small animated clips used with
 * it. The overlay is one long timeline divided into labelled stretches; setting a modifier sends
 * it to a label, and frame scripts then loop the stretch, hold it or, for the explosion, throw
 * clips into the root. The tests put clips on the stage, step frames and compare the current frame
 * with labels and known frame numbers. Clips that choose something at random get their values
 * through draws, which must be called before they are created or reach the choosing frame.
 */
#include "art/CaptionText.hpp"
#include "art/TileModifierArt.hpp"
#include "content/tile_fixture.hpp"
#include "core/Startup.hpp"
#include "effects/TileModifierClips.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace vz::test {
namespace {

// Adds a way to make the overlay alone, without a tile, and a scripted random source. The source
// refers to the fixture's own queue, so it is valid only as long as the fixture is.
class TileOverlayTest : public TileFixture {
protected:
    static std::shared_ptr<pf::MovieClip> overlay() {
        return pf::Library::create<pf::MovieClip>("tileModifiers_9");
    }
    // The random source answers these values first, then 0.5.
    void draws(std::initializer_list<double> values) {
        // Assigning replaces values left over from an earlier call, so each call starts a fresh
        // sequence.
        queue = values;
        rt.setRandomSource([this] {
            if (queue.empty()) return 0.5;
            double v = queue.front();
            queue.pop_front();
            return v;
        });
    }
    std::deque<double> queue;
};

TEST_F(TileOverlayTest, EveryCoreModifierIdHeadsAStretchThatStaysWithinItself) {
    auto clip = overlay();
    stage().addChild(clip);
    const auto& stretches = art::modifierStretches();
    for (const auto& element : Tile::tileTypes.children("modifier")) {
        const std::string id = element.attribute("id").value_or("");
        // A stretch can carry several labels, so modifiers that look alike may share one; the id
        // has to be among them.
        auto found = std::find_if(stretches.begin(), stretches.end(), [&](const auto& s) {
            return std::find(s.labels.begin(), s.labels.end(), id) != s.labels.end();
        });
        ASSERT_NE(found, stretches.end()) << id;
        ASSERT_TRUE(clip->hasLabel(id)) << id;
        // The label must sit on the first frame of its stretch, or a modifier would start in the
        // middle of its animation.
        EXPECT_EQ(clip->labelFrame(id), found->first) << id;
        clip->gotoAndPlay(id);
        // The power lock's opening plays on into its loop; every other stretch keeps to itself.
        const int last = id == "freeze" ? clip->labelFrame("powerlock_loop") + 40 : found->last;
        // 200 frames let a stretch repeat or settle, so a missing loop or stop would show as a
        // frame beyond its end.
        for (int tick = 0; tick < 200; ++tick) {
            runFrames(1);
            ASSERT_GE(clip->currentFrame(), found->first) << id;
            ASSERT_LE(clip->currentFrame(), last) << id;
        }
    }
}

TEST_F(TileOverlayTest, StretchesLoopAndHoldOnTheirFrames) {
    // Here loopsOn is the frame whose script jumps back to the label, so it is entered but not
    // seen.
    struct Loop {
        const char* label;
        int loopsOn;
    };
    const Loop loops[] = {{"fire", 79},        {"virus", 86},        {"powerlock_loop", 157},
                          {"powersurge", 171}, {"firetrap", 204},    {"firetrap2", 212},
                          {"opensource", 276}, {"nullpointer", 314}, {"forcedfirst", 349},
                          {"heal", 396},       {"scavenge", 447},    {"recombination", 488}};
    auto clip = overlay();
    stage().addChild(clip);
    for (const auto& loop : loops) {
        // Starting one frame before the jump makes a single step enter it: for fire, from 78 into
        // 79 and at once back to the label.
        clip->gotoAndStop(loop.loopsOn - 1);
        clip->play();
        runFrames(1);
        EXPECT_EQ(clip->currentFrame(), clip->labelFrame(loop.label)) << loop.label;
    }
    for (int hold : {9, 97, 167}) {
        // Two steps reach the frame and the other three would carry the clip past it if it did not
        // stop.
        clip->gotoAndPlay(hold - 2);
        runFrames(5);
        EXPECT_EQ(clip->currentFrame(), hold);
        EXPECT_FALSE(clip->isPlaying());
    }
    clip->gotoAndPlay("powerlock");
    runFrames(clip->labelFrame("powerlock_loop") - clip->labelFrame("powerlock"));
    EXPECT_EQ(clip->currentFrame(), clip->labelFrame("powerlock_loop"))
        << "the lock's opening runs on into its loop";
}

TEST_F(TileOverlayTest, SettingTheSameModifierAgainReplaysItsStretch) {
    auto tile = makeTile("n");
    stage().addChild(tile);
    auto clip = std::dynamic_pointer_cast<pf::MovieClip>(tile->getChildByName("modifierOverlay"));
    ASSERT_NE(std::dynamic_pointer_cast<TileModifierOverlay>(clip), nullptr);
    tile->setCurrentTileModifier(modifier("repair"));
    runFrames(10);
    ASSERT_EQ(clip->currentFrame(), clip->labelFrame("repair") + 10);
    tile->setCurrentTileModifier(modifier("repair"));
    // The clip returns to the label at once, with no frame run in between, even though the
    // modifier has not changed.
    EXPECT_EQ(clip->currentFrame(), clip->labelFrame("repair"));
    EXPECT_TRUE(clip->visible());
    tile->setCurrentTileModifier(nullptr);
    EXPECT_FALSE(clip->visible());
    // Clearing the modifier also rewinds the overlay, so nothing of the old stretch is left for
    // the next time it is shown.
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(TileOverlayTest, OverlaysExplodeOutOfStepAndLiftTheirExplosionsIntoTheRoot) {
    auto root = std::make_shared<Startup>();
    // The explosions are lifted into the active stage, so this must be set before an overlay
    // reaches its exploding frame.
    Startup::ACTIVE_STAGE = root;
    stage().addChild(root);
    auto early = overlay(), late = overlay();
    root->addChild(early);
    root->addChild(late);
    late->setPosition(300, 200);
    // Each overlay jumps on its own draw: the smallest and the largest step.
    draws({0.01, 0.99});
    for (const auto& clip : {early, late})
        clip->gotoAndPlay(art::OVERLAY_ENTER_EXPLOSION - 1);
    // This step enters the frame that jumps. The overlays run in the order they were added, so
    // early takes 0.01 and late takes 0.99.
    runFrames(1);
    EXPECT_EQ(early->currentFrame(), 500);
    EXPECT_EQ(late->currentFrame(), 504);
    // Three steps from 504 bring late to the exploding frame, while early, starting from 500, is
    // still four short of it.
    runFrames(3);
    ASSERT_EQ(late->currentFrame(), art::OVERLAY_EXPLODE);
    auto lifted = root->numChildren() - 2;
    EXPECT_EQ(lifted, 3) << "three explosions sit in the root container";
    // Children 0 and 1 are the overlays themselves, so the explosions begin at index 2.
    for (int k = 2; k < root->numChildren(); ++k) {
        const auto& explosion = root->getChildAt(k);
        EXPECT_DOUBLE_EQ(explosion->scaleX(), 2);
        // The late overlay stands at 300, 200. An explosion that lost this offset on its way to
        // the root would lie near the origin instead.
        EXPECT_GE(explosion->x(), 300) << "laid over the tile that burst";
        EXPECT_GE(explosion->y(), 200);
    }
    runFrames(4);
    ASSERT_EQ(early->currentFrame(), art::OVERLAY_EXPLODE);
    // Both overlays have now burst, adding three explosions each to the two overlays.
    EXPECT_EQ(root->numChildren(), 2 + 6);
    // The overlays hold on their last frame; the explosions play out and take themselves away.
    runFrames(300);
    EXPECT_EQ(early->currentFrame(), art::OVERLAY_EXPLODED);
    EXPECT_EQ(late->currentFrame(), art::OVERLAY_EXPLODED);
    EXPECT_FALSE(late->isPlaying());
    EXPECT_EQ(root->numChildren(), 2);
}

TEST_F(TileOverlayTest, VirusAndBacklightOpacitiesKeepOutOfTheirGaps) {
    auto virus =
        std::dynamic_pointer_cast<modifierVirus_11>(pf::Library::create("modifierVirus_11"));
    auto light = pf::Library::create("tileModifierBrokenBacklight_12");
    ASSERT_NE(virus, nullptr);
    stage().addChild(virus);
    stage().addChild(light);
    // Runs the start work that the clips put off when they were created, so the first scales can
    // be read before a frame is stepped.
    rt.drainDeferred();
    EXPECT_EQ(virus->curXScale, 1);
    EXPECT_EQ(virus->curYScale, -1);
    int virusShown = 0, lightLit = 0, flips = 0;
    double lastX = virus->curXScale;
    constexpr int TICKS = 3000;
    for (int tick = 0; tick < TICKS; ++tick) {
        runFrames(1);
        const double a = virus->alpha();
        // The virus is either hidden or at an opacity from 0.5 to 0.7; nothing fainter may appear.
        ASSERT_FALSE(a > 0 && a < 0.5) << a;
        ASSERT_LE(a, 0.7);
        // Only the sign of the scale may change: the virus is mirrored but keeps its size.
        ASSERT_EQ(std::abs(virus->scaleX()), 1);
        ASSERT_EQ(virus->scaleY(), virus->curYScale);
        virusShown += a > 0;
        flips += virus->curXScale != lastX;
        lastX = virus->curXScale;
        const double b = light->alpha();
        ASSERT_FALSE(b > 0.18 && b < 0.9) << b;
        lightLit += b >= 0.9;
    }
    // Over 3000 frames the virus should show in about 500, give or take 150, and the light in
    // about 300, give or take 120. The margins are wide because the choices are random.
    EXPECT_NEAR(virusShown, TICKS / 6, TICKS / 20);
    EXPECT_NEAR(lightLit, TICKS / 10, TICKS / 25);
    // The mirroring changes on more than nine frames in ten, that is on more than 2700 here.
    EXPECT_GT(flips, TICKS * 9 / 10);
}

TEST_F(TileOverlayTest, BrokenTopChoosesOneOfEightLooksOnce) {
    struct Case {
        double x, y, state;
        double scaleX, scaleY;
        const char* label;
    };
    // The three draws choose horizontal mirroring, vertical mirroring and the state, two ways
    // each, which makes the eight looks. A low value mirrors or gives state1, a high one leaves
    // the axis alone or gives state2.
    const Case cases[] = {{0.2, 0.7, 0.3, -1, 1, "state1"}, {0.7, 0.2, 0.8, 1, -1, "state2"}};
    for (const auto& c : cases) {
        draws({c.x, c.y, c.state});
        auto top = pf::Library::create<pf::MovieClip>("tileModifierBrokenTop_13");
        stage().addChild(top);
        rt.drainDeferred();
        // Five more frames would reveal a second choice or a timeline that plays on.
        runFrames(5);
        EXPECT_EQ(top->scaleX(), c.scaleX);
        EXPECT_EQ(top->scaleY(), c.scaleY);
        EXPECT_EQ(top->currentFrame(), top->labelFrame(c.label));
        EXPECT_FALSE(top->isPlaying());
    }
}

TEST_F(TileOverlayTest, ParticleLoopsStartAtARandomFrameAndLoopFromTheirLoopPoint) {
    for (const auto& loop : art::PARTICLE_LOOPS) {
        for (double v : {0.0, 0.999}) {
            draws({v});
            auto clip = pf::Library::create<pf::MovieClip>(loop.className);
            stage().addChild(clip);
            rt.drainDeferred();
            // The draw spreads the start over frames 2 to spread + 1, so copies of the same clip
            // do not move in step.
            EXPECT_EQ(clip->currentFrame(), v == 0 ? 2 : loop.spread + 1) << loop.className;
            std::set<int> seen;
            // Twice the length is enough to pass the end and come round again from any starting
            // frame.
            for (int tick = 0; tick < 2 * loop.lastFrame; ++tick) {
                runFrames(1);
                seen.insert(clip->currentFrame());
            }
            // The set is sorted, so its first and last entries are the lowest and highest frames
            // seen.
            EXPECT_EQ(*seen.begin(), clip->labelFrame("loopPoint")) << loop.className;
            EXPECT_EQ(*seen.rbegin(), loop.lastFrame - 1)
                << loop.className << ": entering the last frame plays from the loop point";
        }
    }
}

// A person looks at build/snapshots/tile-modifier-overlays.png: a tile for every look of the
// overlay, a few frames into its stretch, captioned by its first label.
TEST_F(TileOverlayTest, OverlaySnapshot) {
    const auto& stretches = art::modifierStretches();
    std::vector<std::shared_ptr<Tile>> tiles;
    int k = 0;
    for (const auto& stretch : stretches) {
        auto tile = makeTile(k % 3 == 0   ? "b"
                             : k % 3 == 1 ? "r"
                                          : "n",
                             std::string(1, char('A' + k)), 100 + 100 * (k % 6));
        // Six tiles to a row: the eighth, with k = 7, goes in column 1 of row 1, at 136, 180.
        tile->setPosition(40 + (k % 6) * 96, 60 + (k / 6) * 120);
        auto label = art::captionField({.size = 12, .width = 90, .height = 18});
        label->setText(stretch.labels.back());
        label->setPosition(tile->x() - 7, tile->y() + 80);
        stage().addChild(tile);
        stage().addChild(label);
        auto clip =
            std::dynamic_pointer_cast<pf::MovieClip>(tile->getChildByName("modifierOverlay"));
        // No modifier is set on the tile, so its overlay has to be shown and started by hand.
        clip->setVisible(true);
        clip->gotoAndPlay(stretch.labels.front());
        tiles.push_back(tile);
        ++k;
    }
    runFrames(6);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "tile-modifier-overlays.png").string()));
}

} // namespace
} // namespace vz::test
