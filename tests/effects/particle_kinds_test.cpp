/*
 * Checks what each kind of particle does on top of the shared particle behaviour: its frames, its
 * own start settings, and what it adds to the scene. A kind may run a script on its first frame,
 * at the end of the callback that made it, so settings given by the creator can be replaced before
 * the test reads them. Random values come from draws first and then from fallback, and their order
 * decides which choice a value reaches. Some kinds also look at shared state, such as the current
 * battle screen, the current player and the device quality, which a test sets before making the
 * particle.
 */
#include "content/Character.hpp"
#include "effects_fixture.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

class ParticleKindsTest : public EffectsFixture {
protected:
    // Made, placed and added in one callback, the way their creators do; the kind's first
    // frame runs at the end of it.
    std::shared_ptr<Particle> spawn(const std::string& kind, double x = 0, double y = 0,
                                    pf::DisplayObjectContainer* into = nullptr) {
        std::shared_ptr<Particle> p;
        inCallback([&] {
            p = make(kind);
            p->setPosition(x, y);
            (into ? *into : *holder).addChild(p);
        });
        return p;
    }
    // Counts direct children only; a particle nested deeper is not found.
    int childrenOf(const pf::DisplayObjectContainer& c, const std::string& kind) {
        int n = 0;
        for (const auto& child : c.children()) {
            auto* p = dynamic_cast<const Particle*>(child.get());
            n += p && p->art().className() == kind;
        }
        return n;
    }
};

TEST_F(ParticleKindsTest, EveryKindIsAParticleWithTheFramesItsScriptsNeed) {
    const std::pair<const char*, int> kinds[] = {
        {"metalBurst1", 1},
        {"smoke1", 1},
        {"steam1", 1},
        {"spark1", 1},
        {"duruvuMuzzleFlash", 39},
        {"bootJetParticle", 1},
        {"duruvuJetParticle", 1},
        {"barCloud", 1},
        {"fooCloud", 1},
        {"barEyes", 1},
        {"fooEyes", 1},
        {"barLine", 1},
        {"fooLine", 1},
        {"electricityBase", 8},
        {"fireBeamBase", 8},
        {"flamethrowerBase", 8},
        {"healthBarShatter", 11},
        {"healthBarSpark", 11},
        {"blueStreak", 20},
        {"redStreak", 20},
        {"notesBase", 15},
        {"darkNotesBase", 8},
        {"flameboltBase", 8},
        {"ringBase", 31},
        {"healParticle", 1},
        {"prosodyParticle", 1},
        {"prosodyLossParticle", 1},
        {"dustParticle", 49},
        {"blueBolt", 1},
        {"scratchBase", 1},
        {"spikeImpactLayer1", 1},
        {"spikeImpactLayer2", 1},
        {"spikeImpactLayer3", 1},
        {"weaponImageCannon1", 1},
        {"weaponImageCannon2", 1},
        {"weaponImageMusicStaff", 1},
        {"weaponImageDarkMusicStaff", 1},
        {"weaponImagePrismBeam", 1},
        {"weaponImageRailgun", 1},
    };
    for (const auto& [kind, frames] : kinds) {
        auto p = make(kind);
        // The art may have more frames than the scripts need, but not fewer, since a script that
        // goes to a missing frame would break.
        EXPECT_GE(p->totalFrames(), frames) << kind;
    }
    auto flash = make("duruvuMuzzleFlash");
    for (const char* label : {"blueFlash", "yellowFlash", "animationEnd"})
        EXPECT_TRUE(flash->hasLabel(label)) << label;
}

TEST_F(ParticleKindsTest, SelfStartingKindsReplaceTheCreatorsSettings) {
    // The loot box makes sparks at scale 0.25; the kind's own start scale wins.
    std::shared_ptr<Particle> spark;
    fallback = 0.99;
    inCallback([&] {
        spark = make("spark1");
        spark->setScale(0.25);
        holder->addChild(spark);
    });
    EXPECT_TRUE(spark->updating());
    // With a draw of 0.99 the scale comes to 0.25 - 0.198 = 0.052. The scale set before adding is
    // overwritten because the kind's first frame runs when the callback ends.
    EXPECT_NEAR(spark->scaleX(), 0.25 - 0.99 * 0.2, 1e-9);

    auto jet = spawn("duruvuJetParticle", 10, 20);
    EXPECT_GE(jet->alpha(), 0.8);
    runFrames(3);
    // The position given by the creator survives the start, and the jet then drifts 0.3 on both
    // axes in three frames.
    EXPECT_NEAR(jet->x(), 10.3, 1e-9);
    EXPECT_NEAR(jet->y(), 20.3, 1e-9);
}

TEST_F(ParticleKindsTest, LinesKeepOneQuarterTurnForTheirWholeLife) {
    for (double r : {0.0, 0.3, 0.6, 0.99}) {
        // The third draw picks the turn: 0, 0.3, 0.6 and 0.99 give 0, 90, 180 and 270 degrees. The
        // first two are used up by earlier choices.
        draws = {0.5, 0.5, r};
        auto line = spawn("fooLine");
        const double turn = line->rotation();
        // A rotation may be reported as negative, so 360 is added before the remainder: -90
        // becomes 270.
        EXPECT_EQ(std::fmod(turn + 360, 360.0), 90 * std::floor(r * 3.99999)) << r;
        runFrames(10);
        EXPECT_EQ(line->rotation(), turn);
        EXPECT_GT(line->scaleX(), 0); // the mirroring it asked for does not survive its start
    }
}

