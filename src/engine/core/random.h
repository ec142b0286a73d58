#pragma once
// The engine's random generator: xorshift128, seeded from a 32-bit integer, so that a seed
// always gives the same sequence on every platform.

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::int32_t seed = 0) { setSeed(seed); }

    void setSeed(std::int32_t seed);
    // A uniform value in [0, 1], both ends included.
    float value();
    // A uniform integer in [min, max); min when max <= min.
    int range(int min, int max);
    std::uint32_t nextUInt();

  private:
    std::uint32_t s_[4] = {};
};

}  // namespace engine
