// The limiter at the end of the mix: one sound passes as its file has it, and no pile-up of
// sounds, the game's own loudest included, ever puts a sample past the ceiling.
#include "engine/audio/mix_limiter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using engine::MixLimiter;

namespace {

constexpr int kRate = 44100;
constexpr int kFullScale = 32767;
constexpr int kLimit = static_cast<int>(MixLimiter::kCeiling * kFullScale);

// What the mixer hands the post-mix: each sound at the channels' headroom volume, summed and
// saturated to 16 bits, as SDL mixes them.
std::vector<std::int16_t> mixed(const std::vector<std::vector<std::int16_t>>& sounds) {
    std::size_t length = 0;
    for (const auto& s : sounds) length = std::max(length, s.size());
    std::vector<std::int16_t> out(length);
    const int volume = SDL_MIX_MAXVOLUME / MixLimiter::kHeadroom;
    for (std::size_t i = 0; i < length; ++i) {
        int sum = 0;
        for (const auto& s : sounds)
            if (i < s.size()) sum += s[i] * volume / SDL_MIX_MAXVOLUME;
        out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    return out;
}

int peak(const std::vector<std::int16_t>& samples) {
    int top = 0;
    for (std::int16_t s : samples) top = std::max(top, std::abs(static_cast<int>(s)));
    return top;
}

std::vector<std::int16_t> sine(double hz, double seconds, double level) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(
            std::lround(level * kFullScale * std::sin(2 * M_PI * hz * i / kRate)));
    return out;
}

std::vector<std::int16_t> limited(std::vector<std::int16_t> samples) {
    MixLimiter limiter(kRate);
    // Blocks of the mixer's size, as the device asks for them.
    for (std::size_t at = 0; at < samples.size(); at += 1024)
        limiter.process({samples.data() + at, std::min<std::size_t>(1024, samples.size() - at)});
    return samples;
}

std::vector<std::int16_t> gameSound(const std::string& name) {
    const std::string file = std::string(FLAGRUNNER_SOURCE_ASSETS) + "/Sounds/" + name + ".wav";
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) return {};
    std::vector<std::int16_t> out;
    if (spec.format == AUDIO_S16SYS && spec.channels == 1 && kRate % spec.freq == 0) {
        // Effects are made at half the mixer's rate: each sample held for two.
        const auto* samples = reinterpret_cast<const std::int16_t*>(data);
        for (Uint32 i = 0; i < bytes / 2; ++i) out.insert(out.end(), kRate / spec.freq, samples[i]);
    }
    SDL_FreeWAV(data);
    return out;
}

}  // namespace

TEST(MixLimiter, OneSoundComesOutAsItsFileHasItWithinTheMixersRounding) {
    for (double level : {0.05, 0.5, 0.89}) {  // the sounds peak at -1 dBFS at most
        const auto sound = sine(440, 0.5, level);
        const auto out = limited(mixed({sound}));
        int worst = 0;
        for (std::size_t i = 0; i < sound.size(); ++i)
            worst = std::max(worst, std::abs(out[i] - sound[i]));
        EXPECT_LE(worst, MixLimiter::kHeadroom) << level;
    }
}

TEST(MixLimiter, NoPileUpPassesTheCeilingAndTheGainComesBackAfterIt) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anySample(-32768, 32767);
    std::vector<std::vector<std::int16_t>> loud(6, std::vector<std::int16_t>(kRate / 2));
    for (auto& s : loud)
        for (auto& v : s) v = static_cast<std::int16_t>(anySample(random));
    loud.push_back(sine(110, 0.5, 1.0));
    for (std::size_t n = 2; n <= loud.size(); ++n) {
        std::vector<std::vector<std::int16_t>> some(loud.begin(), loud.begin() + n);
        some.push_back(sine(440, 1.0, 0.2));  // the quiet tail goes on after the pile-up
        const auto out = limited(mixed(some));
        EXPECT_LE(peak(out), kLimit) << n << " sounds";
        // Well past the release time the quiet sound is back at its own level.
        const std::vector<std::int16_t> tail(out.end() - kRate / 10, out.end());
        EXPECT_NEAR(peak(tail), 0.2 * kFullScale, 0.01 * kFullScale) << n << " sounds";
    }
}

TEST(MixLimiter, TheGamesLoudestSoundsAtOnceStayUnderFullScale) {
    std::vector<std::vector<std::int16_t>> sounds;
    for (const char* name : {"carCrash", "specialFlagGet", "extendSound", "smokeScreen",
                             "highScore", "mainMusic", "stunHit"}) {
        sounds.push_back(gameSound(name));
        ASSERT_FALSE(sounds.back().empty()) << name;
    }
    const auto raw = mixed(sounds);
    // Without the limiter these would clip: the sum with the headroom made up passes full scale.
    EXPECT_GT(peak(raw) * MixLimiter::kHeadroom, kFullScale);
    EXPECT_LE(peak(limited(raw)), kLimit);
}
