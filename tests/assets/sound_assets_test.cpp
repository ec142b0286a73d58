// The game's sound files, as the sound manager will load them: each must be a 16-bit PCM WAV
// that SDL_mixer reads, last about as long as the moment it plays in, never clip, and the
// looping ones must join their end to their start without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kMaxPeakDbfs = -1.0;  // headroom left for the mixer to sum sounds
// Quieter than this was never levelled (or is silent); sounds are levelled by loudness, and a
// dense tone (the low-fuel alarm) or the music under the effects peaks well below full scale.
constexpr double kMinPeakDbfs = -18.0;
constexpr int kFullScale = 32767;
constexpr double kSeamPercentile = 0.99;  // the wrap step may be no larger than this step
constexpr double kEndWindowSeconds = 0.01;
constexpr double kMinEndLevel = 0.1;  // of the whole loop's RMS: lower means a faded end
constexpr double kTwoPi = 6.283185307179586;

enum class Play {
    kOnce,
    kLoop,       // a loop with gaps in it (ticks): its seam must not click
    kMusicLoop,  // sounds all through: its seam must not click, nor its ends be faded
};

struct SoundSpec {
    const char* name;
    double minSeconds;
    double maxSeconds;
    Play play;
};

void PrintTo(const SoundSpec& spec, std::ostream* out) {
    *out << spec.name;
}

// Lengths that fit each sound's moment in the game.
constexpr SoundSpec kSounds[] = {
    {"roundClear", 2.0, 3.5, Play::kOnce},
    {"roundStart", 2.0, 3.5, Play::kOnce},
    {"smokeScreen", 0.9, 1.6, Play::kOnce},
    {"normalFlagGet", 0.15, 0.4, Play::kOnce},
    {"specialFlagGet", 0.4, 0.9, Play::kOnce},
    // Loops while the fuel is counted; one pass still outlasts a full tank's 241 frames at 60 Hz.
    {"fuelBonus", 4.1, 6.0, Play::kLoop},
    // Plays under the challenging-stage banner and must be over before its 8.21 s are.
    {"challengingStageStart", 6.0, 8.2, Play::kOnce},
    {"challengingStageMainMusic", 16.0, 30.0, Play::kMusicLoop},
    {"mainMusic", 16.0, 30.0, Play::kMusicLoop},
    {"extendSound", 1.0, 2.2, Play::kOnce},
    {"emptyFuel", 1.0, 2.0, Play::kOnce},
    {"carCrash", 0.8, 1.6, Play::kOnce},
    {"highScore", 1.5, 2.8, Play::kOnce},
    {"serviceSwitch", 0.15, 0.5, Play::kOnce},
    {"titleMusic", 16.0, 30.0, Play::kMusicLoop},
    // Over well inside the three seconds a red car stays stunned.
    {"stunHit", 0.4, 1.2, Play::kOnce},
    // Over before the game-over panel leaves.
    {"gameOver", 1.5, 3.5, Play::kOnce},
};

struct WavClip {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
    std::vector<int> channel(int c) const {
        std::vector<int> out;
        for (std::size_t i = static_cast<std::size_t>(c); i < samples.size();
             i += static_cast<std::size_t>(channels)) {
            out.push_back(samples[i]);
        }
        return out;
    }
};

struct ParseResult {
    std::optional<WavClip> clip;
    std::string error;
};

uint32_t readU32(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
           uint32_t{b[at + 3]} << 24;
}

