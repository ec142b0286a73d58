/*
 * Keeps the submission queue, the listed scores and their rank counts in PostgreSQL. Opening the
 * store first takes the lacking schema steps over a connection of its own, then fills a pool of
 * connections with the statements prepared. Each store call borrows one connection, runs one
 * transaction on it and gives it back on return or throw. A submission goes from enqueue to
 * verifyNext, which claims it, has the callback judge it, and writes score, tie, counts, marks and
 * outcome in a single commit. Ranks are then read from those counts.
 */
#include "server/postgres_store.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/boards.h"
#include "server/schema.h"
#include "server/store_states.h"

namespace flagrunner::server {

namespace {

constexpr std::int64_t kMigrationLock = 7253001;  // the advisory lock migrating servers take
constexpr auto kLockRetry = std::chrono::milliseconds(200);
constexpr auto kLockPatience = std::chrono::minutes(5);

// Gives 0 both when the version table is missing and when it holds no row, so such a database
// starts at step 1. to_regclass yields NULL for a missing table, where a plain SELECT would raise
// an error.
int schemaVersion(pqxx::connection& c) {
    pqxx::nontransaction n(c);
    if (n.exec("SELECT to_regclass('schema_version') IS NULL")[0][0].as<bool>()) return 0;
    const pqxx::result r = n.exec("SELECT MAX(version) FROM schema_version");
    return r[0][0].is_null() ? 0 : r[0][0].as<int>();
}

// One step in one transaction. Its tables are locked at once or not at all (NOWAIT), so the step
// never waits while it holds a lock a peer's verification needs; it tries again until they are
// free. False when they were not.
bool takeStep(pqxx::connection& c, const Migration& step) {
    try {
        pqxx::work w(c);
        w.exec("SET LOCAL lock_timeout = '500ms'");  // for any lock the step did not list
        // Those of its tables that exist yet (a step may make one it then fills).
        const std::string existing =
            w.exec("SELECT string_agg(t, ', ') FROM unnest(string_to_array(" +
                   w.quote(std::string(step.lockedTables)) +
                   ", ', ')) AS t WHERE to_regclass(t) IS NOT NULL")[0][0]
                .c_str();
        // Step 4 lists scores and rank_counts but makes the latter itself, so on its first run
        // just scores is locked. With no table to lock, string_agg's NULL reads as empty text and
        // LOCK is skipped.
        if (!existing.empty())
            w.exec("LOCK TABLE " + existing + " IN ACCESS EXCLUSIVE MODE NOWAIT");
        w.exec(step.sql);
        // In the same transaction as the step, so the database never carries a number whose
        // changes were rolled back. Having no WHERE, it counts on the table's single row, which
        // migrate puts there.
        w.exec("UPDATE schema_version SET version = " + std::to_string(step.version));
        w.commit();
        return true;
    } catch (const pqxx::sql_error& e) {
        // Both NOWAIT and the lock_timeout report this state. Leaving the try block has already
        // rolled the transaction back, so the next attempt starts the step from nothing.
        if (e.sqlstate() == "55P03") return false;  // lock_not_available
        throw;
    }
}

// Takes the steps the database lacks. A server whose database is up to date runs no DDL at all
// and takes no lock; servers that must migrate take turns under an advisory lock.
void migrate(const std::string& url) {
    pqxx::connection c(url);
    const auto steps = postgresMigrations();
    const int latest = latestVersion(steps);
    auto checkNotNewer = [&](int have) {
        if (have > latest)
            throw std::runtime_error("the database's schema is version " + std::to_string(have) +
                                     ", newer than this server's " + std::to_string(latest) +
                                     ": run a newer server");
    };
    int have = schemaVersion(c);
    checkNotNewer(have);
    if (have == latest) return;
    // The lock belongs to the session, so it stays held through the steps' separate transactions.
    // Each nontransaction is a temporary, gone by the end of its statement, since a connection
    // takes one transaction object at a time.
    pqxx::nontransaction(c).exec("SELECT pg_advisory_lock(" + std::to_string(kMigrationLock) + ")");
    pqxx::nontransaction(c).exec(
        "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL); "
        "INSERT INTO schema_version SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM schema_version)");
    have = schemaVersion(c);  // another server may have migrated while this one waited
    checkNotNewer(have);
    for (const Migration& step : steps) {
        // The steps must be listed in rising order, as each overwrites the stored number. With
        // have at 3, steps 1 to 3 are passed over, then 4 and 5 run.
        if (step.version <= have) continue;
        const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
        while (!takeStep(c, step)) {
            if (std::chrono::steady_clock::now() > giveUp)
                throw std::runtime_error("schema step " + std::to_string(step.version) +
                                         ": its tables (" + step.lockedTables +
                                         ") stayed in use; try again later");
            std::this_thread::sleep_for(kLockRetry);
        }
        std::fprintf(stderr, "flagrunner-server: database schema now at version %d\n",
                     step.version);
    }
    // The session's end lets the advisory lock go.
}

// Lets the store's initialiser list migrate before the pool is built: the prepared statements name
// columns that later steps add, such as day and tie, and could not be prepared against an older
// schema.
const std::string& migrated(const std::string& url) {
    migrate(url);
    return url;
}

// The claim's row lock lasts until commit, and SKIP LOCKED makes other verifiers, and cancel, pass
// over a claimed row rather than wait. The claim_tie update sets n to itself: it changes no count,
// but locks the row and returns how many equal scores are listed. Rank prefixes are a score's
// leading hex digits, level 8 holding all eight: 300 is 0x12C, so its prefix is 300 at level 8, 18
// at level 7 and 1 at level 6.
const std::pair<const char*, const char*> kStatements[] = {
    {"enqueue",
     "INSERT INTO submissions (initials, replay, replay_hash, state, created, day) "
     "VALUES ($1, decode($2, 'hex'), $3, 'queued', $4, $5) RETURNING id"},
    {"claim",
     "SELECT id, initials, encode(replay, 'hex'), replay_hash, created, day FROM submissions "
     "WHERE state = 'queued' ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED"},
    {"take", "UPDATE submissions SET takes = takes + 1, verifier = $2 WHERE id = $1"},
    {"insert_score",
     "INSERT INTO scores (initials, score, round, frames, at, submission, replay_hash, replay, "
     "day) SELECT initials, $2, $3, $4, created, id, replay_hash, replay, day FROM submissions "
     "WHERE id = $1 ON CONFLICT (replay_hash) DO NOTHING RETURNING id"},
    {"finish",
     "UPDATE submissions SET state = $2, error = $3, score_id = $4, replay = NULL WHERE id = $1"},
    {"outcome", "SELECT state, error, score_id FROM submissions WHERE id = $1"},
    {"cancel",
     "UPDATE submissions SET state = 'cancelled', replay = NULL WHERE id = (SELECT id FROM "
     "submissions WHERE id = $1 AND state = 'queued' FOR UPDATE SKIP LOCKED)"},
    {"top_all",
     "SELECT id, initials, score, round, frames, at, day FROM scores WHERE day IS NULL "
     "ORDER BY score DESC, id ASC LIMIT $1"},
    {"top_day",
     "SELECT id, initials, score, round, frames, at, day FROM scores WHERE on_day = $1 "
     "ORDER BY score DESC, id ASC LIMIT $2"},
    {"top_week",
     "SELECT id, initials, score, round, frames, at, day FROM scores WHERE on_week = $1 "
     "ORDER BY score DESC, id ASC LIMIT $2"},
    {"score", "SELECT id, initials, score, round, frames, at, day FROM scores WHERE id = $1"},
    {"tie_of", "SELECT tie FROM scores WHERE id = $1"},
    {"count_above",
     "SELECT COALESCE(SUM(n), 0) FROM generate_series(1, 8) AS l JOIN rank_counts "
     "ON board = $1 AND level = l AND prefix > ($2::bigint >> (4 * (8 - l))) "
     "AND prefix <= (($2::bigint >> (4 * (8 - l))) | 15)"},
    {"board_total", "SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE board = $1 AND level = 0"},
    // The score's own leaf, locked before its row takes an id: equal scores listed at once take
    // their ties in the order of their ids.
    {"claim_tie",
     "INSERT INTO rank_counts (board, level, prefix, n) VALUES ($1, 8, $2, 0) "
     "ON CONFLICT (board, level, prefix) DO UPDATE SET n = rank_counts.n RETURNING n"},
    {"set_tie", "UPDATE scores SET tie = $2, on_day = $3, on_week = $4 WHERE id = $1"},
    // Levels in order, boards in the order boardsOf gives: no two listings wait on each other.
    {"count_score",
     "INSERT INTO rank_counts (board, level, prefix, n) "
     "SELECT $1, l, $2::bigint >> (4 * (8 - l)), 1 FROM generate_series(0, 8) AS l ORDER BY l "
     "ON CONFLICT (board, level, prefix) DO UPDATE SET n = rank_counts.n + 1"},
    {"top_of_day",
     "SELECT id, initials, score, round, frames, at, day FROM scores WHERE day = $1 "
     "ORDER BY score DESC, id ASC LIMIT $2"},
    {"replay", "SELECT encode(replay, 'hex') FROM scores WHERE id = $1"},
    {"has_replay", "SELECT 1 FROM scores WHERE replay_hash = $1"},
    {"find_mark", "SELECT score_id FROM game_marks WHERE mark = $1"},
    {"add_mark",
     "INSERT INTO game_marks (mark, score_id) VALUES ($1, $2) ON CONFLICT (mark) DO NOTHING "
     "RETURNING score_id"},
    {"drop_score", "DELETE FROM scores WHERE id = $1"},
    {"check", "SELECT COUNT(*) FROM (SELECT 1 FROM scores LIMIT 1) AS one"},
    {"queue_depth", "SELECT COUNT(*) FROM submissions WHERE state = 'queued'"},
};

std::string toHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

// Expects an even number of hex digits, as encode(..., 'hex') returns. The | 0x20 folds capitals:
// 'F' becomes 'f', and 102 - 97 + 10 = 15.
std::string fromHex(const std::string& hex) {
    auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string out(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(value(hex[2 * i]) << 4 | value(hex[2 * i + 1]));
    return out;
}

// Reads by position, so each SELECT whose rows come here must keep the order id, initials, score,
// round, frames, at, day. A NULL day, a game on the all-time board, becomes nullopt.
ScoreRow readScore(const pqxx::row& r) {
    ScoreRow row{r[0].as<std::int64_t>(),
                 r[1].as<std::string>(),
                 r[2].as<std::int32_t>(),
                 r[3].as<std::int32_t>(),
                 r[4].as<std::int64_t>(),
                 r[5].as<std::int64_t>(),
                 std::nullopt};
    if (!r[6].is_null()) row.day = r[6].as<std::int64_t>();
    return row;
}

// A fixed set of connections, each with every statement prepared, lent one at a time.
class ConnectionPool {
  public:
    // Needs a size of at least 1, or lease() would wait forever. all_ owns the connections; free_
    // only points to those not on loan.
    ConnectionPool(const std::string& url, int size) {
        for (int i = 0; i < size; ++i) {
            auto c = std::make_unique<pqxx::connection>(url);
            for (const auto& [name, sql] : kStatements) c->prepare(name, sql);
            free_.push_back(c.get());
            all_.push_back(std::move(c));
        }
    }

    // Gives its connection back on every way out of a scope, exceptions included. A copy would
    // return it twice. Callers declare the lease before the transaction, so the transaction is
    // closed before the connection is lent again.
    class Lease {
      public:
        Lease(ConnectionPool& pool, pqxx::connection* c) : pool_(pool), c_(c) {}
        ~Lease() { pool_.giveBack(c_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        pqxx::connection& operator*() { return *c_; }

      private:
        ConnectionPool& pool_;
        pqxx::connection* c_;
    };

    Lease lease() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return !free_.empty(); });
        pqxx::connection* c = free_.back();
        free_.pop_back();
        return Lease(*this, c);
    }

  private:
    void giveBack(pqxx::connection* c) {
        {
            std::lock_guard lock(mutex_);
            free_.push_back(c);
        }
        freed_.notify_one();
    }

    std::vector<std::unique_ptr<pqxx::connection>> all_;
    std::vector<pqxx::connection*> free_;
    std::mutex mutex_;
    std::condition_variable freed_;
};

class PostgresStore final : public Store {
  public:
    PostgresStore(const std::string& url, int connections) : pool_(migrated(url), connections) {}

