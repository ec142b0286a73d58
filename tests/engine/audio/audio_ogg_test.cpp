// Ogg Vorbis clips, as the browser build packs its sounds: found in place of a missing WAV,
// timed from their own headers without a device and from the decoded samples with one, and
// damaged files turned away with the file and the fault named.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// One short Ogg Vorbis fixture is loaded, timed and played through an AudioSystem, then its bytes
// are altered to see which faults are reported. The OggClip tests run twice, with a device and
// without, since length comes from decoded samples in one case and from the headers in the other.
// The OggVorbisInfo tests need no audio system: pagesOf finds the page boundaries, and damage is
// placed relative to them. All expected times follow from the fixture's frame count and rate.
constexpr float kFrame = 1.0f / 60.0f;
// tests/fixtures/audio/Sounds/chirp.ogg (make_fixtures.py): 4410 frames at 11025 Hz, mono.
constexpr int kChirpFrames = 4410;
constexpr int kChirpFrequency = 11025;
// 4410 frames / 11025 frames a second.
constexpr double kChirpSeconds = 0.4;
// The device resamples to its own rate, which may round the last frame either way.
constexpr double kDeviceLengthTolerance = 0.001;

// Cuts the last folder off the assets path to reach the source tree, where the tests' own fixtures
// are kept.
std::string fixtureRoot() {
    const std::string assets = FLAGRUNNER_SOURCE_ASSETS;
    return assets.substr(0, assets.find_last_of('/')) + "/tests/fixtures/audio";
}

// A file that can't be opened gives an empty string; for the chirp, the page count asserted by the
// tests then fails.
std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string chirpBytes() {
    return readBytes(fixtureRoot() + "/Sounds/chirp.ogg");
}

// Byte offsets of the fixture's pages: its identification header, its comment and setup
// headers, then one page of audio that ends the stream.
struct Page {
    std::size_t at;
    std::size_t size;
};

// An Ogg page has a 27-byte header whose last byte counts the segments, then one length byte for
// each segment, then the data. A page with one segment of 30 bytes is 27 + 1 + 30 = 58 long, so
// the next starts 58 further on. Lengths are read as unsigned, or those above 127 would count as
// negative.
std::vector<Page> pagesOf(const std::string& bytes) {
    std::vector<Page> pages;
    // Stops once fewer bytes remain than a page header needs.
    for (std::size_t at = 0; at + 27 <= bytes.size();) {
        const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += static_cast<unsigned char>(bytes[at + 27 + i]);
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

class OggClip : public ::testing::TestWithParam<bool> {
  protected:
    OggClip() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless, unless the caller chose a driver
        world.log().setPrintNothing();
        world.log().startCapture();
        // The world owns the system; the fixture keeps a plain pointer, valid as long as the world
        // is. The test parameter says whether to open a device.
        audio = &world.setService(
            std::make_shared<AudioSystem>(world, AudioSettings{fixtureRoot(), GetParam()}));
    }

    World world;
    AudioSystem* audio = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Audio, OggClip, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Device" : "NoDevice"; });

TEST_P(OggClip, IsFoundWhereNoWavIsAndTimedLikeOne) {
    EXPECT_EQ(audio->fileFor("Sounds/chirp"), fixtureRoot() + "/Sounds/chirp.ogg");
    EXPECT_EQ(audio->fileFor("Sounds/beep"), fixtureRoot() + "/Sounds/beep.wav");
    EXPECT_EQ(audio->fileFor("Sounds/missing"), fixtureRoot() + "/Sounds/missing.wav")
        << "with neither file the WAV is the one named in the error";

    AudioClip* clip = audio->clip("Sounds/chirp");
    ASSERT_NE(clip, nullptr) << world.lastError();
    ASSERT_TRUE(audio->load(*clip)) << world.lastError();
    EXPECT_EQ(clip->file, fixtureRoot() + "/Sounds/chirp.ogg");
    EXPECT_EQ(clip->frequency, kChirpFrequency);
    EXPECT_EQ(clip->channels, 1);
    // Without a device the clip still has its format and length but no decoded samples.
    EXPECT_EQ(clip->chunk != nullptr, GetParam()) << "decoded for the device only";
    if (GetParam()) {
        EXPECT_NEAR(clip->length, kChirpSeconds, kDeviceLengthTolerance);
        EXPECT_GT(clip->chunk->alen, 0u);
    } else {
        // Exact, because the length comes from the frame count and rate in the file with no
        // resampling.
        EXPECT_DOUBLE_EQ(clip->length, kChirpSeconds);
    }

    // A source plays it for its length, as it would a WAV.
    auto& source = world.createObject("Speaker").addComponent<AudioSource>();
    source.clip = clip;
    source.play();
    // The clip lasts 0.4 s, so 21 frames end before it does and six more, 27 in all, pass its end.
    // Both modes must agree on this.
    for (int i = 0; i < 21; ++i) world.runFrame(kFrame);  // 0.35 s
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(audio->channelPlaying(audio->channelOf(source)), true);
    for (int i = 0; i < 6; ++i) world.runFrame(kFrame);  // 0.45 s
    EXPECT_FALSE(source.isPlaying());
}

TEST_P(OggClip, ADamagedFileIsRefusedWithItsNameAndTheFault) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("flagrunner-ogg-" + std::to_string(getpid()));
    fs::create_directories(dir / "Sounds");
    const std::string bytes = chirpBytes();
    const std::vector<Page> pages = pagesOf(bytes);
    // Asserted before pages[2] is used, since a missing or different fixture would leave that
    // index out of range.
    ASSERT_EQ(pages.size(), 3u);
    {
        // The inner block closes the stream, so the cut file is fully written before it is loaded.
        std::ofstream out(dir / "Sounds" / "cut.ogg", std::ios::binary);
        out << bytes.substr(0, pages[2].at + 40);  // into the audio page
    }
    const std::string file = (dir / "Sounds" / "cut.ogg").string();
    std::string error;
    EXPECT_EQ(loadAudioClip("Sounds/cut", file, audio->hasDevice(), error), nullptr);
    // The message has to hold both the full path and the particular fault.
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find("not a readable Ogg Vorbis file (the file is cut short)"),
              std::string::npos)
        << error;
    fs::remove_all(dir);
}

