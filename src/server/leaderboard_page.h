#pragma once
// The leaderboard's own page, served at /leaderboard: the best scores of all time, today and
// this week, each with its replay to download and watch with `flagrunner --replay FILE`.

namespace flagrunner::server {

const char* leaderboardPage();

}  // namespace flagrunner::server
