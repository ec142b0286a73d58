#pragma once
// The boards a score is ranked on, and how a rank is found without counting the board: each
// board keeps a count of its scores under every prefix of a score's eight hex digits (the
// rank_counts table, nine rows a score: the board's total, then one prefix longer at a time).
// The scores above S are then the sum, at each of the eight levels, of the counts of the at most
// fifteen prefixes beside S's own that are greater: eight short index ranges, however many
// scores the board holds. Among equal scores the earlier stands first; each score keeps how
// many equal ones its board held before it (its tie), so its rank needs no count either.

#include <cstdint>
#include <optional>
#include <vector>

namespace flagrunner::server {

struct Board {
    // The world's board of all time, of a UTC day or of an ISO week (by when the score was sent),
    // or a daily run's board.
    enum class Kind { AllTime, Day, Week, DailyRun };
    Kind kind = Kind::AllTime;
    std::int64_t number = 0;  // days since 1970; for a week, weeks since Monday 1969-12-29

    // The board's key in rank_counts.
    std::int64_t key() const;
};

inline constexpr int kRankLevels = 8;  // hex digits of a score

std::int64_t dayOf(std::int64_t seconds);
std::int64_t weekOf(std::int64_t seconds);

// Every board a score counts on: a daily run's day, or the world's all-time, day and week boards.
// The first is the board its own rank is on.
std::vector<Board> boardsOf(std::int64_t at, const std::optional<std::int64_t>& day);

}  // namespace flagrunner::server