uint16_t readU16(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

bool tagAt(const std::vector<uint8_t>& b, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

ParseResult fail(std::string why) {
    return {std::nullopt, std::move(why)};
}

// Reads a RIFF WAVE file of 16-bit PCM, walking its chunks and checking every field that a
// loader relies on.
ParseResult parseWav(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
        return fail("not a RIFF WAVE file");
    }
    const std::size_t end = std::size_t{readU32(bytes, 4)} + 8;
    if (end > bytes.size()) return fail("RIFF size runs past the end of the file");
    WavClip clip;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= end) {
        const std::size_t size = readU32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (body + size > end) return fail("chunk runs past the end of the file");
        if (tagAt(bytes, at, "fmt ")) {
            if (size < 16) return fail("fmt chunk too short");
            const uint16_t format = readU16(bytes, body);
            clip.channels = readU16(bytes, body + 2);
            clip.sampleRate = static_cast<int>(readU32(bytes, body + 4));
            const uint32_t byteRate = readU32(bytes, body + 8);
            const uint16_t blockAlign = readU16(bytes, body + 12);
            const uint16_t bits = readU16(bytes, body + 14);
            if (format != 1) return fail("not PCM");
            if (bits != 16) return fail("not 16-bit");
            if (clip.channels != 1 && clip.channels != 2) return fail("not mono or stereo");
            if (clip.sampleRate != 22050 && clip.sampleRate != 44100) {
                return fail("sample rate is neither 22050 nor 44100 Hz");
            }
            if (blockAlign != clip.channels * 2 ||
                byteRate != static_cast<uint32_t>(clip.sampleRate) * blockAlign) {
                return fail("block align or byte rate disagrees with the format");
            }
            haveFormat = true;
        } else if (tagAt(bytes, at, "data")) {
            if (!haveFormat) return fail("data before fmt");
            if (size % static_cast<std::size_t>(clip.channels * 2) != 0) {
                return fail("data is not a whole number of frames");
            }
            clip.samples.resize(size / 2);
            for (std::size_t i = 0; i < clip.samples.size(); ++i) {
                clip.samples[i] = static_cast<int16_t>(readU16(bytes, body + 2 * i));
            }
            if (clip.samples.empty()) return fail("no samples");
            return {std::move(clip), {}};
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return fail("no data chunk");
}

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path soundsFolder() {
    return fs::path(FLAGRUNNER_SOURCE_ASSETS) / "Sounds";
}

int longestFullScaleRun(const std::vector<int16_t>& samples) {
    int longest = 0;
    int run = 0;
    for (int16_t s : samples) {
        run = (s >= kFullScale || s <= -kFullScale) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

double peakDbfs(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return 20.0 * std::log10(std::max(peak, 1) / static_cast<double>(kFullScale));
}

double rms(const std::vector<int>& x, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The given percentile of the sample-to-sample steps |x[i+1] - x[i]|.
int stepPercentile(const std::vector<int>& x, double fraction) {
    std::vector<int> steps;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) steps.push_back(std::abs(x[i + 1] - x[i]));
    auto nth = steps.begin() + static_cast<std::ptrdiff_t>(fraction * (steps.size() - 1));
    std::nth_element(steps.begin(), nth, steps.end());
    return *nth;
}

struct Seam {
    int step;  // |first - last|: the step the loop takes when it wraps
    int typicalStep;
    double headLevel;  // RMS of the first and last 10 ms against the whole
    double tailLevel;
};

Seam measureSeam(const std::vector<int>& x, int sampleRate) {
    const std::size_t n = x.size();
    const std::size_t window = static_cast<std::size_t>(kEndWindowSeconds * sampleRate);
    const double whole = std::max(rms(x, 0, n), 1e-9);
    return {std::abs(x[0] - x[n - 1]), stepPercentile(x, kSeamPercentile),
            rms(x, 0, window) / whole, rms(x, n - window, n) / whole};
}

// Checks a loop seam; an empty string means it joins cleanly.
std::string seamFault(const std::vector<int>& x, int sampleRate, bool soundsThroughout) {
    const Seam s = measureSeam(x, sampleRate);
    if (s.step > s.typicalStep) {
        return "click: step " + std::to_string(s.step) + " > " + std::to_string(s.typicalStep);
    }
    if (soundsThroughout && (s.headLevel < kMinEndLevel || s.tailLevel < kMinEndLevel)) {
        return "faded ends";
    }
    return {};
}

// ---- the checks themselves, on made-up signals, so that each can be seen to fail ----

// A cosine of `periods` periods over n samples: whole periods wrap smoothly at a crest.
std::vector<int> cosineLoop(double periods, std::size_t n, double amplitude) {
    std::vector<int> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        x[i] = static_cast<int>(std::lround(amplitude * std::cos(kTwoPi * periods * t)));
    }
    return x;
}

TEST(SoundChecks, LoopSeamTellsCleanJoinsFromClicksAndFades) {
    constexpr int kRate = 44100;
    constexpr std::size_t kN = kRate;
    EXPECT_EQ(seamFault(cosineLoop(440.0, kN, 12000.0), kRate, true), "");

    std::vector<int> cut = cosineLoop(440.25, kN, 12000.0);  // ends a quarter period off
    EXPECT_NE(seamFault(cut, kRate, false).find("click"), std::string::npos);

    std::vector<int> faded = cosineLoop(440.0, kN, 12000.0);
    for (std::size_t i = 0; i < kN; ++i) {
        const double edge = std::min(i, kN - 1 - i) / (0.2 * kRate);
        faded[i] = static_cast<int>(faded[i] * std::min(1.0, edge));
    }
    EXPECT_EQ(seamFault(faded, kRate, true), "faded ends");
    EXPECT_EQ(seamFault(faded, kRate, false), "") << "a tick loop may start and end in a gap";
}

TEST(SoundChecks, ClippingRunIsFoundAndPeaksAreMeasured) {
    std::vector<int16_t> clipped;
    for (int i = 0; i < 1000; ++i) {
        const double v = 1.5 * kFullScale * std::sin(i * 0.05);
        clipped.push_back(static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)));
    }
    EXPECT_GT(longestFullScaleRun(clipped), 10);
    const std::vector<int16_t> clean = {0, 23197, -23197, 100};  // -3 dBFS
    EXPECT_EQ(longestFullScaleRun(clean), 0);
    EXPECT_NEAR(peakDbfs(clean), -3.0, 0.01);
}

std::vector<uint8_t> makeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                             const std::vector<int16_t>& samples, bool withListChunk) {
    std::vector<uint8_t> b;
    auto put32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&b](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&b](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    put32(0);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(format);
    put16(channels);
    put32(rate);
    put32(rate * channels * bits / 8);
    put16(static_cast<uint16_t>(channels * bits / 8));
    put16(bits);
    if (withListChunk) {
        tag("LIST");
        put32(3);    // odd: one pad byte follows
        tag("abc");  // three bytes of text and the pad byte
    }
    tag("data");
    put32(static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) put16(static_cast<uint16_t>(s));
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
}

