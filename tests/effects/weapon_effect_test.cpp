/*
 * Checks the clips that shots draw: which clip a shot type gives, where it stands, how it is
 * scaled, how many particles it carries and when it leaves again. All tests but the last go
 * through fire(), which draws one shot into the fixture's holder and hands back the child that was
 * added; frames are then run by hand where the clip has to be followed over time. Drawing touches
 * state shared by particles, the default priority and the count of registered particles, so
 * several tests also check that these are back at zero afterwards.
 */
#include "content/Character.hpp"
#include "effects/WeaponEffect.hpp"
#include "effects/WeaponEffectHelix.hpp"
#include "effects_fixture.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// A shot with a positive direction starts at PLAYER_X, any other at ENEMY_X. The two are 160
// apart, so the ring's expected offset of 160 puts it at 280 + 160 = 440, right on the other side.
constexpr double PLAYER_X = 280, ENEMY_X = 440, WEAPON_Y = 175;

class WeaponEffectTest : public EffectsFixture {
protected:
    // Fires the way the battle does, inside one callback; answers the clip it drew.
    std::shared_ptr<art::TimelineClip> fire(const std::string& type, double strength,
                                            double direction = 1) {
        // The count before the shot is also the index the new child will get, so clips left over
        // from earlier shots are not mistaken for it.
        const int before = holder->numChildren();
        inCallback([&] {
            factory.drawFireEffect(strength, direction > 0 ? PLAYER_X : ENEMY_X, WEAPON_Y,
                                   direction, type, holder.get());
        });
        if (holder->numChildren() == before) return nullptr;
        // The cast gives null too when the new child is not a TimelineClip. Callers that need a
        // clip assert on it before using it.
        return std::dynamic_pointer_cast<art::TimelineClip>(holder->getChildAt(before));
    }
    // Frames until the clip has left the holder, counting from the frame after the shot.
    int framesUntilGone(const pf::DisplayObject& clip, int limit = 200) {
        // The parent is looked at before a frame is run, so a clip that is already gone answers 0.
        // The limit keeps a clip that never leaves from hanging the test; it then answers -1,
        // which matches no expected count.
        for (int frame = 0; frame <= limit; ++frame) {
            if (clip.parent() != holder.get()) return frame;
            runFrames(1);
        }
        return -1;
    }

    // The test framework builds a new fixture for each test, so a character linked to this factory
    // in one test does not move the shots of another.
    WeaponEffect factory;
};

// The last three rows are the fallback: a type without a clip of its own, even an empty one, still
// draws the laser blast. Only "none", tested next, draws nothing.
TEST_F(WeaponEffectTest, EachShotTypeDrawsItsClipAndEveryOtherTheLaserBlast) {
    const std::pair<const char*, const char*> types[] = {
        {"cannon", "weaponEffectCannon"},
        {"darkBlast", "weaponEffectDarkBlast"},
        {"darkNotes", "weaponEffectDarkNotes"},
        {"fireBeam", "weaponEffectFireBeam"},
        {"flamethrower", "weaponEffectFlamethrower"},
        {"healCloud", "weaponEffectHealCloud"},
        {"helix", "weaponEffectHelix"},
        {"impact", "weaponEffectImpact"},
        {"notes", "weaponEffectNotes"},
        {"prismBeam", "weaponEffectPrismBeam"},
        {"railgun", "weaponEffectRailgun"},
        {"ring", "weaponEffectRing"},
        {"scratch", "weaponEffectScratch"},
        {"shock", "weaponEffectShock"},
        {"streakBlast", "weaponEffectStreakBlast"},
        {"blast", "laserBlast"},
        {"blaze", "laserBlast"},
        {"", "laserBlast"},
    };
    for (const auto& [type, className] : types) {
        auto clip = fire(type, 30);
        ASSERT_TRUE(clip) << type;
        EXPECT_EQ(clip->art().className(), className) << type;
        // Drawing raises the default priority while the first particles are made; it has to be
        // back at 0, or particles made later by others would outrank their rank.
        EXPECT_EQ(Particle::defaultPriority, 0) << type;
        holder->removeChildren();
    }
}

TEST_F(WeaponEffectTest, NoneDrawsNothingAndLeavesThePriorityAlone) {
    EXPECT_EQ(fire("none", 60), nullptr);
    EXPECT_EQ(Particle::defaultPriority, 0);
    // A particle made after the shot shows the priority really handed out, not just the value of
    // the static.
    auto later = make("healParticle");
    EXPECT_EQ(later->priority(), 0);
}

