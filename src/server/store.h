#pragma once
// Store: where scores and the submissions waiting for verification live. SQLite (one file in
// the data folder) for one server process; PostgreSQL where several processes share the work.
// Every statement is prepared, its values bound, never spliced into the SQL.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/boards.h"
#include "server/verifier.h"

namespace flagrunner::server {

struct ScoreRow {
    std::int64_t id = 0;
    std::string initials;
    std::int32_t score = 0, round = 0;
    std::int64_t frames = 0;
    std::int64_t at = 0;              // seconds since 1970, UTC
    std::optional<std::int64_t> day;  // a daily run's day (days since 1970); none: all-time
};

struct Submission {
    std::int64_t id = 0;
    std::string initials;
    std::string replay;
    std::string replayHash;  // sha256Hex of the replay
    std::int64_t createdAt = 0;
    std::optional<std::int64_t> day;  // for a day's board; none: the all-time board
};

struct Outcome {
    enum class State { Queued, Verifying, Accepted, Refused, Duplicate, Failed, Cancelled };
    State state = State::Queued;
    std::string error;
    std::int64_t scoreId = 0;
};

class Store {
  public:
    virtual ~Store() = default;

    // Queues a submission; its id.
    virtual std::int64_t enqueue(const Submission& submission, std::int64_t now) = 0;
    // Takes the oldest queued submission no other verifier holds, verifies it with `verify` and
    // records the result (a score, or the refusal) in one transaction. A replay already listed
    // is not listed twice (a copy of another player's replay earns nothing). False when none
    // waits.
    virtual bool verifyNext(const std::string& verifierName,
                            const std::function<Verdict(const Submission&)>& verify) = 0;
    virtual std::optional<Outcome> outcome(std::int64_t submissionId) = 0;
    // Withdraws a submission nobody has taken yet; false if it is already being verified.
    virtual bool cancelIfQueued(std::int64_t submissionId) = 0;

    // A world board (all time, a day, a week; the daily runs' scores are on their days' boards
    // only). Best first (higher score; the earlier of equal scores). Ranks are read as
    // boards.h tells, never counted.
    virtual std::vector<ScoreRow> top(const Board& board, int limit) = 0;
    virtual std::optional<ScoreRow> score(std::int64_t id) = 0;
    // 1 + how many scores stand before it on its own board (all time, or its daily run's day).
    virtual std::int64_t rankOf(const ScoreRow& row) = 0;
    // The rank a new score would take on a world board.
    virtual std::int64_t rankFor(std::int32_t score, const Board& board) = 0;
    // A day's board of daily runs, best first.
    virtual std::vector<ScoreRow> topOfDay(std::int64_t day, int limit) = 0;
    virtual std::optional<std::string> replay(std::int64_t scoreId) = 0;
    virtual bool hasReplay(const std::string& replayHash) = 0;

    // Throws std::runtime_error when the database does not answer.
    virtual void check() = 0;
    // Submissions waiting for a verifier.
    virtual std::int64_t queueDepth() = 0;
};

// Opens (creating when new) the store named by `url`: "postgresql://..." or "postgres://..."
// for PostgreSQL (with `connections` connections), else the path of a SQLite file. Throws
// std::runtime_error with the reason.
std::unique_ptr<Store> openStore(const std::string& url, int connections);
bool isPostgresUrl(const std::string& url);

}  // namespace flagrunner::server
