#include "engine/audio/mix_limiter.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
constexpr float kFullScale = 32767;
}  // namespace

MixLimiter::MixLimiter(int sampleRate)
    : release_(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)))) {}

void MixLimiter::process(std::span<std::int16_t> samples) {
    constexpr float kLimit = kCeiling * kFullScale;
    for (std::int16_t& sample : samples) {
        const float raised = static_cast<float>(sample) * static_cast<float>(kHeadroom);
        gain_ = 1 - (1 - gain_) * release_;
        const float size = std::fabs(raised) * gain_;
        if (size > kLimit) gain_ = kLimit / std::fabs(raised);
        // Rounding toward zero keeps a sample at the limit from landing a step past it.
        sample = static_cast<std::int16_t>(raised * gain_);
    }
}

}  // namespace engine
