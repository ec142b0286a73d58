// Random numbers, the clock, the log and persistent preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

// Checks four small services by themselves, without a World: seeded random numbers, the tick
// clock, the log and the preferences file. The first three are tested on plain local objects. The
// preference tests share a fixture that gives each test an empty folder, and they open new Prefs
// objects on the same path to prove that a value came from disk. Several of them damage or remove
// the main file between those openings to reach the backup.
TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(12345), b(12345), c(54321);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float va = a.value();
        EXPECT_EQ(va, b.value());
        // Accumulated over all draws, since two different seeds may still agree on a single value.
        differs |= va != c.value();
        EXPECT_GE(va, 0.0f);
        EXPECT_LE(va, 1.0f);
    }
    EXPECT_TRUE(differs);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int r = a.range(0, 4);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 4);
        seen.insert(r);
    }
    // Four distinct values within the bounds show that 0 to 3 all occur and that the upper bound
    // is excluded.
    EXPECT_EQ(seen.size(), 4u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(a.range(3, 3), 3);
    EXPECT_EQ(a.range(5, 2), 5);
}

TEST(Clock, FixedSourceAndTruncationToInt32) {
    Clock clock;
    EXPECT_GT(clock.ticks(), 630'000'000'000'000'000);  // after the year 2000
    clock.setFixed(0x1'2345'6789);
    EXPECT_EQ(clock.ticks(), 0x1'2345'6789);
    clock.advance(1);
    // The sum is 0x1'2345'678A, and truncation keeps the low 32 bits, 0x2345678A. The two cases
    // below have the top bit set, so they come out negative.
    EXPECT_EQ(truncateTicks(clock.ticks()), 0x2345'678A);
    EXPECT_EQ(truncateTicks(0xFFFF'FFFF), -1);
    EXPECT_EQ(truncateTicks(0x8000'0000), INT32_MIN);
}

TEST(Log, CaptureCollectsJoinedLinesAndSkipsWorkWhenUnwanted) {
    Log log;
    log.setPrintNothing();
    EXPECT_FALSE(log.wants(LogLevel::Debug));
    // Capture starts after the wants check, and it collects lines even though printing is switched
    // off.
    log.startCapture();
    log.debug("selectDirection:", std::string("up"));
    log.info("count ", 3);
    EXPECT_EQ(log.captured(), (std::vector<std::string>{"selectDirection:up", "count 3"}));
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("flagrunner-prefs-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run may have left under the same name, so each test
        // starts from an empty folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "prefs.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void writeFile(const std::string& p, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // Prefs opens it. Binary mode keeps newlines as given.
        std::ofstream(p, std::ios::binary) << text;
    }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        Prefs prefs(path);
        EXPECT_FALSE(prefs.getInt("HighScores"));
        EXPECT_TRUE(prefs.setInt("HighScores", 12340));
        EXPECT_TRUE(prefs.setInt("HighScores", 15000));
    }
    // The first object is gone by now, so 15000 can only come from the file.
    Prefs again(path);
    EXPECT_EQ(again.getInt("HighScores"), 15000);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(PrefsTest, MissingEmptyOrCorruptFilesReadAsAbsent) {
    const std::string cases[] = {
        "",                          // empty
        "\x00\xff\x13garbage\n",     // binary noise
        "HighScores=99999\n",        // no checksum
        "HighScores=1x;00000000\n",  // bad number, bad sum
        std::string(200000, 'A'),    // far too long
    };
    for (const auto& text : cases) {
        writeFile(path, text);
        Prefs prefs(path);
        // Cut to 20 characters so that the 200000-character case does not flood the failure
        // message.
        EXPECT_FALSE(prefs.getInt("HighScores")) << "file: " << text.substr(0, 20);
    }
}

TEST_F(PrefsTest, HalfWrittenOrDamagedFileFallsBackToThePreviousValue) {
    {
        Prefs prefs(path);
        prefs.setInt("HighScores", 8000);
        prefs.setInt("HighScores", 9000);  // 8000 now lives in the backup
    }
    std::string good;
    {
        std::ifstream in(path);
        // getline drops the newline, which is why the flipped line gets one back before it is
        // written.
        std::getline(in, good);
    }
    // Cut mid-line, as a crash during a non-atomic write would leave it.
    writeFile(path, good.substr(0, good.size() / 2));
    // Each check builds a new Prefs, so no value remembered in memory can hide a failed read.
    EXPECT_EQ(Prefs(path).getInt("HighScores"), 8000);
    // A flipped digit fails the checksum.
    std::string flipped = good;
    // The first 9 belongs to the value, so 9000 becomes 7000 while the stored checksum stays the
    // same.
    flipped[flipped.find('9')] = '7';
    writeFile(path, flipped + "\n");
    EXPECT_EQ(Prefs(path).getInt("HighScores"), 8000);
    // Main file gone (a stop between the two renames): the backup still holds the value.
    std::filesystem::remove(path);
    EXPECT_EQ(Prefs(path).getInt("HighScores"), 8000);
}

TEST_F(PrefsTest, UnwritableFolderReportsFailureAndKeepsTheValueInMemory) {
    // SetUp creates only dir, so the folder for this path is missing and the write fails. The
    // value must still be readable from the same object.
    Prefs prefs((dir / "no-such-folder" / "prefs.txt").string());
    EXPECT_FALSE(prefs.setInt("HighScores", 5));
    EXPECT_EQ(prefs.getInt("HighScores"), 5);
}

}  // namespace
