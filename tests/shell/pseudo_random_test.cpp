/*
 * Fixes the exact number sequence of a seeded generator whose state is shared by all callers.
 * seedRnd() sets the state and returns the first draw, and rnd() and pick() go on from there, so
 * each test seeds first and the order of its draws matters.
 */
#include "core/PseudoRandom.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace vz {
namespace {

constexpr double modulus = 233280;

struct SequenceCase {
    std::int32_t seed;
    std::vector<double> states; // the seeding draw, then the next rnd() draws
};

class PseudoRandomSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(PseudoRandomSequence, SeedingDrawIsConsumedAndTheSequenceFollows) {
    const auto& [seed, states] = GetParam();
    // The second pass shows that seeding again restarts the sequence, whatever was drawn before.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(PseudoRandom::seedRnd(seed), states[0] / modulus) << "pass " << pass;
        for (std::size_t i = 1; i < states.size(); ++i) {
            EXPECT_EQ(PseudoRandom::rnd(), states[i] / modulus) << "draw " << i;
        }
    }
}

// From state s the next one is (9301 * s + 49297) mod 233280: seed 1 gives 58598 and seed 0 gives
// 49297.
INSTANTIATE_TEST_SUITE_P(Seeds, PseudoRandomSequence,
                         ::testing::Values(SequenceCase{1, {58598, 127215, 79852}},
                                           SequenceCase{0, {49297, 165494}},
                                           // The large product must not wrap.
                                           SequenceCase{987654321, {32278, 35615}}));

TEST(PseudoRandom, FirstSeededValueMatchesItsDecimal) {
    EXPECT_DOUBLE_EQ(PseudoRandom::seedRnd(1), 0.2511917009602195);
}

TEST(PseudoRandom, RunsThroughEveryStateBeforeRepeating) {
    std::vector<bool> seen(233280);
    PseudoRandom::seedRnd(12345);
    // With 233280 possible states, as many draws without a repeat mean that every state came up
    // once.
    for (int i = 0; i < 233280; ++i) {
        // Rounding recovers the whole state; truncation could land one lower after the division
        // and multiplication.
        const auto state = static_cast<std::size_t>(std::lround(PseudoRandom::rnd() * modulus));
        ASSERT_FALSE(seen[state]) << "repeat at draw " << i;
        seen[state] = true;
    }
}

// Only a damaged record carries such seeds; every draw must still be a valid fraction.
TEST(PseudoRandom, ExtremeSeedsStillDrawInUnitRange) {
    for (std::int32_t seed : {-1, -8675309, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()}) {
        double value = PseudoRandom::seedRnd(seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_GE(value, 0.0) << "seed " << seed;
            ASSERT_LT(value, 1.0) << "seed " << seed;
            value = PseudoRandom::rnd();
        }
    }
}

TEST(PseudoRandom, PickScalesOneDrawToTheList) {
    PseudoRandom::seedRnd(1); // next draws 127215/233280 = 0.545..., then 79852/233280 = 0.342...
    // The scaled draw is cut down: 0.545 * 10 gives 5, then 0.342 * 3 is 1.03 and gives 1.
    EXPECT_EQ(PseudoRandom::pick(10), 5u);
    EXPECT_EQ(PseudoRandom::pick(3), 1u);
    PseudoRandom::seedRnd(0);
    EXPECT_EQ(PseudoRandom::pick(1), 0u);
}

} // namespace
} // namespace vz
