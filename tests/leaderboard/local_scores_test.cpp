// The device's top ten: best first, a score enters only past the tenth, equal scores keep
// their order of arrival, and the table survives the preference file without touching the
// high score's key.
#include "leaderboard/local_scores.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/prefs.h"

using namespace flagrunner;

namespace {

// The name depends only on the argument and the run's seed, so a run can meet the file an earlier
// one left. That file and its .bak neighbour are deleted first, or old scores would mix with the
// new ones. Removing a path that does not exist is no error.
std::string scratchFile(const char* name) {
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string("flagrunner-top-") + name + "-" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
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

}  // namespace
