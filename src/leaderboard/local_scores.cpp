/*
 * Keeps a best-first score table in memory and moves it to and from numbered preference keys.
 * Loading takes rows until the first one that fails a check, so the result is sorted and holds
 * only positive scores with valid initials. Inserting keeps that order and the size limit, and
 * saving writes the rows back as one group. The base-26 packing serves both directions and is also
 * the test for valid initials.
 */
#include "leaderboard/local_scores.h"

#include <map>

#include "engine/core/prefs.h"

namespace flagrunner {

namespace {

constexpr int kLetters = 26;
// 26 * 26 * 26 = 17576, so packed values run from 0 (AAA) to 17575 (ZZZ).
constexpr int kPackedLimit = kLetters * kLetters * kLetters;
constexpr const char* kKeyPrefix = "Top";  // every key of the table, and no other

std::string scoreKey(int row) {
    return "TopScore" + std::to_string(row + 1);
}
std::string initialsKey(int row) {
    return "TopInitials" + std::to_string(row + 1);
}

}  // namespace

int LocalScores::packInitials(const std::string& initials) {
    if (initials.size() != 3) return -1;
    int packed = 0;
    for (char c : initials) {
        if (c < 'A' || c > 'Z') return -1;
        // The first letter is the most significant digit: ABC gives 0, then 0 * 26 + 1 = 1, then 1
        // * 26 + 2 = 28.
        packed = packed * kLetters + (c - 'A');
    }
    return packed;
}

std::string LocalScores::unpackInitials(int packed) {
    if (packed < 0 || packed >= kPackedLimit) return {};
    std::string out(3, 'A');
    // The lowest digit is the last letter, so the text fills from the right: 28 gives C (28 % 26 =
    // 2), then B, then A.
    for (int i = 2; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = static_cast<char>('A' + packed % kLetters);
        packed /= kLetters;
    }
    return out;
}

LocalScores LocalScores::load(const engine::Prefs& prefs) {
    LocalScores table;
    for (int row = 0; row < kSize; ++row) {
        const auto score = prefs.getInt(scoreKey(row));
        const auto initials = prefs.getInt(initialsKey(row));
        if (!score || !initials || *score <= 0) break;
        const std::string letters = unpackInitials(*initials);
        if (letters.empty()) break;
        // Equal neighbours pass. qualifies() relies on this order, as it takes the last row for
        // the lowest score.
        if (!table.entries_.empty() && table.entries_.back().score < *score) break;
        table.entries_.push_back({letters, *score});
    }
    return table;
}

bool LocalScores::save(engine::Prefs& prefs) const {
    // The whole table in one write, and rows it no longer has removed with it: a crash leaves
    // the old table or the new one, and no stale row can follow a shorter table.
    std::map<std::string, int> rows;
    for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
        const ScoreEntry& e = entries_[static_cast<std::size_t>(row)];
        rows[scoreKey(row)] = e.score;
        rows[initialsKey(row)] = packInitials(e.initials);
    }
    return prefs.replaceGroup(kKeyPrefix, rows);
}

bool LocalScores::qualifies(int score) const {
    // The size is tested first, so back() is read only when the table is full; there a score equal
    // to the last row stays out.
    return score > 0 &&
           (static_cast<int>(entries_.size()) < kSize || score > entries_.back().score);
}

int LocalScores::insert(const ScoreEntry& entry) {
    if (!qualifies(entry.score) || packInitials(entry.initials) < 0) return -1;
    std::size_t at = 0;
    while (at < entries_.size() && entries_[at].score >= entry.score) ++at;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
    // One row at most is over the limit, and it is not the new one, which had to beat the last row
    // to get in.
    if (entries_.size() > static_cast<std::size_t>(kSize)) entries_.pop_back();
    return static_cast<int>(at);
}

}  // namespace flagrunner