TEST(OggVorbisInfo, ReadsTheFormatAndLengthFromTheHeaders) {
    std::string error;
    const auto info = readOggVorbisInfo(chirpBytes(), error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->frequency, kChirpFrequency);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->frames, static_cast<std::uint64_t>(kChirpFrames));
}

TEST(OggVorbisInfo, RefusesWhatWouldBeMistimedOrUnplayable) {
    const std::string good = chirpBytes();
    const std::vector<Page> pages = pagesOf(good);
    ASSERT_EQ(pages.size(), 3u);
    const Page& id = pages[0];
    const Page& last = pages[2];
    // Skips the 27-byte page header and its single length byte to reach the Vorbis identification
    // header.
    const std::size_t idBody = id.at + 27 + 1;  // one segment on the first page

    // Each call changes one byte in a copy, so the good bytes stay as they are for the next case.
    auto with = [&good](std::size_t at, char value) {
        std::string b = good;
        b[at] = value;
        return b;
    };
    std::string secondStream = good;
    // An exclusive or with a non-zero value is certain to change the byte, so the last page no
    // longer belongs to the first page's stream.
    secondStream[last.at + 14] ^= 0x55;  // the serial number
    // Joins page 0 straight to page 2, leaving a gap in the page numbers, which count from 0.
    std::string noSetupPage = good.substr(0, pages[1].at) + good.substr(last.at);
    // Byte 5 of a page header holds its flags, among them the one that marks the end of the
    // stream.
    std::string noEndFlag = with(last.at + 5, 0);
    std::string noGranules = good;
    // Bytes 6 to 13 hold the granule position, and all ones is Ogg's mark for a page on which no
    // packet ends. With that on every page there is no position to take a length from.
    for (const Page& p : pages)
        for (int i = 0; i < 8; ++i) noGranules[p.at + 6 + static_cast<std::size_t>(i)] = '\xff';

    struct Case {
        const char* what;
        std::string bytes;
        const char* fault;
    };
    // Offsets from idBody follow the identification header: the name from 1, the version at 7, the
    // channels at 11 and a four-byte rate at 12, lowest byte first. Clearing just the first rate
    // byte would turn 11025 into 11008, still a usable rate, so the other three are cleared too. A
    // cut 10 bytes into the last page leaves less than a header, which is reported as damage and
    // not as a file cut short.
    const Case cases[] = {
        {"empty", "", "not an Ogg file"},
        {"a WAV", readBytes(fixtureRoot() + "/Sounds/beep.wav"), "not an Ogg file"},
        {"cut inside the audio page", good.substr(0, last.at + 40), "cut short"},
        {"cut inside a page header", good.substr(0, last.at + 10), "page 2 is damaged"},
        {"cut at a page boundary", good.substr(0, last.at), "no last page"},
        {"last page lost its end flag", noEndFlag, "no last page"},
        {"not Vorbis", with(idBody + 1, 'V'), "not Vorbis"},
        {"no channels", with(idBody + 11, 0), "no usable sample format"},
        {"no sample rate", with(idBody + 12, 0).replace(idBody + 13, 3, 3, '\0'),
         "no usable sample format"},
        {"an unknown Vorbis version", with(idBody + 7, 1), "no usable sample format"},
        {"a second stream", secondStream, "more than one stream"},
        {"a page missing", noSetupPage, "page 1 is missing"},
        {"garbage after the last page", good + "junk", "is damaged"},
        {"no page ends a packet", noGranules, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto info = readOggVorbisInfo(c.bytes, error);
        // An empty fault marks the one case that must be accepted.
        if (*c.fault == '\0') {
            // Readable, but with no frames: the loader turns it away as holding no samples.
            ASSERT_TRUE(info) << c.what << ": " << error;
            EXPECT_EQ(info->frames, 0u) << c.what;
            continue;
        }
        EXPECT_FALSE(info) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
