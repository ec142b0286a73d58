/*
 * Finds the place a score would take, asking the world's list only when the device's table does
 * not want it, and puts that place into words.
 */
#include "leaderboard/record_rank.h"

#include "leaderboard/local_scores.h"
#include "leaderboard/world_scores.h"

namespace flagrunner {

RecordRank recordRank(const LocalScores& local, const WorldScores* world, int score) {
    if (local.qualifies(score)) {
        // The insert is made on a copy, so the caller's table does not change. AAA is there only
        // to pass the check on initials.
        LocalScores copy = local;
        return {copy.insert({"AAA", score}) + 1, false};
    }
    if (world && world->qualifies(score)) {
        int place = 1;
        // Equal scores count as ahead: with 900, 800 and 800 listed, another 800 gets place 4.
        for (const ScoreEntry& e : world->entries()) place += e.score >= score;
        return {place, true};
    }
    return {};
}

std::string ordinal(int n) {
    const int lastTwo = n % 100;
    const char* suffix = "TH";
    // 112 leaves 12 and keeps TH, while 121 leaves 21 and gets ST.
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
            case 1:
                suffix = "ST";
                break;
            case 2:
                suffix = "ND";
                break;
            case 3:
                suffix = "RD";
                break;
            default:
                break;
        }
    }
    return std::to_string(n) + suffix;
}

std::string rankText(const RecordRank& rank) {
    if (rank.place <= 0) return {};
    return ordinal(rank.place) + (rank.world ? " IN THE WORLD!" : " PLACE!");
}

}  // namespace flagrunner
