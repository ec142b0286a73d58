#pragma once
// DailyRun: the day's shared run, for the app's life (a world service). DAILY RUN on the title
// arms it; the play scene it opens is laid out from the day's clock reading (midnight UTC), so
// every player's rounds are alike that day. The first run of a day counts; later ones the same
// day are practice. The device keeps the player's record of daily runs in the preferences.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "daily/daily_day.h"
#include "daily/daily_record.h"

namespace engine {
class World;
}

namespace flagrunner {

struct DailyAttempt {
    DailyDay day;
    bool practice = false;  // the day's run was already played on this device
};

// How one round of the run went, for the result's line of squares.
struct DailyRound {
    int round = 0;
    int livesLost = 0;
    bool cleared = false;
};

class DailyRun {
  public:
    // Hooks into the world's scene switches and frames (after whatever is hooked already).
    static DailyRun& attach(engine::World& world);
    static DailyRun* of(const engine::World& world);

    // Seconds since the Unix epoch, UTC; the system clock unless a test sets another.
    std::function<std::int64_t()> utcSeconds = utcSecondsNow;

    // Every game is the daily run (the command line's --daily), not just the one armed.
    bool everyGame = false;
    // The next play scene is the daily run of the day it is now.
    void arm();
    bool armed() const { return armed_; }
    // The daily run in play, or the one that ended last (until another game starts).
    const std::optional<DailyAttempt>& attempt() const { return attempt_; }
    // Whether the run in play (or that ended last) is still in the play scene.
    bool playing() const { return playing_; }
    const std::vector<DailyRound>& rounds() const { return rounds_; }
    // The last game's end: its score and round; set once the run has ended.
    struct Ending {
        int score = 0;
        int round = 0;
    };
    const std::optional<Ending>& ending() const { return ending_; }
    // The rank the day's board gave the run that ended last, once the server has listed it.
    const std::optional<int>& rank() const { return rank_; }
    // The server listed a daily run of `day` at `rank`: kept as the best rank when it is.
    void listed(engine::World& world, DailyDay day, int rank);
    // A capture of the screen just after the run's last crash (in the data folder), once asked.
    const std::string& momentPath() const { return momentPath_; }
    // Whether the title has shown the ended run's result (it shows it once).
    bool resultShown = false;

  private:
    void sceneSwitched(engine::World& world, const std::string& scene);
    void atFrameEnd(engine::World& world);
    void finishRun(engine::World& world);

    bool armed_ = false;
    bool playing_ = false;
    std::optional<DailyAttempt> attempt_;
    std::optional<Ending> ending_;
    std::vector<DailyRound> rounds_;
    int lastLives_ = 0;
    int lastScore_ = 0;
    int framesSinceLastCrash_ = -1;
    std::optional<int> rank_;
    std::string momentPath_;
};

}  // namespace flagrunner