    std::int64_t enqueue(const Submission& sub, std::int64_t now) override {
        auto c = pool_.lease();
        pqxx::work w(*c);
        const pqxx::result r = w.exec_prepared("enqueue", sub.initials, toHex(sub.replay),
                                               sub.replayHash, now, sub.day);
        w.commit();
        return r[0][0].as<std::int64_t>();
    }

    // Returns false only when no unlocked submission is queued; refusals and duplicates return
    // true. The transaction and its connection are held for as long as verify runs. If verify or a
    // statement throws, all is rolled back and the submission is free to be claimed again.
    bool verifyNext(const std::string& verifierName,
                    const std::function<Verdict(const Submission&)>& verify) override {
        auto c = pool_.lease();
        pqxx::work w(*c);
        const pqxx::result r = w.exec_prepared("claim");
        if (r.empty()) {
            w.commit();
            return false;
        }
        Submission job{r[0][0].as<std::int64_t>(),         r[0][1].as<std::string>(),
                       fromHex(r[0][2].as<std::string>()), r[0][3].as<std::string>(),
                       r[0][4].as<std::int64_t>(),         std::nullopt};
        if (!r[0][5].is_null()) job.day = r[0][5].as<std::int64_t>();
        w.exec_prepared("take", job.id, verifierName);
        const Verdict verdict = verify(job);
        std::int64_t scoreId = 0;
        std::string state = stateName(verdict.kind), error = verdict.error;
        const std::vector<PlayMark>& marks = verdict.result.marks;
        if (verdict.kind == Verdict::Kind::Accepted) {
            // The first mark found settles it. Only state changes while verdict.kind stays
            // Accepted, which is why the test before listing looks at both.
            for (const PlayMark& m : copyMarks(marks)) {
                const pqxx::result found = w.exec_prepared("find_mark", m.mark);
                if (found.empty()) continue;
                state = kDuplicateState;
                error = duplicatePlayError(m, marks.back(), found[0][0].as<std::int64_t>());
                break;
            }
        }
        std::int64_t tie = 0;
        const std::vector<Board> boards = boardsOf(job.createdAt, job.day);
        if (verdict.kind == Verdict::Kind::Accepted && state != kDuplicateState) {
            // The tie is the number of equal scores so far: with two games of 300 listed, n is 2
            // and this one ranks behind both. The row stays locked until commit, so another
            // verifier listing the same score on this board waits here. If the insert then finds a
            // copy, a leaf left at 0 adds nothing to a sum.
            tie = w.exec_prepared("claim_tie", boards.front().key(), verdict.result.score)[0][0]
                      .as<std::int64_t>();
            const pqxx::result added = w.exec_prepared("insert_score", job.id, verdict.result.score,
                                                       verdict.result.round, verdict.result.frames);
            if (!added.empty()) {
                // Counted at once: a copy found below deletes the row, and the delete's trigger
                // takes the counts back.
                scoreId = added[0][0].as<std::int64_t>();
                // A daily run leaves on_day and on_week NULL, which keeps it off the world's day
                // and week boards. They must be set before drop_score, because the delete trigger
                // reads them to find the counts to lower.
                const bool world = !job.day;
                w.exec_prepared(
                    "set_tie", scoreId, tie,
                    world ? std::optional<std::int64_t>(dayOf(job.createdAt)) : std::nullopt,
                    world ? std::optional<std::int64_t>(weekOf(job.createdAt)) : std::nullopt);
                for (const Board& board : boards)
                    w.exec_prepared("count_score", board.key(), verdict.result.score);
            } else {
                state = kDuplicateState;
                error = kDuplicateError;
            }
        }
        if (scoreId != 0 && !marks.empty()) {
            // The whole game's key first: another server listing the same game at this moment
            // holds it, and this one's insert waits for that one's commit and finds it taken.
            const pqxx::result key = w.exec_prepared("add_mark", marks.back().mark, scoreId);
            if (key.empty()) {
                // A new statement sees what the other server has just committed, so this lookup
                // can name the score holding the key; 0 stands in when no row is found. Clearing
                // scoreId below keeps the outcome from pointing at the deleted row.
                const pqxx::result other = w.exec_prepared("find_mark", marks.back().mark);
                w.exec_prepared("drop_score", scoreId);
                state = kDuplicateState;
                error = duplicatePlayError(marks.back(), marks.back(),
                                           other.empty() ? 0 : other[0][0].as<std::int64_t>());
                scoreId = 0;
            } else {
                // The last mark is already in and is skipped by ON CONFLICT, as is a checkpoint
                // shared with an earlier game, which keeps its first owner.
                for (const PlayMark& m : marks) w.exec_prepared("add_mark", m.mark, scoreId);
            }
        }
        // Clears the queue's copy of the replay, so it must follow insert_score, which copies the
        // replay from that same row. An unlisted game is stored with score id 0.
        w.exec_prepared("finish", job.id, state, error, scoreId);
        w.commit();
        return true;
    }

