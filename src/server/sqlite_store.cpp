/*
 * Keeps scores and the submissions awaiting verification behind one SQLite connection, shared by
 * callers under one mutex. Opening it applies the settings, then the missing schema steps, then
 * puts interrupted submissions back in the queue. A submission goes from enqueue to verifyNext,
 * which claims it, verifies it unlocked and records the verdict in a transaction. An accepted game
 * adds its score, play marks and counts together, and those counts let the rank methods answer
 * without scanning the scores.
 */
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "server/boards.h"
#include "server/schema.h"
#include "server/store_states.h"

namespace flagrunner::server {

namespace {

// With the write-ahead log, another connection can read while this one writes. NORMAL syncs less
// often than FULL: a power cut may lose the latest commits but does not corrupt the file.
constexpr const char* kSettings = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
)sql";

// A server stopped mid-verification left these taken; they wait again.
constexpr const char* kRequeue =
    "UPDATE submissions SET state = 'queued' WHERE state = 'verifying'";

// How long a statement waits for another connection's lock before it fails as busy, which is then
// thrown.
constexpr int kBusyTimeoutMs = 5000;

// One prepared statement, its values bound by position (from 1).
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // A throwing constructor skips the destructor, but a failed prepare leaves stmt_ null, so
        // nothing is left to finalize.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be
        // bound.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, const std::optional<std::int64_t>& v) {
        if (v) return bind(i, *v);
        sqlite3_bind_null(stmt_, i);
        return *this;
    }
    Statement& bindBlob(int i, const std::string& bytes) {
        sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row to read.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    // Needed before binding and stepping the same statement again. It keeps the bound values, so
    // each round must bind all that differ.
    void reset() { sqlite3_reset(stmt_); }
    sqlite3_stmt* get() { return stmt_; }
    std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
    std::optional<std::int64_t> maybe(int column) {
        if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
        return integer(column);
    }
    // Serves text and blob columns alike: the length comes from SQLite, so zero bytes inside a
    // replay survive. NULL reads as an empty string.
    std::string text(int column) {
        const void* p = sqlite3_column_blob(stmt_, column);
        const int n = sqlite3_column_bytes(stmt_, column);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : "";
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Reads by position, so each query passed here must select id, initials, score, round, frames, at,
// day in that order.
ScoreRow readScore(Statement& s) {
    ScoreRow row;
    row.id = s.integer(0);
    row.initials = s.text(1);
    row.score = static_cast<std::int32_t>(s.integer(2));
    row.round = static_cast<std::int32_t>(s.integer(3));
    row.frames = s.integer(4);
    row.at = s.integer(5);
    row.day = s.maybe(6);
    return row;
}

// The public methods take mutex_ themselves; the private helpers expect it held (or run from the
// constructor) and must not lock it, since it is not recursive.
class SqliteStore final : public Store {
  public:
    explicit SqliteStore(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // The destructor does not run when the constructor throws, so the connection is closed
        // here. The order matters: a new file has no submissions table to requeue until migrate
        // has run.
        try {
            exec(kSettings);
            migrate();
            exec(kRequeue);
        } catch (const std::exception& e) {
            sqlite3_close(db_);
            throw std::runtime_error("cannot set up " + path + ": " + e.what());
        }
    }
    ~SqliteStore() override { sqlite3_close(db_); }

    std::int64_t enqueue(const Submission& sub, std::int64_t now) override {
        std::lock_guard lock(mutex_);
        Statement s(db_,
                    "INSERT INTO submissions (initials, replay, replay_hash, state, created, day) "
                    "VALUES (?, ?, ?, 'queued', ?, ?)");
        s.bind(1, sub.initials).bindBlob(2, sub.replay).bind(3, sub.replayHash).bind(4, now);
        s.bind(5, sub.day);
        s.step();
        // The last row id belongs to the connection, not to the statement, so it must be read
        // before the lock is released.
        return sqlite3_last_insert_rowid(db_);
    }

    bool verifyNext(const std::string& verifierName,
                    const std::function<Verdict(const Submission&)>& verify) override {
        Submission job;
        {
            // One UPDATE both picks the lowest queued id and marks it, so two verifiers cannot
            // claim the same job. At the end of this block the statement is finalized, which
            // commits the claim, and then the mutex is released.
            std::lock_guard lock(mutex_);
            Statement s(db_,
                        "UPDATE submissions SET state = 'verifying', verifier = ?, "
                        "takes = takes + 1 WHERE id = (SELECT id FROM submissions "
                        "WHERE state = 'queued' ORDER BY id LIMIT 1) "
                        "RETURNING id, initials, replay, replay_hash, created, day");
            s.bind(1, verifierName);
            if (!s.step()) return false;
            job = {s.integer(0), s.text(1), s.text(2), s.text(3), s.integer(4), s.maybe(5)};
        }
        // Runs without the mutex or an open transaction, so other calls go on while a replay is
        // being verified.
        const Verdict verdict = verify(job);
        std::lock_guard lock(mutex_);
        // Takes the write lock at the start, so the checks for a copy and the writes that follow
        // see one state and are committed or undone together.
        exec("BEGIN IMMEDIATE");
        try {
            std::int64_t scoreId = 0;
            const char* state = stateName(verdict.kind);
            std::string error = verdict.error;
            const std::vector<PlayMark>& marks = verdict.result.marks;
            std::optional<std::pair<PlayMark, std::int64_t>> copied;
            // Looks for the same play under different bytes; the unique replay_hash below catches
            // identical bytes.
            if (verdict.kind == Verdict::Kind::Accepted) copied = listedPlay(marks);
            if (copied) {
                state = kDuplicateState;
                error = duplicatePlayError(copied->first, marks.back(), copied->second);
            } else if (verdict.kind == Verdict::Kind::Accepted) {
                // A replay already listed makes the insert do nothing and return no row, which is
                // how step tells a duplicate from a new score. The score is dated by the
                // submission's creation, not by when it was verified, so a wait in the queue does
                // not move it to another day's board.
                Statement s(db_,
                            "INSERT INTO scores (initials, score, round, frames, at, submission, "
                            "replay_hash, replay, day) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                            "ON CONFLICT (replay_hash) DO NOTHING RETURNING id");
                s.bind(1, job.initials)
                    .bind(2, verdict.result.score)
                    .bind(3, verdict.result.round)
                    .bind(4, verdict.result.frames)
                    .bind(5, job.createdAt)
                    .bind(6, job.id)
                    .bind(7, job.replayHash)
                    .bindBlob(8, job.replay)
                    .bind(9, job.day);
                if (s.step()) {
                    scoreId = s.integer(0);
                    addMarks(marks, scoreId);
                    countNewScore(scoreId, verdict.result.score, job.createdAt, job.day);
                } else {
                    state = kDuplicateState;
                    error = kDuplicateError;
                }
            }
            // The replay is dropped whatever the verdict, as a listed score has its own copy. The
            // score id stays 0 unless a score was inserted above.
            Statement s(db_,
                        "UPDATE submissions SET state = ?, error = ?, score_id = ?, "
                        "replay = NULL WHERE id = ?");
            s.bind(1, std::string(state)).bind(2, error).bind(3, scoreId).bind(4, job.id).step();
            exec("COMMIT");
        } catch (const std::exception& e) {
            // SQLite may have rolled back already (a full disk does); the job waits again for a
            // verifier rather than stay taken until a restart.
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            // The claim was committed before verification, so the rollback leaves the job marked
            // as verifying and it must be requeued separately.
            Statement back(db_, "UPDATE submissions SET state = 'queued' WHERE id = ?");
            back.bind(1, job.id);
            // Stepped directly rather than through step(), so that a failure here does not replace
            // the first error. The message then says the job waits for a restart, when kRequeue
            // picks it up.
            const bool requeued = sqlite3_step(back.get()) == SQLITE_DONE;
            throw std::runtime_error(std::string(e.what()) + " (submission " +
                                     std::to_string(job.id) +
                                     (requeued ? " back in the queue)" : " queued at restart)"));
        }
        return true;
    }

    std::optional<Outcome> outcome(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT state, error, score_id FROM submissions WHERE id = ?");
        s.bind(1, id);
        if (!s.step()) return std::nullopt;
        // Until a verdict is recorded, error and score_id are NULL, read here as an empty string
        // and 0.
        return Outcome{stateFromName(s.text(0)), s.text(1), s.integer(2)};
    }

    bool cancelIfQueued(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        // The state test sits in the UPDATE itself, so checking and cancelling are one act. No
        // changed row means an unknown id or a submission no longer queued.
        Statement s(db_,
                    "UPDATE submissions SET state = 'cancelled', replay = NULL "
                    "WHERE id = ? AND state = 'queued'");
        s.bind(1, id).step();
        return sqlite3_changes(db_) == 1;
    }

    std::vector<ScoreRow> top(const Board& board, int limit) override {
        std::lock_guard lock(mutex_);
        // Each from an index of its own board, best first.
        const char* sql = board.kind == Board::Kind::Day
                              ? "SELECT id, initials, score, round, frames, at, day FROM scores "
                                "WHERE on_day = ?1 ORDER BY score DESC, id ASC LIMIT ?2"
                          : board.kind == Board::Kind::Week
                              ? "SELECT id, initials, score, round, frames, at, day FROM scores "
                                "WHERE on_week = ?1 ORDER BY score DESC, id ASC LIMIT ?2"
                              : "SELECT id, initials, score, round, frames, at, day FROM scores "
                                "WHERE day IS NULL ORDER BY score DESC, id ASC LIMIT ?2";
        Statement s(db_, sql);
        // The parameters are numbered so that the limit is ?2 in all three queries; the all-time
        // one has no ?1 to bind.
        if (board.kind != Board::Kind::AllTime) s.bind(1, board.number);
        s.bind(2, limit);
        std::vector<ScoreRow> rows;
        while (s.step()) rows.push_back(readScore(s));
        return rows;
    }

    std::optional<ScoreRow> score(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_,
                    "SELECT id, initials, score, round, frames, at, day FROM scores WHERE id = ?");
        s.bind(1, id);
        if (!s.step()) return std::nullopt;
        return readScore(s);
    }

    std::int64_t rankOf(const ScoreRow& row) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT tie FROM scores WHERE id = ?");
        s.bind(1, row.id);
        // The tie is how many equal scores stand before this one. With 3 higher scores and a tie
        // of 2, the rank is 1 + 3 + 2 = 6. A row deleted since it was read counts as tie 0.
        const std::int64_t tie = s.step() ? s.integer(0) : 0;
        return 1 + countAbove(boardsOf(row.at, row.day).front(), row.score) + tie;
    }

    std::int64_t rankFor(std::int32_t score, const Board& board) override {
        std::lock_guard lock(mutex_);
        // A new score goes after its equals, so those count as ahead of it: above score - 1 means
        // at least score. On a board of 900, 500, 500 and 200, a new 500 gets 1 + 3 = 4. At 0 or
        // below, the whole board is ahead.
        return 1 + (score > 0 ? countAbove(board, score - 1) : countAbove(board, -1));
    }

    std::vector<ScoreRow> topOfDay(std::int64_t day, int limit) override {
        std::lock_guard lock(mutex_);
        // Filters on day, set only for daily runs, whereas top() filters on on_day, set only for
        // the other scores. The two boards of one date share no score.
        Statement s(db_,
                    "SELECT id, initials, score, round, frames, at, day FROM scores WHERE day = ? "
                    "ORDER BY score DESC, id ASC LIMIT ?");
        s.bind(1, day).bind(2, limit);
        std::vector<ScoreRow> rows;
        while (s.step()) rows.push_back(readScore(s));
        return rows;
    }

    std::optional<std::string> replay(std::int64_t scoreId) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT replay FROM scores WHERE id = ?");
        s.bind(1, scoreId);
        if (!s.step()) return std::nullopt;
        return s.text(0);
    }

    bool hasReplay(const std::string& replayHash) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT 1 FROM scores WHERE replay_hash = ?");
        s.bind(1, replayHash);
        return s.step();
    }

    void check() override {
        std::lock_guard lock(mutex_);
        // Reads the scores table itself but at most one row of it, so the cost does not grow with
        // the table.
        Statement(db_, "SELECT COUNT(*) FROM (SELECT 1 FROM scores LIMIT 1)").step();
    }

    std::int64_t queueDepth() override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT COUNT(*) FROM submissions WHERE state = 'queued'");
        s.step();
        return s.integer(0);
    }

  private:
    // The listed game a new one plays as (see copyMarks), and the mark they share.
    std::optional<std::pair<PlayMark, std::int64_t>> listedPlay(
        const std::vector<PlayMark>& marks) {
        // The first mark found decides, so the order copyMarks gives them in settles which listed
        // game is named.
        for (const PlayMark& m : copyMarks(marks)) {
            Statement s(db_, "SELECT score_id FROM game_marks WHERE mark = ?");
            s.bind(1, m.mark);
            if (s.step()) return std::pair{m, s.integer(0)};
        }
        return std::nullopt;
    }

    void addMarks(const std::vector<PlayMark>& marks, std::int64_t scoreId) {
        // A mark already present keeps the score it first pointed to.
        Statement s(db_, "INSERT OR IGNORE INTO game_marks (mark, score_id) VALUES (?, ?)");
        for (const PlayMark& m : marks) {
            s.bind(1, m.mark).bind(2, scoreId).step();
            s.reset();
        }
    }

    // How many scores on `board` are above `score` (all of them for a negative one).
    std::int64_t countAbove(const Board& board, std::int64_t score) {
        // Level l counts scores by their first l of eight hex digits. A higher score first differs
        // at exactly one level, where its prefix is a larger sibling, so it is summed once. For
        // 500 (hex 1F4), level 8 adds 501 to 511, level 7 nothing as its digit is already F, level
        // 6 adds 512 to 4095, and so on. At most 15 rows are read per level. Level 0 is the whole
        // board, enough for a negative score.
        Statement s(db_, score < 0 ? "SELECT COALESCE(SUM(n), 0) FROM rank_counts "
                                     "WHERE board = ?1 AND level = 0"
                                   : "WITH RECURSIVE levels(l) AS (SELECT 1 UNION ALL "
                                     "SELECT l + 1 FROM levels WHERE l < 8) "
                                     "SELECT COALESCE(SUM(n), 0) FROM levels JOIN rank_counts "
                                     "ON board = ?1 AND level = l "
                                     "AND prefix > (?2 >> (4 * (8 - l))) "
                                     "AND prefix <= ((?2 >> (4 * (8 - l))) | 15)");
        s.bind(1, board.key());
        if (score >= 0) s.bind(2, score);
        s.step();
        return s.integer(0);
    }

    // A score just listed is counted on its boards, and keeps how many equal scores its own
    // board held before it.
    void countNewScore(std::int64_t id, std::int32_t score, std::int64_t at,
                       const std::optional<std::int64_t>& day) {
        const std::vector<Board> boards = boardsOf(at, day);
        // At level 8 the prefix is the full score, so n is the number of equal scores listed so
        // far. This must run before the counts are raised below, or the score would count itself
        // as a tie.
        Statement tie(
            db_,
            "UPDATE scores SET tie = COALESCE((SELECT n FROM rank_counts WHERE board = ?1 "
            "AND level = 8 AND prefix = ?2), 0), on_day = ?3, on_week = ?4 WHERE id = ?5");
        tie.bind(1, boards.front().key()).bind(2, std::int64_t{score});
        // A daily run gets NULL for both, which keeps it out of the world boards' day and week
        // indexes.
        tie.bind(3, day ? std::optional<std::int64_t>() : dayOf(at));
        tie.bind(4, day ? std::optional<std::int64_t>() : weekOf(at));
        tie.bind(5, id).step();
        // Adds one at each of the nine levels, creating rows as needed: 500 goes under prefix 500
        // at level 8, 31 at level 7, 1 at level 6 and 0 at the rest. The "WHERE true" keeps SQLite
        // from reading ON CONFLICT as a join condition.
        Statement add(db_,
                      "WITH RECURSIVE levels(l) AS (SELECT 0 UNION ALL SELECT l + 1 "
                      "FROM levels WHERE l < 8) "
                      "INSERT INTO rank_counts (board, level, prefix, n) "
                      "SELECT ?1, l, ?2 >> (4 * (8 - l)), 1 FROM levels WHERE true "
                      "ON CONFLICT (board, level, prefix) DO UPDATE SET n = n + 1");
        for (const Board& board : boards) {
            add.bind(1, board.key()).bind(2, std::int64_t{score}).step();
            add.reset();
        }
    }

    // A new file reports 0, so it takes each step from the first.
    int schemaVersion() {
        Statement s(db_, "PRAGMA user_version");
        s.step();
        return static_cast<int>(s.integer(0));
    }

    // Takes the schema's steps this file lacks, each in a transaction of its own.
    void migrate() {
        const auto steps = sqliteMigrations();
        const int latest = latestVersion(steps);
        for (const Migration& step : steps) {
            // The version is read inside the write transaction, so another process opening the
            // same file cannot apply the same step in between. At version 3, steps 1 to 3 commit
            // without changes and the later ones run.
            exec("BEGIN IMMEDIATE");
            try {
                const int have = schemaVersion();
                if (have > latest)
                    throw std::runtime_error("its schema is version " + std::to_string(have) +
                                             ", newer than this server's " +
                                             std::to_string(latest) + ": run a newer server");
                if (step.version > have) {
                    exec(step.sql);
                    exec(("PRAGMA user_version = " + std::to_string(step.version)).c_str());
                }
                exec("COMMIT");
            } catch (...) {
                // Called directly so that a failed rollback does not hide the error being
                // rethrown.
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    }

    // Runs all statements in the text, as the schema steps need, and discards any rows.
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied first, as the message is SQLite's memory and is freed on the next line.
            const std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("SQLite: " + why);
        }
    }

    sqlite3* db_ = nullptr;
    // Guards db_ and what hangs on it between calls, such as the last row id and the change count.
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

}  // namespace flagrunner::server