TEST_F(WeaponEffectTest, ParticlesOfTheStartOutrankThoseMadeLater) {
    auto clip = fire("streakBlast", 30);
    ASSERT_TRUE(clip);
    // 59 agrees with the streak row for strength 30 in the counts test below.
    EXPECT_EQ(countParticles(*clip), 59);
    for (const auto& child : clip->children()) {
        if (auto* p = dynamic_cast<Particle*>(child.get())) {
            EXPECT_EQ(p->priority(), 1);
        }
    }
    EXPECT_EQ(make("healParticle")->priority(), 0);
}

// Counts grow in steps and not evenly with strength: notes go 1, 3, 4, 5 for strengths 10, 20, 30,
// 60. Streaks are the regular case, 2 * s - 1 in these rows, so 20 gives 39 and 60 gives 119.
// Types sharing a column must keep equal counts.
TEST_F(WeaponEffectTest, ShotCountsFollowTheirSeries) {
    struct Row {
        double s;
        int notes, heal, flamethrower, shock, streaks;
    };
    const Row rows[] = {
        {10, 1, 2, 2, 1, 19},
        {20, 3, 4, 4, 3, 39},
        {30, 4, 5, 5, 3, 59},
        {60, 5, 7, 7, 5, 119},
    };
    for (const Row& row : rows) {
        const auto count = [&](const char* type, const char* kind) {
            // Shared particle state is cleared before each shot, so that a count does not depend
            // on the shots fired earlier in the loop.
            Particle::resetShared();
            auto clip = fire(type, row.s);
            int n = countParticles(*clip, kind);
            holder->removeChildren();
            return n;
        };
        EXPECT_EQ(count("notes", "notesBase"), row.notes) << row.s;
        EXPECT_EQ(count("darkNotes", "darkNotesBase"), row.notes) << row.s;
        EXPECT_EQ(count("impact", "spikeImpactLayer2"), row.notes) << row.s;
        EXPECT_EQ(count("healCloud", "healParticle"), row.heal) << row.s;
        EXPECT_EQ(count("flamethrower", "flamethrowerBase"), row.flamethrower) << row.s;
        EXPECT_EQ(count("shock", "electricityBase"), row.shock) << row.s;
        EXPECT_EQ(count("streakBlast", "blueStreak"), row.streaks) << row.s;
        EXPECT_EQ(count("darkBlast", "redStreak"), row.streaks) << row.s;
    }
}

TEST_F(WeaponEffectTest, TheHelixFlashesWhileStrongAndFadesOnTheIntendedUpdate) {
    struct Case {
        double strength;
        int flashes, endsOnUpdate;
    };
    // 30 and 90 expect the same numbers, so more strength does not prolong the helix. At 11.6 it
    // starts without flashes and is gone on update 5.
    for (const Case& c : {Case{30, 21, 12}, Case{90, 21, 12}, Case{11.6, 0, 5}}) {
        auto clip = fire("helix", c.strength);
        ASSERT_TRUE(clip);
        int flashes = countParticles(*clip, "duruvuMuzzleFlash");
        EXPECT_EQ(flashes == 3, c.flashes > 0);
        // The shot itself counts as update 1, so the loop's first frame is update 2.
        int update = 1;
        while (clip->parent() == holder.get() && update < 60) {
            runFrames(1);
            ++update;
            // Later flashes are derived, not counted: an update that leaves the clip in place at
            // full alpha is taken to add three. 21 is thus the 3 of the shot plus 3 on each of six
            // further updates. The bound of 60 ends the loop if the clip never leaves.
            if (clip->parent() == holder.get() && clip->alpha() == 1) flashes += 3;
        }
        EXPECT_EQ(flashes, c.flashes) << c.strength;
        EXPECT_EQ(update, c.endsOnUpdate) << c.strength;
        // The clip must drop its own frame listener when it ends, or it would go on being updated
        // while detached.
        EXPECT_FALSE(clip->hasEventListener(pf::Event::ENTER_FRAME));
    }
}

TEST_F(WeaponEffectTest, OnlyTheHelixsFirstFlashesOutrankOthers) {
    auto clip = fire("helix", 30);
    // One frame adds a second set of three flashes, made after the default priority went back to
    // 0. Both sets are still children, so the split must be three and three.
    runFrames(1);
    int high = 0, low = 0;
    for (const auto& child : clip->children()) {
        if (auto* p = dynamic_cast<Particle*>(child.get())) (p->priority() == 1 ? high : low)++;
    }
    EXPECT_EQ(high, 3);
    EXPECT_EQ(low, 3);
}