    std::optional<Outcome> outcome(std::int64_t id) override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        const pqxx::result r = w.exec_prepared("outcome", id);
        if (r.empty()) return std::nullopt;
        return Outcome{stateFromName(r[0][0].as<std::string>()),
                       r[0][1].is_null() ? "" : r[0][1].as<std::string>(),
                       r[0][2].is_null() ? 0 : r[0][2].as<std::int64_t>()};
    }

    // A submission under verification is locked, so the inner SELECT skips it, no row changes and
    // the answer is false at once. An unknown or finished id gives false as well.
    bool cancelIfQueued(std::int64_t id) override {
        auto c = pool_.lease();
        pqxx::work w(*c);
        const pqxx::result r = w.exec_prepared("cancel", id);
        w.commit();
        return r.affected_rows() == 1;
    }

    std::vector<ScoreRow> top(const Board& board, int limit) override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        const pqxx::result r =
            board.kind == Board::Kind::Day    ? w.exec_prepared("top_day", board.number, limit)
            : board.kind == Board::Kind::Week ? w.exec_prepared("top_week", board.number, limit)
                                              : w.exec_prepared("top_all", limit);
        std::vector<ScoreRow> rows;
        for (const pqxx::row& row : r) rows.push_back(readScore(row));
        return rows;
    }

