/*
 * Checks the behaviour shared by all particles: the table of slots they register in, their
 * lifetime, fading, scaling and motion. Adding a particle to the shown tree asks for the slot at a
 * shared cursor; the newcomer's priority against the occupant's decides who stays. Starting a
 * particle sets how many updates it lives, and the end of its life, an eviction or leaving the
 * stage gives the slot back. The slots, the cursor and the shifting flag belong to the class, so
 * one particle's registration affects the next.
 */
#include "effects_fixture.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace vz::test {
namespace {

class ParticleTest : public EffectsFixture {
protected:
    // A particle of an art-only kind, added to the holder (and so registered).
    std::shared_ptr<Particle> shown(double priority = 0) {
        auto p = make("healParticle");
        // The priority has to be set before the particle is added, because adding is what compares
        // it with the occupant of a slot.
        p->setPriority(priority);
        holder->addChild(p);
        return p;
    }
    // Fills every slot with particles of that priority, in slot order.
    std::vector<std::shared_ptr<Particle>> fill(double priority) {
        // Returning the pointers keeps each particle reachable for the test even after it has been
        // evicted.
        std::vector<std::shared_ptr<Particle>> all;
        for (int i = 0; i < Particle::SLOTS; ++i)
            all.push_back(shown(priority));
        return all;
    }
    // Updates until the particle stops; answers how many it had.
    int updatesOf(Particle& p, int limit = 300) {
        int updates = 0;
        // The state is tested before each frame, so a particle that has already stopped answers 0.
        while (p.updating() && updates < limit) {
            runFrames(1);
            ++updates;
        }
        return updates;
    }
};

TEST_F(ParticleTest, DrawsLieBetweenTheBoundsAndReachTheSecond) {
    const std::pair<double, double> bounds[] = {{1, 1}, {0, 600}, {5, -5}};
    for (const auto& [a, b] : bounds) {
        fallback = 0;
        // A draw of 0 gives the second bound exactly, which is the only bound a draw can reach
        // when the two differ.
        EXPECT_EQ(Particle::getRandom(a, b), b);
        fallback = 1 - 1e-12;
        const double v = Particle::getRandom(a, b);
        // Equal bounds leave no room between them, so the strict comparisons below would fail for
        // them.
        if (a == b) {
            EXPECT_EQ(v, a);
        } else {
            EXPECT_GT(v, std::min(a, b)) << a << " to " << b;
            EXPECT_LT(v, std::max(a, b)) << a << " to " << b;
        }
    }
}

TEST_F(ParticleTest, LifetimesCountUpdatesExactly) {
    struct Case {
        double lifetime, max, r;
        int updates;
    };
    // A fractional lifetime loses its fraction: 30 + 20 * 0.99999 is 49.9998 and gives 49 updates,
    // not 50.
    const Case cases[] = {
        {60, -1, 0.5, 60},
        {60, 60, 0.5, 60},
        {30 + 20 * 0.0, -1, 0, 30},
        {30 + 20 * 0.99999, -1, 0, 49},
    };
    for (const auto& c : cases) {
        auto p = shown();
        fallback = c.r;
        p->startParticle(c.lifetime, c.max);
        EXPECT_EQ(updatesOf(*p), c.updates) << c.lifetime << " of " << c.max;
        EXPECT_EQ(p->parent(), nullptr);
        EXPECT_FALSE(p->registered());
    }
}

TEST_F(ParticleTest, AStartOpacityAboveOneShowsFullUntilTheWorkingValueFalls) {
    auto p = shown();
    p->setAlpha(2.5, 2.5, -0.08, -0.08);
    p->startParticle(60, 60);
    EXPECT_EQ(p->alpha(), 1);
    // The working opacity is 2.5 - 18 * 0.08 = 1.06 after 18 updates, still shown as 1, and 0.98
    // after the nineteenth.
    for (int update = 1; update <= 18; ++update) {
        runFrames(1);
        EXPECT_EQ(p->alpha(), 1) << "update " << update;
    }
    runFrames(1);
    EXPECT_LT(p->alpha(), 1);
}

TEST_F(ParticleTest, ShrinkingOrFadingToNothingEndsAtThatUpdate) {
    auto shrinking = shown();
    shrinking->setScale(0.3, 0.3, -0.2, -0.2);
    shrinking->startParticle(60, 60);
    auto fading = shown();
    fading->setAlpha(0.5, 0.5, -0.25, -0.25);
    fading->startParticle(60, 60);
    // The opacity goes 0.5, 0.25, 0, and reaching 0 exactly is enough to end it. The shrinking
    // particle runs in the same frames and passes below 0 on its second update, from 0.1 to -0.1.
    EXPECT_EQ(updatesOf(*fading), 2);
    EXPECT_FALSE(shrinking->updating());
    EXPECT_EQ(shrinking->parent(), nullptr);
}

TEST_F(ParticleTest, AccelerationMovesTheDriftSoVelocityGrowsEachUpdate) {
    auto p = shown();
    p->setAccel(0, 0.04);
    p->startParticle(60, 60);
    std::vector<double> ys;
    for (int i = 0; i < 4; ++i) {
        runFrames(1);
        ys.push_back(p->y());
    }
    // Velocity after update k is 0.04 * k(k+1)/2; the position lags one update behind.
    EXPECT_NEAR(ys[0], 0, 1e-12);
    EXPECT_NEAR(ys[1], 0.04, 1e-12);
    // The velocities are 0.04, 0.12 and 0.24, because the acceleration raises the drift and the
    // drift is then added to the velocity.
    EXPECT_NEAR(ys[2], 0.04 + 0.12, 1e-12);
    EXPECT_NEAR(ys[3], 0.04 + 0.12 + 0.24, 1e-12);
}

TEST_F(ParticleTest, AFullRegistryOfHigherPriorityRefusesANewcomer) {
    auto all = fill(1);
    ASSERT_EQ(Particle::registeredCount(), Particle::SLOTS);
    const int cursor = Particle::cursor();
    std::vector<const Particle*> before;
    for (int i = 0; i < Particle::SLOTS; ++i)
        before.push_back(Particle::slot(i));

    auto newcomer = make("healParticle");
    // Started before it is added, so the refusal has a lifetime of 60 to cancel.
    newcomer->startParticle(60, 60);
    holder->addChild(newcomer);

    EXPECT_EQ(newcomer->parent(), nullptr);
    EXPECT_EQ(newcomer->ttl(), 0);
    // A refusal still moves the cursor on by one, wrapping at the end, so the next newcomer tries
    // another slot.
    EXPECT_EQ(Particle::cursor(), (cursor + 1) % Particle::SLOTS);
    for (int i = 0; i < Particle::SLOTS; ++i)
        EXPECT_EQ(Particle::slot(i), before[i]);
    runFrames(1);
    EXPECT_FALSE(newcomer->updating());

    // A kind that starts itself on its first frame does not once refused.
    std::shared_ptr<Particle> spark;
    rt.runCallback([&] {
        spark = make("spark1");
        holder->addChild(spark);
    });
    EXPECT_EQ(spark->parent(), nullptr);
    EXPECT_FALSE(spark->updating());
}

TEST_F(ParticleTest, AnEqualNewcomerEvictsTheOccupantAndTheCursorJumps) {
    auto all = fill(0);
    const int cursor = Particle::cursor();
    const Particle* occupant = Particle::slot(cursor);
    auto& held =
        *std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.get() == occupant; });
    held->startParticle(60, 60);

    // Set only after the table is full, so the draw of 0.5 decides where the cursor goes after the
    // eviction.
    fallback = 0.5;
    auto newcomer = shown(0);
    EXPECT_EQ(Particle::slot(cursor), newcomer.get());
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_FALSE(held->updating());
    EXPECT_EQ(Particle::cursor(), 64); // floor(128 * 0.5 - 0.00001) + 1
    // One particle left and one came in, so the table is still full.
    EXPECT_EQ(Particle::registeredCount(), Particle::SLOTS);
}

