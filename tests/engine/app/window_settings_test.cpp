// The window's settings in the preference file: kept across runs, checked when read, and never
// at the cost of the other values stored there.
#include "engine/app/window_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/prefs.h"

namespace {

namespace fs = std::filesystem;

// Window settings are saved to a preference file, loaded again and fitted to a display, with these
// defaults expected wherever stored values are missing or unusable. The fixture gives each test
// its own folder and file, so a test can open the file twice or delete it to see whether a save
// writes. fitToDisplay is tested apart from the file, as plain values in and out.
const engine::WindowSettings kDefaults{false, 1280, 720, {}, {}};

class WindowSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name together keep tests apart even when they run at the
        // same time.
        dir_ = fs::temp_directory_path() /
               ("flagrunner_window_" + std::to_string(::getpid()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "prefs.txt").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string file_;
};

TEST_F(WindowSettingsTest, KeptAcrossRunsBesideTheHighScore) {
    {
        // The block ends this object before the file is opened again, so the values below must
        // have come through the file.
        engine::Prefs prefs(file_);
        ASSERT_TRUE(prefs.setInt("HighScores", 31400));
        ASSERT_TRUE(saveWindowSettings(prefs, {true, 1600, 900, -20, 40}));
    }
    engine::Prefs again(file_);
    const engine::WindowSettings got = loadWindowSettings(again, kDefaults);
    EXPECT_TRUE(got.fullscreen);
    EXPECT_EQ(got.width, 1600);
    EXPECT_EQ(got.height, 900);
    EXPECT_EQ(got.x, -20);
    EXPECT_EQ(got.y, 40);
    EXPECT_EQ(again.getInt("HighScores"), 31400);
}

TEST_F(WindowSettingsTest, NothingStoredOrOutOfRangeGivesTheDefaults) {
    engine::Prefs prefs(file_);
    engine::WindowSettings got = loadWindowSettings(prefs, kDefaults);
    EXPECT_FALSE(got.fullscreen);
    EXPECT_EQ(got.width, 1280);
    EXPECT_FALSE(got.x.has_value());

    // Hand-edited values with valid checksums: a window too small, too large, half a place.
    ASSERT_TRUE(prefs.setInts({{"WindowWidth", 10}, {"WindowHeight", 720}, {"WindowX", 5}}));
    got = loadWindowSettings(prefs, kDefaults);
    EXPECT_EQ(got.width, 1280);
    EXPECT_FALSE(got.x.has_value());
    ASSERT_TRUE(prefs.setInts({{"WindowWidth", 1 << 30}, {"WindowHeight", 720}}));
    EXPECT_EQ(loadWindowSettings(prefs, kDefaults).width, 1280);
}

TEST_F(WindowSettingsTest, UnchangedSettingsWriteNothing) {
    engine::Prefs prefs(file_);
    ASSERT_TRUE(saveWindowSettings(prefs, {false, 800, 600, 1, 2}));
    // The Prefs object still holds the values. Saving them again counts as success without
    // touching the disk, so the deleted file stays gone.
    fs::remove(file_);
    ASSERT_TRUE(saveWindowSettings(prefs, {false, 800, 600, 1, 2}));
    EXPECT_FALSE(fs::exists(file_)) << "a write would have made it again";
}

TEST(WindowFit, ARestoredWindowFitsTheDisplayItOpensOn) {
    const engine::DisplayArea hd{0, 0, 1920, 1040};  // 1920 x 1080 less a panel
    const struct {
        const char* why;
        engine::WindowSettings saved, fitted;
    } cases[] = {
        {"fits already", {false, 1280, 720, 100, 50}, {false, 1280, 720, 100, 50}},
        {"16384 squared, saved on no display this large",
         {false, 16384, 16384, 0, 0},
         {false, 1920, 1040, 0, 0}},
        {"hanging off the right and the bottom",
         {false, 1280, 720, 1800, 900},
         {false, 1280, 720, 640, 320}},
        {"above and left of the display", {false, 800, 600, -500, -40}, {false, 800, 600, 0, 0}},
        {"no place: centred, as before", {false, 4000, 3000, {}, {}}, {false, 1920, 1040, {}, {}}},
        {"smaller than the least window", {true, 10, 10, 5, 5}, {true, 320, 180, 5, 5}},
    };
    // A size is first brought within the display and the least window, then the place is moved to
    // keep it all visible. At 1800, 900 a window of 1280 x 720 would end at 3080, 1620, so it
    // moves to 1920 - 1280 = 640 and 1040 - 720 = 320. An absent place stays absent, and
    // fullscreen is carried over.
    for (const auto& c : cases) {
        const engine::WindowSettings got = engine::fitToDisplay(c.saved, hd);
        EXPECT_EQ(got.width, c.fitted.width) << c.why;
        EXPECT_EQ(got.height, c.fitted.height) << c.why;
        EXPECT_EQ(got.x, c.fitted.x) << c.why;
        EXPECT_EQ(got.y, c.fitted.y) << c.why;
        EXPECT_EQ(got.fullscreen, c.fitted.fullscreen) << c.why;
    }
    // An empty display area leaves even a size of 9000 as it was.
    const engine::WindowSettings unknown = engine::fitToDisplay({false, 9000, 9000, 1, 2}, {});
    EXPECT_EQ(unknown.width, 9000) << "no display known: nothing to fit to";
}

}  // namespace
