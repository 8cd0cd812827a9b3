#include "core/PseudoRandom.hpp"

namespace vz {

double PseudoRandom::seedRnd(std::int32_t newSeed) {
    seed = static_cast<std::int32_t>((newSeed % modulus + modulus) % modulus);
    return rnd();
}

double PseudoRandom::rnd() {
    // 64-bit arithmetic: the product of a 32-bit state would overflow 32 bits.
    seed = static_cast<std::int32_t>((std::int64_t{seed} * 9301 + 49297) % modulus);
    return static_cast<double>(seed) / static_cast<double>(modulus);
}

std::size_t PseudoRandom::pick(std::size_t count) {
    const double scaled = (static_cast<double>(count) - 0.0001) * rnd();
    return scaled > 0 ? static_cast<std::size_t>(scaled) : 0;
}

void PseudoRandom::resetShared() {
    seed = 0;
}

} // namespace vz
