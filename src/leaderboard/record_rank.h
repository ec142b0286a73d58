#pragma once
// Where a finished game's score lands: its place in the device's top ten, or, for a score that
// enters only the world's list, its place there. Shown over the initials entry.

#include <string>

namespace flagrunner {

class LocalScores;
class WorldScores;

struct RecordRank {
    int place = 0;  // 1 for the best; 0 when the score enters neither table
    bool world = false;
};

// The device's place first (its table is the one the title shows); the world's when the score
// enters only that one. A score lands after the equal scores already there.
RecordRank recordRank(const LocalScores& local, const WorldScores* world, int score);

// "1ST", "2ND", "3RD", "4TH" ... "11TH", "12TH", "13TH", "21ST" ...
std::string ordinal(int n);

// "1ST PLACE!" for the device's table, "37TH IN THE WORLD!" for the world's; empty for none.
std::string rankText(const RecordRank& rank);

}  // namespace flagrunner
