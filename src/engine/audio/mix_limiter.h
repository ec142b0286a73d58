#pragma once
// MixLimiter: the last stage of the mix. The mixer's channels are given a quarter of their
// volume (kHeadroom), so that sounds overlapping at their loudest still add up below the 16-bit
// range instead of being clipped there; the limiter then brings the sum back up to the level
// each sound was made at and turns the gain down, at once, wherever that would pass the
// ceiling, letting it back up over the release time. One sound alone is heard exactly as its
// file has it; a mixed sample never goes past the ceiling.

#include <cstdint>
#include <span>

namespace engine {

class MixLimiter {
  public:
    static constexpr int kHeadroom = 4;        // the mixer's channels play at 1 / kHeadroom
    static constexpr float kCeiling = 0.944f;  // -0.5 dBFS, of full scale
    static constexpr float kReleaseSeconds = 0.08f;

    explicit MixLimiter(int sampleRate);

    // Limits one block of mixed 16-bit samples in place (any number of channels: they share
    // one gain, so the picture between the speakers does not move).
    void process(std::span<std::int16_t> samples);

    // The gain in force after the last block (1 when nothing has needed limiting lately).
    float gain() const { return gain_; }

  private:
    float gain_ = 1;
    float release_;  // what the gain's distance to 1 is multiplied by each sample
};

}  // namespace engine
