/*
 * Steps a four-word xorshift state and derives floats and ranged integers from its output, each
 * draw advancing the state once.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
constexpr std::uint32_t kInitMultiplier = 1812433253u;  // Knuth's multiplier for seeding
constexpr std::uint32_t kValueMask = 0x7FFFFFu;         // 23 bits: exact in a float
}  // namespace

void Random::setSeed(std::int32_t seed) {
    s_[0] = static_cast<std::uint32_t>(seed);
    for (int i = 1; i < 4; ++i) s_[i] = kInitMultiplier * (s_[i - 1] ^ (s_[i - 1] >> 30)) + 1;
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[3] = 1;  // xorshift must not start all zero
}

std::uint32_t Random::nextUInt() {
    std::uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

float Random::value() {
    // Dividing by the mask itself, not by one more, lets the largest draw give exactly 1.
    return static_cast<float>(nextUInt() & kValueMask) / static_cast<float>(kValueMask);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int. For range(3, 8) the span is 5, and
    // a draw of 12 gives 3 + 2 = 5.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(nextUInt() % span));
}

}  // namespace engine