TEST_F(ParticleTest, ShiftingKeepsRegistrationsAsTheyAre) {
    Particle::shiftingParticles = true;
    // While the flag is set, adding a particle to the tree does not give it a slot.
    auto late = shown();
    EXPECT_FALSE(late->registered());
    auto kept = make("healParticle");
    Particle::shiftingParticles = false;
    holder->addChild(kept);
    kept->startParticle(60, 60);
    holder->removeChild(late.get());
    // Having never held a slot, it was not finished by its removal, and with the flag cleared it
    // registers like a new particle.
    holder->addChild(late);
    EXPECT_TRUE(late->registered());

    // A particle that has left the shown tree is finished: shown again it holds no slot.
    holder->removeChild(kept.get());
    holder->addChild(kept);
    EXPECT_FALSE(kept->registered());
    EXPECT_FALSE(kept->updating());

    // Lifted out of its box into the root: the slot and the update stay.
    auto box = std::make_shared<pf::Sprite>();
    holder->addChild(box);
    auto lifted = make("healParticle");
    box->addChild(lifted);
    lifted->startParticle(60, 60);
    ASSERT_TRUE(lifted->registered());
    // An ordinary removal and re-adding would finish the particle, as shown above; this move
    // changes its parent without that.
    ASSERT_TRUE(Startup::moveUpDisplayList(*lifted, &root()));
    EXPECT_EQ(lifted->parent(), &root());
    EXPECT_TRUE(lifted->registered());
    runFrames(1);
    EXPECT_TRUE(lifted->updating());
    // The 60 it started with less the single update since, so the move did not restart its life.
    EXPECT_EQ(lifted->ttl(), 59);
}

TEST_F(ParticleTest, AContainerLeavingTheStageReleasesItsParticles) {
    auto box = std::make_shared<pf::Sprite>();
    holder->addChild(box);
    std::vector<std::shared_ptr<Particle>> inside;
    for (int i = 0; i < 5; ++i) {
        auto p = make("healParticle");
        p->startParticle(60, 60);
        box->addChild(p);
        inside.push_back(p);
    }
    ASSERT_EQ(Particle::registeredCount(), 5);
    // Only the box is removed, not the particles themselves, so the release has to reach them
    // through their container.
    holder->removeChild(box.get());
    EXPECT_EQ(Particle::registeredCount(), 0);
    for (const auto& p : inside)
        EXPECT_FALSE(p->updating());
}

TEST_F(ParticleTest, MirroringAskedBeforeTheStartDoesNotSurviveIt) {
    auto p = shown();
    // A draw of 0 makes the mirroring certain, which the negative scale below confirms before the
    // start is tested.
    fallback = 0; // every coin says mirror
    p->randomMirroring();
    EXPECT_LT(p->scaleX(), 0);
    p->setScale(0.5, 0.5);
    p->startParticle(60, 60);
    EXPECT_EQ(p->scaleX(), 0.5);
    EXPECT_EQ(p->scaleY(), 0.5);
}

} // namespace
} // namespace vz::test
