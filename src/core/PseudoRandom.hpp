#pragma once

#include <cstddef>
#include <cstdint>

namespace vz {

// The seeded generator behind every random choice a power makes on the board. A power move stores
// its seed, so replaying the same moves on the same board repeats every draw. Nothing but the
// board's power operations may draw from it; everything else uses the platform's random source.
// One state for the whole process, shared by every user.
class PseudoRandom {
public:
    PseudoRandom() = delete;

    // Sets the state from the seed, then makes and returns one draw (which is thereby consumed).
    // A seed outside [0, 233280) is taken modulo 233280 into that range: a non-negative seed gives
    // the same sequence as unreduced, a negative one (only a damaged record carries one) still
    // gives draws in [0, 1).
    static double seedRnd(std::int32_t seed);
    // Advances the state one step; the new state / 233280, a value in [0, 1).
    static double rnd();
    // One pick from a list of count elements: floor((count - 0.0001) * rnd()), one draw.
    // Picking from an empty list is the caller's error: callers check that count > 0 (it then
    // answers 0, which is no valid index).
    static std::size_t pick(std::size_t count);
    // Puts this class's shared state back as it starts.
    static void resetShared();

private:
    static constexpr std::int64_t modulus = 233280;
    // Always in [0, 233280).
    static inline std::int32_t seed = 0;
};

} // namespace vz
