// Random numbers, the clock, the log and persistent preferences.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

// Runs the engine's random source, clock, log and preference store through small standalone
// checks. The preference tests share a fixture that gives each of them its own scratch folder, and
// most follow one path: put bytes on disk, build a Prefs on that path, then compare what it reads,
// reports and leaves in the folder. A second Prefs built on the same path stands for the next
// start of the program, so it shows what reached the disk rather than what the first object still
// holds in memory.
TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(12345), b(12345), c(54321);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float va = a.value();
        EXPECT_EQ(va, b.value());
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
    // A thousand draws make it practically certain that 0, 1, 2 and 3 all turn up; with the bounds
    // above, exactly four distinct values means the upper end is excluded and nothing inside is
    // missed.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(a.range(3, 3), 3);
    // An empty or reversed range gives back its first argument instead of failing.
    EXPECT_EQ(a.range(5, 2), 5);
}

TEST(Clock, FixedSourceAndTruncationToInt32) {
    Clock clock;
    EXPECT_GT(clock.ticks(), 630'000'000'000'000'000);  // after the year 2000
    clock.setFixed(0x1'2345'6789);
    EXPECT_EQ(clock.ticks(), 0x1'2345'6789);
    clock.advance(1);
    // One tick on makes 0x12345678A; dropping all but the low 32 bits leaves 0x2345678A.
    EXPECT_EQ(truncateTicks(clock.ticks()), 0x2345'678A);
    // With all 32 low bits set the result is -1 in two's complement, so truncation wraps into
    // negative numbers and does not clamp.
    EXPECT_EQ(truncateTicks(0xFFFF'FFFF), -1);
    EXPECT_EQ(truncateTicks(0x8000'0000), INT32_MIN);
}

TEST(Log, CaptureCollectsJoinedLinesAndSkipsWorkWhenUnwanted) {
    Log log;
    log.setPrintNothing();
    EXPECT_FALSE(log.wants(LogLevel::Debug));
    // Printing is off, so from here a line is wanted only because capture collects it, debug lines
    // included.
    log.startCapture();
    log.debug("selectDirection:", std::string("up"));
    log.info("count ", 3);
    EXPECT_EQ(log.captured(), (std::vector<std::string>{"selectDirection:up", "count 3"}));
}

// Gives each test an empty folder and the path of a preference file that does not exist yet. The
// folder name joins the process id and the test name, so tests running at the same time cannot
// touch each other's files, and leftovers under the same name are cleared first.
class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("flagrunner-prefs-" + std::to_string(::getpid()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "prefs.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void writeFile(const std::string& p, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so a Prefs built next sees
        // the whole text; binary mode keeps the bytes exactly as given.
        std::ofstream(p, std::ios::binary) << text;
    }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        Prefs prefs(path);
        // The result is an optional: false here means no value is stored, which differs from a
        // stored 0.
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
        EXPECT_FALSE(prefs.getInt("HighScores")) << "file: " << text.substr(0, 20);
    }
}

// The files beside the preference file whose names start with "prefs.txt.unreadable-".
std::vector<std::string> setAside(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("prefs.txt.unreadable-"))
            out.push_back(e.path().string());
    return out;
}

TEST_F(PrefsTest, WhatCannotBeReadIsSetAsideNeverOverwritten) {
    std::string good;
    {
        Prefs prefs(path);
        prefs.setInts({{"HighScores", 9000}, {"TopScore1", 500}});
        std::ifstream in(path);
        std::getline(in, good);  // HighScores, the first key in order
    }
    std::string flipped = good;
    // The key holds no 9, so this hits the value: 9000 becomes 7000 while the rest of the line,
    // checksum included, still belongs to 9000.
    flipped[flipped.find('9')] = '7';
    struct Case {
        const char* name;
        std::function<void()> make;
        std::optional<int> highScore;  // what is still read
    };
    // Nine characters of the good line leave "HighScore", cut inside the key. The 70000 extra
    // bytes pass 65536, and then even the intact first line is not read, unlike the noise case,
    // where the good line still counts.
    const Case cases[] = {
        {"a line cut short", [&] { writeFile(path, good.substr(0, 9) + "\nTopScore1=5"); }, {}},
        {"a flipped digit", [&] { writeFile(path, flipped + "\n"); }, {}},
        {"one damaged line among good ones", [&] { writeFile(path, good + "\nnoise\n"); }, 9000},
        {"over 64 KiB", [&] { writeFile(path, good + "\n" + std::string(70000, '#')); }, {}},
        {"a folder", [&] { std::filesystem::create_directory(path); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start with nothing set aside, or the count of one below would include
        // earlier cases. remove_all is needed because a case can leave a folder instead of a file.
        for (const auto& old : setAside(dir)) std::filesystem::remove_all(old);
        std::filesystem::remove_all(path);
        c.make();
        // Read before Prefs is built, since building it moves the unreadable file away from this
        // path. A folder has no bytes to compare and leaves this empty.
        const std::string before = std::filesystem::is_directory(path) ? "" : [&] {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        Prefs prefs(path);
        EXPECT_EQ(prefs.getInt("HighScores"), c.highScore);
        EXPECT_NE(prefs.problem().find("kept as " + path + ".unreadable-"), std::string::npos)
            << prefs.problem();
        const auto kept = setAside(dir);
        ASSERT_EQ(kept.size(), 1u);
        if (!before.empty()) {
            std::ifstream in(kept[0], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before)
                << "the original bytes are kept whole";
        }
        EXPECT_TRUE(prefs.setInt("HighScores", 100));
        EXPECT_EQ(Prefs(path).getInt("HighScores"), 100);
        EXPECT_TRUE(Prefs(path).problem().empty()) << "said once, at the start that found it";
    }
}

TEST_F(PrefsTest, AnOlderSaveStoppedBetweenItsRenamesLeavesTheBackupWhole) {
    writeFile(path + ".bak", Prefs::format({{"HighScores", 8000}, {"TopScore1", 7}}));
    Prefs prefs(path);
    EXPECT_EQ(prefs.getInt("HighScores"), 8000);
    EXPECT_EQ(prefs.getInt("TopScore1"), 7);
    EXPECT_TRUE(prefs.problem().empty());
    EXPECT_TRUE(prefs.setInt("HighScores", 8100));
    EXPECT_FALSE(std::filesystem::exists(path + ".bak")) << "once saved, the old copy goes";
    // While the main file exists, the backup is never mixed in.
    writeFile(path + ".bak", Prefs::format({{"TopScore2", 3}}));
    // The save above created the main file, so this backup, though well formed, is ignored.
    EXPECT_FALSE(Prefs(path).getInt("TopScore2"));
}

TEST_F(PrefsTest, AGroupIsReplacedInOneWrite) {
    Prefs prefs(path);
    ASSERT_TRUE(prefs.setInts({{"HighScores", 1}, {"TopScore1", 9}, {"TopScore2", 8}}));
    // Both Top keys fall under the prefix: TopScore1 becomes 10, TopScore2 is missing from the new
    // set and so disappears, and HighScores is left alone.
    ASSERT_TRUE(prefs.replaceGroup("Top", {{"TopScore1", 10}}));
    const auto back = Prefs::parse([&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    EXPECT_EQ(back, (std::map<std::string, int>{{"HighScores", 1}, {"TopScore1", 10}}));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// A full disk (a file size limit stands in for one): the write fails, the old file is whole
// and no part file is left; the failure is reported once.
TEST_F(PrefsTest, AFullDiskLeavesTheOldFileWholeAndSaysSoOnce) {
    {
        Prefs prefs(path);
        ASSERT_TRUE(prefs.setInt("HighScores", 1234));
    }
    // The size limit applies to a whole process and a lowered hard limit cannot normally be raised
    // again, so a child takes it. The child reports through its exit code, and leaves by _exit so
    // that it never runs the fixture's TearDown, which would delete the folder the parent still
    // checks.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Sixty-four bytes hold the single old entry but not twenty more. With SIGXFSZ ignored, a
        // write past the limit returns an error instead of killing the child.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Prefs prefs(path);
        std::map<std::string, int> many;
        for (int i = 0; i < 20; ++i) many["TopScore" + std::to_string(i)] = i;
        const bool first = !prefs.setInts(many) && prefs.firstFailure("top ten");
        const bool again = !prefs.setInt("HighScores", 99) && prefs.firstFailure("top ten");
        const bool told = prefs.lastError().find("File too large") != std::string::npos;
        ::_exit(first && !again && told ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal fails here too, not just one with a non-zero exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Prefs after(path);
    EXPECT_EQ(after.getInt("HighScores"), 1234);
    EXPECT_TRUE(after.problem().empty());
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST_F(PrefsTest, WithoutADataFolderValuesLiveInMemoryAndWritesFail) {
    Prefs prefs("");
    EXPECT_FALSE(prefs.setInt("HighScores", 5));
    EXPECT_EQ(prefs.getInt("HighScores"), 5);
    EXPECT_EQ(prefs.lastError(), "no data folder to save into");
    EXPECT_TRUE(prefs.firstFailure("high score"));
    EXPECT_FALSE(prefs.firstFailure("high score")) << "a failure is told once for each kind";
    EXPECT_TRUE(prefs.firstFailure("top ten"));
}

TEST_F(PrefsTest, UnwritableFolderReportsFailureAndKeepsTheValueInMemory) {
    // The parent folder is never created, and saving does not create it either.
    Prefs prefs((dir / "no-such-folder" / "prefs.txt").string());
    EXPECT_FALSE(prefs.setInt("HighScores", 5));
    EXPECT_EQ(prefs.getInt("HighScores"), 5);
}

}  // namespace