TEST_F(WeaponEffectTest, ScaleAndPlacementFollowStrengthAndDirection) {
    struct Case {
        const char* type;
        double strength, direction;
        double x, scaleX, scaleY;
    };
    // A negative direction mirrors the clip through scaleX and turns the offset round: the blast
    // stands at 280 + 100 or 440 - 100. Scale does not simply follow strength: fireBeam has 2 at
    // 60, yet 4 and not 10 at 300. Blast and darkBlast expect different values on the two axes.
    const Case cases[] = {
        {"fireBeam", 60, -1, ENEMY_X, -2, 2},       {"fireBeam", 300, 1, PLAYER_X, 4, 4},
        {"ring", 8, 1, PLAYER_X + 160, 0.25, 0.25}, {"ring", 8, -1, ENEMY_X - 160, -0.25, 0.25},
        {"scratch", 80, 1, PLAYER_X + 200, 3, 3},   {"blast", 30, 1, PLAYER_X + 100, 1, 0.06},
        {"blast", 30, -1, ENEMY_X - 100, -1, 0.06}, {"prismBeam", 10, 1, PLAYER_X, 1, 1},
        {"railgun", 200, -1, ENEMY_X, -2, 2},       {"darkBlast", 30, 1, PLAYER_X, 1, 1.5},
    };
    for (const Case& c : cases) {
        auto clip = fire(c.type, c.strength, c.direction);
        ASSERT_TRUE(clip) << c.type;
        EXPECT_DOUBLE_EQ(clip->x(), c.x) << c.type << " " << c.strength;
        EXPECT_DOUBLE_EQ(clip->y(), WEAPON_Y) << c.type;
        EXPECT_DOUBLE_EQ(clip->scaleX(), c.scaleX) << c.type << " " << c.strength;
        EXPECT_DOUBLE_EQ(clip->scaleY(), c.scaleY) << c.type << " " << c.strength;
        holder->removeChildren();
    }
}

TEST_F(WeaponEffectTest, TheImpactIsMovedUpToTwentyUnitsOnEachAxis) {
    draws.clear();
    // With the queued draws cleared, the fallback answers the random calls. If a draw r moves the
    // clip by 40 * r - 20, 0.999999 gives 19.99996, hence the tolerance of 1e-3, while 0 gives
    // exactly -20.
    fallback = 0.999999;
    auto clip = fire("impact", 30);
    EXPECT_NEAR(clip->x(), PLAYER_X + 20, 1e-3);
    EXPECT_NEAR(clip->y(), WEAPON_Y + 20, 1e-3);
    fallback = 0;
    clip = fire("impact", 30);
    EXPECT_EQ(clip->x(), PLAYER_X - 20);
}

TEST_F(WeaponEffectTest, ALinkedCharacterOverridesTheOrigin) {
    auto attacker = std::make_shared<Character>();
    auto robot = std::make_shared<pf::Sprite>();
    attacker->setCurrentMecha(robot);
    factory.linkToCharacter(attacker);
    // fire() still passes PLAYER_X and WEAPON_Y; the linked character's charge point has to win
    // over both.
    auto clip = fire("cannon", 30);
    const pf::Point point = attacker->weaponChargePoint();
    EXPECT_EQ(clip->x(), point.x);
    EXPECT_EQ(clip->y(), point.y);
}

TEST_F(WeaponEffectTest, ClipsEndOnTheirLastFrameAndTakeTheirParticlesAlong) {
    const std::pair<const char*, int> ends[] = {
        {"cannon", 60},  {"darkBlast", 34}, {"notes", 112}, {"impact", 60},
        {"railgun", 60}, {"ring", 60},      {"shock", 60},  {"blast", 23},
    };
    for (const auto& [type, lastFrame] : ends) {
        auto clip = fire(type, 60);
        // A clip starts on frame 1, so it takes one step fewer than its last frame's number: the
        // cannon, ending on 60, is gone after 59.
        EXPECT_EQ(framesUntilGone(*clip), lastFrame - 1) << type;
        EXPECT_EQ(Particle::registeredCount(), 0) << type;
        EXPECT_FALSE(clip->isPlaying()) << type;
    }
}

TEST_F(WeaponEffectTest, WithoutAContainerNothingIsShownOrRegistered) {
    inCallback([&] { factory.drawFireEffect(60, PLAYER_X, WEAPON_Y, 1, "darkBlast"); });
    // 40 frames outlast the 34 of a darkBlast, so particles that had registered without a
    // container would have had time to show up.
    runFrames(40);
    EXPECT_EQ(Particle::registeredCount(), 0);
    EXPECT_EQ(Particle::defaultPriority, 0);
    EXPECT_EQ(holder->numChildren(), 0);
}

} // namespace
} // namespace vz::test