TEST(SoundChecks, WavParserReadsPcmAndRejectsWhatALoaderWouldMisread) {
    const std::vector<int16_t> pcm = {0, 1000, -1000, 32767};
    const ParseResult good = parseWav(makeWav(1, 2, 44100, 16, pcm, true));
    ASSERT_TRUE(good.clip) << good.error;
    EXPECT_EQ(good.clip->channels, 2);
    EXPECT_EQ(good.clip->frames(), 2u);
    EXPECT_EQ(good.clip->samples, pcm);

    struct Broken {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated = makeWav(1, 1, 22050, 16, pcm, false);
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> notWave = makeWav(1, 1, 22050, 16, pcm, false);
    notWave[8] = 'X';
    std::vector<uint8_t> oddData = makeWav(1, 2, 44100, 16, {1, 2, 3}, false);
    const Broken cases[] = {
        {"float samples", makeWav(3, 1, 44100, 16, pcm, false)},
        {"8-bit samples", makeWav(1, 1, 44100, 8, pcm, false)},
        {"odd sample rate", makeWav(1, 1, 48000, 16, pcm, false)},
        {"six channels", makeWav(1, 6, 44100, 16, pcm, false)},
        {"truncated file", truncated},
        {"not WAVE", notWave},
        {"half a stereo frame", oddData},
        {"no samples", makeWav(1, 1, 44100, 16, {}, false)},
    };
    for (const Broken& c : cases) {
        EXPECT_FALSE(parseWav(c.bytes).clip) << c.what;
    }
}

// ---- the game's files ----

class SoundFile : public testing::TestWithParam<SoundSpec> {
  protected:
    void SetUp() override {
        const fs::path path = soundsFolder() / (std::string(GetParam().name) + ".wav");
        ASSERT_TRUE(fs::is_regular_file(path)) << path << " is missing";
        ParseResult parsed = parseWav(readFile(path));
        ASSERT_TRUE(parsed.clip) << path << ": " << parsed.error;
        clip_ = std::move(*parsed.clip);
    }

    WavClip clip_;
};

TEST_P(SoundFile, LengthFitsWhereItPlays) {
    EXPECT_GE(clip_.seconds(), GetParam().minSeconds);
    EXPECT_LE(clip_.seconds(), GetParam().maxSeconds);
}

TEST_P(SoundFile, IsNormalisedWithoutClipping) {
    EXPECT_LE(longestFullScaleRun(clip_.samples), 1);
    EXPECT_LE(peakDbfs(clip_.samples), kMaxPeakDbfs);
    EXPECT_GE(peakDbfs(clip_.samples), kMinPeakDbfs);
}

std::string soundName(const testing::TestParamInfo<SoundSpec>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundFile, testing::ValuesIn(kSounds), soundName);

class LoopingSound : public SoundFile {};

TEST_P(LoopingSound, JoinsItsEndToItsStartWithoutAClick) {
    const bool soundsThroughout = GetParam().play == Play::kMusicLoop;
    for (int c = 0; c < clip_.channels; ++c) {
        EXPECT_EQ(seamFault(clip_.channel(c), clip_.sampleRate, soundsThroughout), "")
            << "channel " << c;
    }
}

std::vector<SoundSpec> loopingSounds() {
    std::vector<SoundSpec> loops;
    for (const SoundSpec& s : kSounds) {
        if (s.play != Play::kOnce) loops.push_back(s);
    }
    return loops;
}

INSTANTIATE_TEST_SUITE_P(Sounds, LoopingSound, testing::ValuesIn(loopingSounds()), soundName);

TEST(SoundAssets, EveryFileInTheSoundsFolderHasAnEntry) {
    std::set<std::string> known;
    for (const SoundSpec& s : kSounds) known.insert(s.name);
    ASSERT_TRUE(fs::is_directory(soundsFolder()));
    for (const auto& entry : fs::directory_iterator(soundsFolder())) {
        const fs::path& p = entry.path();
        EXPECT_EQ(p.extension(), ".wav") << p;
        EXPECT_TRUE(known.count(p.stem().string())) << p << " has no length range";
    }
}

}  // namespace