    std::optional<ScoreRow> score(std::int64_t id) override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        const pqxx::result r = w.exec_prepared("score", id);
        if (r.empty()) return std::nullopt;
        return readScore(r[0]);
    }

    // Scores of 500, 300 and 300 rank 1, 2 and 3: both 300s have one score above them, and their
    // ties are 0 and 1. The tie was counted on the first board boardsOf gives, so the scores above
    // must come from that board too.
    std::int64_t rankOf(const ScoreRow& row) override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        const pqxx::result tie = w.exec_prepared("tie_of", row.id);
        return 1 + countAbove(w, boardsOf(row.at, row.day).front(), row.score) +
               (tie.empty() ? 0 : tie[0][0].as<std::int64_t>());
    }

    // Ranks a score behind its listed equals: counting above score - 1 takes them in, so 300
    // against 500, 300 and 300 gives 4. Score 0 asks for -1, which counts the whole board.
    // Widening first keeps the subtraction from overflowing.
    std::int64_t rankFor(std::int32_t score, const Board& board) override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        return 1 + countAbove(w, board, std::int64_t{score} - 1);
    }

    std::vector<ScoreRow> topOfDay(std::int64_t day, int limit) override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        std::vector<ScoreRow> rows;
        for (const pqxx::row& r : w.exec_prepared("top_of_day", day, limit))
            rows.push_back(readScore(r));
        return rows;
    }

    std::optional<std::string> replay(std::int64_t scoreId) override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        const pqxx::result r = w.exec_prepared("replay", scoreId);
        if (r.empty()) return std::nullopt;
        return fromHex(r[0][0].as<std::string>());
    }

    bool hasReplay(const std::string& replayHash) override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        return !w.exec_prepared("has_replay", replayHash).empty();
    }

    // Reports trouble by throwing; the count itself is not used. The query reads at most one
    // score, however long the table is.
    void check() override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        w.exec_prepared("check");
    }

    // A submission being verified still counts, since its new state is not visible until
    // verifyNext commits.
    std::int64_t queueDepth() override {
        auto c = pool_.lease();
        pqxx::read_transaction w(*c);
        return w.exec_prepared("queue_depth")[0][0].as<std::int64_t>();
    }

  private:
    // How many scores on `board` are above `score` (all of them for a negative one).
    static std::int64_t countAbove(pqxx::transaction_base& w, const Board& board,
                                   std::int64_t score) {
        // Adds up ranges instead of single scores. For 18 (0x12), level 8 gives prefixes 19 to 31,
        // level 7 gives 2 to 15 (scores 32 to 255), level 6 gives 1 to 15 (256 to 4095), and so
        // on: the ranges never overlap, and at most 8 times 15 rows are summed.
        const pqxx::result r = score < 0 ? w.exec_prepared("board_total", board.key())
                                         : w.exec_prepared("count_above", board.key(), score);
        return r[0][0].as<std::int64_t>();
    }

    ConnectionPool pool_;
};

}  // namespace

std::unique_ptr<Store> openPostgresStore(const std::string& url, int connections) {
    try {
        return std::make_unique<PostgresStore>(url, connections);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("PostgreSQL: ") + e.what());
    }
}

}  // namespace flagrunner::server
