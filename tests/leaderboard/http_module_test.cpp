// The HTTP module is loaded from the game's own folder only, never by a bare or relative name.
#include "leaderboard/http_module.h"

#include <gtest/gtest.h>

using flagrunner::httpModuleCandidates;

TEST(HttpModule, LooksOnlyInTheGamesOwnFolder) {
    const auto installed = httpModuleCandidates("/usr/games/");
    ASSERT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed[0], "/usr/games/flagrunner-http.so");
    for (const std::string& file : installed) EXPECT_EQ(file.front(), '/') << file;
    for (const char* unknown : {"", "games/", "./", "/usr/games"})
        EXPECT_TRUE(httpModuleCandidates(unknown).empty()) << '"' << unknown << '"';
}
