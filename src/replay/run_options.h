#pragma once
// The options the game adds to the engine's command line: playing itself, recording a replay,
// playing one back, and the soak report.

#include <optional>
#include <string>

#include "engine/app/command_line.h"

namespace flagrunner::replay {

struct RunOptions {
    bool autoplay = false;    // the game plays itself (the title starts games, an autopilot drives)
    bool oneGame = false;     // stop at the first game over
    std::string recordPath;   // write a replay of this run here
    std::string replayPath;   // play back this replay
    bool soakReport = false;  // at the end, report rounds reached, time per round, peak memory
    std::string server;       // the world leaderboard's address (else FLAGRUNNER_SERVER)
    std::optional<bool> onlineScores;  // for this run, whatever the menu says
    bool autoplaySubmits = false;      // autoplay's games go to the leaderboard as the player's
    bool daily = false;                // every game is the day's daily run
    std::string layoutReportPath;      // at the end, write the screen's layout here as JSON
};

// "bad --server address 'http://...': the port must be ...", the address shortened and made
// printable.
std::string badServerAddress(const std::string& source, const std::string& url,
                             const std::string& why);

// The command line's entries for `options`, which must outlive the parse.
engine::CommandLineExtension runOptionsOnCommandLine(RunOptions& options);

}  // namespace flagrunner::replay
