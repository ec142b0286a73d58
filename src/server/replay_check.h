#pragma once
// Plays a submitted replay through the game itself, headless and without drawing, to its first
// game over, and reports what the inputs really scored and what the game did (the digest that
// tells one game from another). Runs in a child process of the server (see verifier.h), which
// caps its CPU time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daily/daily_day.h"
#include "server/play_digest.h"

namespace flagrunner::server {

struct CheckRequest {
    std::string replayPath;
    std::string assetsDir;   // empty: the game's own search
    std::string scratchDir;  // the game's data folder for this run, removed by the caller
    long maxFrames = 0;
};

struct CheckResult {
    bool accepted = false;
    std::string error;       // why not, for the player
    bool malformed = false;  // not a whole, intact replay file at all
    std::string gameHash;    // precheck: names the game played, whatever the file's other fields
    std::int32_t score = 0, round = 0;
    std::int64_t frames = 0;
    // Precheck: the day whose daily run the tape is (its every draw that day's reading), if any.
    std::optional<DailyDay> laidOutFor;
    // Verified: what the game did (see play_digest.h); the last mark is the game's key.
    std::vector<PlayMark> marks;
};

// Refusals that need no playing: not a replay, cut short, another build, other rates than the
// game's own, the autopilot's mark, control bits no build sets, longer than `maxFrames`.
CheckResult precheckReplay(const std::string& bytes, long maxFrames);
CheckResult checkReplay(const CheckRequest& request);

// "N hours" or "N minutes" of play at the game's own rate, for the refusals.
std::string playTime(std::int64_t frames);

// The line a child process hands back, and its reading.
std::string resultLine(const CheckResult& result);
CheckResult parseResultLine(const std::string& line);

}  // namespace flagrunner::server
