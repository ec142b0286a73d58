// The replay file: what is written reads back the same, and a file that is intact except for
// an impossible header is refused before anything is sized from it.
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace flagrunner::replay;

namespace {

// A valid replay that the tests below alter. The ending's frame count has to match the three
// entries in frames, or decodeReplay refuses the sample, so change them together.
ReplayData sample() {
    ReplayData d;
    d.build = "test";
    d.logicRate = 30;
    d.physicsRate = 66;
    d.frameSeconds = 1.0 / 30;
    d.scene = "Start";
    d.storedHighScore = 12345;
    d.clockReadings = {638'000'000'000'000'000LL, -1, 42};
    d.frames = {{0x0001, 0x0105}, {0x00ff, 0x0000}, {0x0140, 0x0080}};
    d.ending = {5500, 12345, 2, 3, 3};
    return d;
}

// The 32-bit FNV-1a hash, computed here apart from the encoder. The loop variable must be
// unsigned: a signed byte of 0x80 or more would be sign-extended and change the upper bits of the
// hash.
std::uint32_t fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Rewrites the checksum so that only the change under test is wrong.
std::string resealed(std::string bytes) {
    // The checksum is the last four bytes and covers everything before them.
    const std::uint32_t h = fnv1a(bytes.substr(0, bytes.size() - 4));
    // Stored lowest byte first: a hash of 0x11223344 is written as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(h >> (8 * i));
    return bytes;
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    const ReplayData d = sample();
    std::string error;
    auto back = decodeReplay(encodeReplay(d), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->build, d.build);
    EXPECT_EQ(back->logicRate, d.logicRate);
    EXPECT_EQ(back->scene, d.scene);
    EXPECT_EQ(back->storedHighScore, d.storedHighScore);
    EXPECT_EQ(back->clockReadings, d.clockReadings);
    ASSERT_EQ(back->frames.size(), d.frames.size());
    for (std::size_t i = 0; i < d.frames.size(); ++i) {
        EXPECT_EQ(back->frames[i].afterInput, d.frames[i].afterInput);
        EXPECT_EQ(back->frames[i].atFrameEnd, d.frames[i].atFrameEnd);
    }
    EXPECT_EQ(back->ending, d.ending);

    ReplayData none = d;
    // The score is optional, so an absent one must come back absent and not as zero.
    none.storedHighScore.reset();
    EXPECT_FALSE(decodeReplay(encodeReplay(none), error)->storedHighScore)
        << "no stored score stays none";
}

TEST(ReplayFile, RefusesSealedFilesWithImpossibleContents) {
    const std::string good = encodeReplay(sample());
    // These offsets hold for this sample only. The build name "test" takes bytes 14 to 17, which
    // puts the logic rate at 18, so a longer build or scene name in sample() moves everything
    // after it.
    constexpr std::size_t kVersionAt = 8, kBuildLengthAt = 12, kLogicRateAt = 18;
    constexpr std::size_t kSceneLengthAt = 42;
    // Comes to 54: the two-byte length at 42, the five letters of "Start", and five more bytes
    // before the clock count.
    const std::size_t readingsAt = kSceneLengthAt + 2 + 5 + 1 + 4;
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    // Numbers are written lowest byte first, so 0x40 in the eighth byte is 2^62. That many
    // eight-byte readings would need 2^65 bytes, which wraps to 0 in 64 bits, so a limit checked
    // by multiplying would not notice it.
    const Case cases[] = {
        {"another version", kVersionAt, {3, 0, 0, 0}, "unsupported version"},
        {"a build name longer than allowed", kBuildLengthAt, {0xff, 0}, "bad header"},
        {"a logic rate of zero", kLogicRateAt, {0, 0, 0, 0, 0, 0, 0, 0}, "bad header"},
        {"a scene name longer than the file", kSceneLengthAt, {0xff, 0xff}, "bad header"},
        {"a clock count of 2^62", readingsAt, {0, 0, 0, 0, 0, 0, 0, 0x40}, "truncated or damaged"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        // Overwrites in place, so the file keeps its length and the later fields stay where they
        // were.
        std::memcpy(bytes.data() + c.at, c.bytes.data(), c.bytes.size());
        std::string error;
        EXPECT_FALSE(decodeReplay(resealed(bytes), error)) << c.what;
        // The message shows which check refused the file; a bare failure could come from a
        // different one.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    ReplayData wrongEnding = sample();
    // This one goes through the encoder, so its checksum is right and just the count, 99 against
    // three frames, is wrong.
    wrongEnding.ending.frames = 99;
    std::string error;
    EXPECT_FALSE(decodeReplay(encodeReplay(wrongEnding), error))
        << "the ending's frame count is the file's";
}

// Files from before the build name read as they did, with no build name.
TEST(ReplayFile, ReadsVersionOneFiles) {
    ReplayData d = sample();
    // The name has to be empty before the erase below, which removes just its two length bytes;
    // any letters would stay behind and be read as the next field.
    d.build.clear();
    std::string bytes = encodeReplay(d);
    bytes.erase(12, 2);  // the empty build name's length
    // The lowest byte of the version number. It lies before the erased bytes, so the erase has not
    // moved it.
    bytes[8] = 1;
    std::string error;
    auto back = decodeReplay(resealed(bytes), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->build.empty());
    EXPECT_EQ(back->clockReadings, d.clockReadings);
    EXPECT_EQ(back->ending, d.ending);
}

}  // namespace
