// A stored high score the game could never have written (below 0, or beyond the largest score
// it shows) counts as absent, as a damaged one does: the game starts from the default.
#include <gtest/gtest.h>

#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

TEST(HighScore, OutsideWhatTheGameCanShowCountsAsAbsent) {
    struct Case {
        int stored;
        int shown;
    };
    for (const Case c :
         {Case{-5, Settings::kDefaultHighScore}, Case{2147483647, Settings::kDefaultHighScore},
          Case{Settings::kMaxHighScore + 1, Settings::kDefaultHighScore},
          Case{Settings::kMaxHighScore, Settings::kMaxHighScore}, Case{12345, 12345}}) {
        GameHarness g(1);
        ASSERT_TRUE(g.prefs().setInt(Settings::kHighScoreKey, c.stored));
        g.frames(2);
        EXPECT_EQ(g.settings().HighScores, c.shown) << "stored " << c.stored;
        EXPECT_EQ(g.prefs().getInt(Settings::kHighScoreKey), c.shown) << "stored " << c.stored;
    }
}

}  // namespace
