// The device's top ten: best first, a score enters only past the tenth, equal scores keep
// their order of arrival, and the table survives the preference file without touching the
// high score's key.
#include "leaderboard/local_scores.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/prefs.h"

using namespace flagrunner;

namespace {

std::string scratchFile(const char* name) {
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string("flagrunner-top-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + ".bak");
    return path.string();
}

TEST(LocalScores, KeepsTheTenBestInOrder) {
    LocalScores t;
    EXPECT_FALSE(t.qualifies(0)) << "a game that scored nothing enters no table";
    // Ten scores out of order, with 900 twice, fill the table exactly, so the next insert has to
    // push a row out.
    const int scores[] = {500, 900, 100, 900, 300, 700, 200, 800, 600, 400};
    for (int s : scores) EXPECT_GE(t.insert({"ABC", s}), 0) << s;
    ASSERT_EQ(t.entries().size(), 10u);
    EXPECT_EQ(t.entries().front().score, 900);
    EXPECT_EQ(t.entries().back().score, 100);
    EXPECT_FALSE(t.qualifies(100)) << "equalling the tenth is not enough";
    EXPECT_EQ(t.insert({"LOW", 50}), -1);
    // The two 900s hold places 0 and 1, so the newcomer gets 2. The 100 falls off the end and 200
    // becomes the tenth.
    EXPECT_EQ(t.insert({"NEW", 900}), 2) << "after the equal scores already there";
    EXPECT_EQ(t.entries().size(), 10u);
    EXPECT_EQ(t.entries().back().score, 200) << "the old tenth drops out";
    // By score alone 5000 would come first, so the -1 can only come from the initials.
    EXPECT_EQ(t.insert({"b4d", 5000}), -1) << "initials are three capitals";
}

TEST(LocalScores, SurvivesThePreferenceFileBesideTheHighScore) {
    const std::string path = scratchFile("prefs");
    {
        // The block ends this object's life before the same path is opened again, so the second
        // one has to read the file.
        engine::Prefs prefs(path);
        prefs.setInt("HighScores", 12345);
        LocalScores t;
        t.insert({"ZED", 4321});
        t.insert({"AAA", 100});
        ASSERT_TRUE(t.save(prefs));
    }
    engine::Prefs prefs(path);
    const LocalScores back = LocalScores::load(prefs);
    const std::vector<ScoreEntry> want = {{"ZED", 4321}, {"AAA", 100}};
    EXPECT_EQ(back.entries(), want);
    EXPECT_EQ(prefs.getInt("HighScores", 0), 12345) << "the high score's key is left alone";

    // A damaged row ends the table there rather than showing nonsense.
    prefs.setInt("TopInitials2", 26 * 26 * 26);
    // Three letters make 26 * 26 * 26 = 17576 codes, 0 to 17575, so this value is the first that
    // stands for no initials. Row 1 is still good and stays.
    EXPECT_EQ(LocalScores::load(prefs).entries().size(), 1u);
    // 0 is the valid code for AAA, so the row can now be turned down only for its score, 99999
    // under 4321.
    prefs.setInt("TopInitials2", 0);
    prefs.setInt("TopScore2", 99999);  // better than the row above it
    EXPECT_EQ(LocalScores::load(prefs).entries().size(), 1u);
}

TEST(LocalScores, InitialsPackIntoOneNumber) {
    for (const char* s : {"AAA", "ZZZ", "ZED", "ABC"})
        EXPECT_EQ(LocalScores::unpackInitials(LocalScores::packInitials(s)), s);
    // Since 0 is a real result, failure has to be reported as -1 and callers must not test for
    // zero.
    EXPECT_EQ(LocalScores::packInitials("AAA"), 0);
    for (const char* bad : {"", "AB", "abc", "A-C", "ABCD"})
        EXPECT_EQ(LocalScores::packInitials(bad), -1) << bad;
    EXPECT_EQ(LocalScores::unpackInitials(-1), "");
    EXPECT_EQ(LocalScores::unpackInitials(26 * 26 * 26), "");
}

// The table of save number n: every row differs from the rows of every other save, so a table
// torn between two saves matches none of them.
LocalScores tableNumber(int n) {
    LocalScores t;
    for (int row = 0; row < LocalScores::kSize; ++row)
        t.insert({LocalScores::unpackInitials((n * 11 + row) % (26 * 26 * 26)),
                  100000 - row * 1000 + n % 1000});
    return t;
}

TEST(LocalScores, AKillDuringASaveLeavesTheOldTableOrTheNewWhole) {
    const std::string path = scratchFile("kill");
    constexpr int kKills = 200;
    int oldKept = 0, newKept = 0, torn = 0;
    int done = 0;  // saves known to have finished before the last kill
    {
        engine::Prefs prefs(path);
        ASSERT_TRUE(tableNumber(0).save(prefs));
    }
    std::mt19937 random(22);
    for (int kill = 0; kill < kKills; ++kill) {
        // The child saves table after table until a timer of its own, a few saves' time long,
        // kills it with SIGKILL wherever it is: in a write, a flush, a rename or between them.
        const long microseconds = std::uniform_int_distribution<long>(1, 4000)(random);
        const pid_t child = ::fork();
        if (child == 0) {
            engine::Prefs prefs(path);
            ::signal(SIGALRM, [](int) { ::kill(::getpid(), SIGKILL); });
            itimerval timer{};
            timer.it_value.tv_usec = microseconds;
            ::setitimer(ITIMER_REAL, &timer, nullptr);
            for (int n = done + 1;; ++n) tableNumber(n).save(prefs);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        engine::Prefs prefs(path);
        ASSERT_TRUE(prefs.problem().empty()) << prefs.problem();
        const auto back = LocalScores::load(prefs).entries();
        // The save it should be, by the first row's score (fewer than 1,000 saves per kill).
        const int step =
            back.empty() ? 0 : ((back[0].score - 100000 - done % 1000) % 1000 + 1000) % 1000;
        const int found = back == tableNumber(done + step).entries() ? done + step : -1;
        if (found < 0) {
            ++torn;
            continue;
        }
        (found == done ? oldKept : newKept) += 1;
        done = found;
    }
    std::printf(
        "%d kills during top-ten saves: %d read back the old table, %d a new one, %d "
        "neither\n",
        kKills, oldKept, newKept, torn);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(oldKept + newKept, kKills);
    for (const char* leftover : {"", ".part"}) std::filesystem::remove(path + leftover);
}

TEST(LocalScores, AShorterTableLeavesNoStaleRowsBehind) {
    const std::string path = scratchFile("shorter");
    engine::Prefs prefs(path);
    ASSERT_TRUE(tableNumber(1).save(prefs));
    LocalScores two;
    two.insert({"ONE", 50});
    two.insert({"TWO", 40});
    ASSERT_TRUE(two.save(prefs));
    EXPECT_FALSE(prefs.hasKey("TopScore3"));
    EXPECT_FALSE(prefs.hasKey("TopInitials10"));
    EXPECT_EQ(LocalScores::load(engine::Prefs(path)).entries(), two.entries());
    std::filesystem::remove(path);
}

}  // namespace