TEST_F(ParticleKindsTest, ElectricityStopsOnARandomFrameAndFadesOutEarly) {
    fallback = 0.5;
    auto bolt = spawn("electricityBase");
    EXPECT_EQ(bolt->currentFrame(), 4); // ceil(0.5 * 7.99999)
    EXPECT_FALSE(bolt->isPlaying());
    EXPECT_EQ(bolt->ttl(), 40);
    // The opacity changes by 0.02 - 0.5 * 0.37 = -0.165 a frame: gone on the 7th update.
    int updates = 0;
    while (bolt->updating() && updates < 60) {
        runFrames(1);
        ++updates;
    }
    // Six updates take off 0.99 of opacity and the seventh brings that to 1.155, so the fade ends
    // the bolt long before its 40 updates are over.
    EXPECT_EQ(updates, 7);
}

TEST_F(ParticleKindsTest, AShardMakesItsSparkOnlyWhileABattleScreenExists) {
    auto alone = spawn("healthBarShatter", 100, 50);
    EXPECT_TRUE(alone->updating());
    EXPECT_GE(alone->currentFrame(), 6);

    auto game = std::make_shared<BattleScreen>();
    // The shard finds its battle screen through this shared pointer, so it must be set before the
    // shard's first frame runs.
    BattleScreen::CURRENT_GAME = game;
    root().addChild(game);
    fallback = 0.25;
    auto shard = spawn("healthBarShatter", 100, 50, game.get());
    ASSERT_EQ(childrenOf(*game, "healthBarSpark"), 1);
    // The spark was added last, so it is the top child of the game.
    auto spark = std::dynamic_pointer_cast<Particle>(game->getChildAt(game->numChildren() - 1));
    EXPECT_EQ(spark->x(), shard->x());
    EXPECT_EQ(spark->y(), shard->y()); // after the shard's own start offset
    // Shows that the start offset really moved the shard; otherwise the equal positions above
    // could not tell whether the spark was made before or after the move.
    EXPECT_NE(shard->y(), 50);
    // Shards and sparks flicker between frames 6 and 11 for their whole life.
    for (int i = 0; i < 30 && shard->updating(); ++i) {
        runFrames(1);
        EXPECT_GE(shard->currentFrame(), 6);
        EXPECT_LE(shard->currentFrame(), 11);
    }
}

TEST_F(ParticleKindsTest, StreaksStartOnARandomFrameAndStopOnTheTwentieth) {
    fallback = 0.4;
    std::shared_ptr<Particle> streak;
    inCallback([&] {
        streak = make("blueStreak");
        streak->startParticle(60, 60);
        holder->addChild(streak);
    });
    EXPECT_EQ(streak->currentFrame(), 6);
    // Fourteen steps lead from frame 6 to frame 20, and the other six show that the streak stays
    // there.
    runFrames(20);
    EXPECT_EQ(streak->currentFrame(), 20);
    EXPECT_FALSE(streak->isPlaying());
}

TEST_F(ParticleKindsTest, TheRingFlashesTwiceAndBlacksOutThePlayersRobotBetween) {
    auto player = std::make_shared<Character>();
    auto robot = std::make_shared<pf::Sprite>();
    pf::ColorTransform fromFile;
    // An offset of its own makes a reset to the identity distinguishable from a return to the
    // earlier colours.
    fromFile.redOffset = 40;
    robot->setColorTransform(fromFile);
    player->setCurrentMecha(robot);
    BattleScreen::CURRENT_PLAYER = player;

    // Flashes are placed directly in the root, not in the holder beside the ring.
    auto countFlashes = [&] {
        int n = 0;
        for (const auto& c : root().children()) {
            auto* clip = dynamic_cast<art::TimelineClip*>(c.get());
            n += clip && clip->art().className() == "flashWhite";
        }
        return n;
    };
    std::shared_ptr<Particle> ring;
    inCallback([&] {
        ring = make("ringBase");
        ring->startParticle(60, 60);
        holder->addChild(ring);
    });
    EXPECT_EQ(countFlashes(), 1);
    runFrames(1);
    EXPECT_EQ(robot->colorTransform(), pf::ColorTransform::tint(0x000000, 1));
    runFrames(28);
    EXPECT_EQ(ring->currentFrame(), 30);
    // The first flash has played out by now, so the single one found on frame 30 is the second.
    EXPECT_EQ(countFlashes(), 1);
    runFrames(1);
    EXPECT_TRUE(robot->colorTransform().isIdentity()); // the file's offsets go too
    EXPECT_FALSE(ring->isPlaying());

    // At the low quality the flashes are not shown; the tint still is.
    Startup::DEVICE_QUALITY = "low";
    // Lets the second flash finish, so that a flash counted afterwards could only come from the
    // new ring.
    runFrames(15);
    ASSERT_EQ(countFlashes(), 0);
    inCallback([&] {
        ring = make("ringBase");
        ring->startParticle(60, 60);
        holder->addChild(ring);
    });
    runFrames(1);
    EXPECT_EQ(countFlashes(), 0);
    EXPECT_EQ(robot->colorTransform(), pf::ColorTransform::tint(0x000000, 1));
}

TEST_F(ParticleKindsTest, MuzzleFlashesLeadToTheirEndFromEitherSequence) {
    for (double pick : {0.1, 0.7}) {
        fallback = 0.5;
        // The first seven draws go to the start settings and the eighth picks the sequence: 0.1
        // jumps to the blue flash at once, while 0.7 stays on a frame without a label.
        draws = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, pick};
        auto flash = spawn("duruvuMuzzleFlash");
        EXPECT_EQ(flash->currentLabel(), pick < 0.66 ? "blueFlash" : "") << pick;
        // The bound of 45 frames ends the loop if the end label is not reached, and the check
        // below then fails.
        for (int i = 0; i < 45 && flash->currentLabel() != "animationEnd"; ++i)
            runFrames(1);
        EXPECT_EQ(flash->currentLabel(), "animationEnd") << pick;
    }
}

} // namespace
} // namespace vz::test
