/*
 * Splits a long run into rounds measured in game time, then turns them into report lines and a
 * pass or fail. observe() runs once a frame and notices a new game or round by comparing the
 * current Settings with what it saw before, closing the old round before opening the next. text()
 * sums closed rounds only, while healthy() judges the longest time seen, which includes a round
 * still in progress.
 */
#include "replay/soak_report.h"

#include <algorithm>
#include <cstdio>
#include <map>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

#include "engine/core/world.h"
#include "flow/settings.h"

namespace flagrunner::replay {

long peakMemoryKb() {
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
#if defined(__APPLE__)
    return usage.ru_maxrss / 1024;  // bytes there
#else
    // Linux already reports this in kilobytes.
    return usage.ru_maxrss;
#endif
#else
    return 0;
#endif
}

void SoakReport::observe(const engine::World& world) {
    const Settings* s = Settings::control.get();
    const double now = world.time().time;
    // Files the round under the current games_, round_ and start time, so it must run before any
    // of them changes.
    auto close = [&] {
        rounds_.push_back({games_, round_, now - roundStart_, objectsAtStart_, routinesAtStart_});
    };
    auto open = [&] {
        round_ = s->Round;
        roundStart_ = now;
        counted_ = false;
        objectsAtStart_ = routinesAtStart_ = 0;
    };
    if (!s) {
        if (game_) close();
        game_ = nullptr;
        return;
    }
    // The controller's address tells one game from the next. The old round is closed before games_
    // goes up, so game 1's last round is not filed under game 2.
    if (s != game_) {
        if (game_) close();
        game_ = s;
        ++games_;
        open();
    } else if (s->Round != round_) {
        close();
        open();
    }
    // Counted once the round is laid out and in play, when the last one's leftovers are gone.
    if (!counted_ && s->isGameStart) {
        counted_ = true;
        objectsAtStart_ = world.objectCount();
        routinesAtStart_ = world.routineCount();
    }
    // Updated on every observed frame, so a round that never ends still shows up in healthy().
    longest_ = std::max(longest_, now - roundStart_);
    bestRound_ = std::max(bestRound_, s->Round);
}

std::string SoakReport::text() const {
    struct Figures {
        int played = 0;
        double total = 0, longest = 0;
    };
    std::map<int, Figures> byRound;
    double total = 0;
    // Seeded from the first round, because a minimum started at 0 would stay 0. A round that
    // closed before play began counts as 0 objects.
    std::size_t fewest = rounds_.empty() ? 0 : rounds_.front().objectsAtStart, most = fewest;
    for (const Round& r : rounds_) {
        Figures& f = byRound[r.number];
        ++f.played;
        f.total += r.seconds;
        f.longest = std::max(f.longest, r.seconds);
        total += r.seconds;
        fewest = std::min(fewest, r.objectsAtStart);
        most = std::max(most, r.objectsAtStart);
    }
    std::string out;
    char line[200];
    std::snprintf(line, sizeof line,
                  "soak games=%d rounds=%zu best-round=%d game-seconds=%.0f longest-round=%.1f\n",
                  games_, rounds_.size(), bestRound_, total, longest_);
    out += line;
    for (const auto& [number, f] : byRound) {
        // An entry exists only once a round was added, so played is at least 1. Two plays of 40
        // and 60 seconds give mean 50.0 and max 60.0.
        std::snprintf(line, sizeof line,
                      "soak round=%d played=%d mean-seconds=%.1f max-seconds=%.1f\n", number,
                      f.played, f.total / f.played, f.longest);
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "soak objects-at-round-start first=%zu fewest=%zu most=%zu last=%zu\n",
                  rounds_.empty() ? std::size_t{0} : rounds_.front().objectsAtStart, fewest, most,
                  rounds_.empty() ? std::size_t{0} : rounds_.back().objectsAtStart);
    out += line;
    std::snprintf(line, sizeof line, "soak peak-memory-kb=%ld\n", peakMemoryKb());
    out += line;
    return out;
}

bool SoakReport::healthy(std::string& error) const {
    // Exactly 900 seconds still passes.
    if (longest_ <= kLongestRound) return true;
    char line[120];
    std::snprintf(line, sizeof line, "a round went on for %.0f seconds of game time (stalled?)",
                  longest_);
    error = line;
    return false;
}

}  // namespace flagrunner::replay
