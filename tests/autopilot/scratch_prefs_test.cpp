// A run the player does not play keeps its preferences in memory: the player's file is read for
// the high score shown, never written, and nothing else lands in the data folder.
#include "autopilot/scratch_prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/core/world.h"
#include "flow/settings.h"

namespace {

namespace fs = std::filesystem;

// Gives bare names, not paths, so the test can compare the result with a literal list. Directory
// order is unspecified, which does not matter while one name is expected.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ScratchPrefs, HeldInMemoryAndThePlayersFileNeverWritten) {
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("flagrunner-scratch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string key = flagrunner::Settings::kHighScoreKey;
    {
        engine::Prefs real((dir / "prefs.txt").string());
        ASSERT_TRUE(real.setInt(key, 700));
        // Taken after the 700 is stored, so a later save to the file would show as a changed write
        // time.
        const auto before = fs::last_write_time(dir / "prefs.txt");
        engine::World world;
        world.setPrefs(&real);
        {
            // The inner block ends this object's life, and the check after it needs that: its end
            // must put the world's pointer back to `real`.
            flagrunner::ScratchPrefs scratch(world);
            ASSERT_NE(world.prefs(), &real);
            EXPECT_EQ(world.prefs()->getInt(key), 700) << "the player's high score is shown";
            EXPECT_TRUE(world.prefs()->setInt(key, 9000));
            EXPECT_TRUE(world.prefs()->setInt("Round", 12));
            EXPECT_EQ(world.prefs()->getInt(key), 9000);
            EXPECT_EQ(filesIn(dir), std::vector<std::string>{"prefs.txt"}) << "nothing on disk";
        }
        EXPECT_EQ(world.prefs(), &real);
        EXPECT_EQ(real.getInt(key), 700);
        EXPECT_EQ(fs::last_write_time(dir / "prefs.txt"), before);
    }
    // A new Prefs reads the file afresh, so the 700 is checked on disk and not just in the memory
    // of `real`.
    EXPECT_EQ(engine::Prefs((dir / "prefs.txt").string()).getInt(key), 700);
    fs::remove_all(dir);
}

}  // namespace
