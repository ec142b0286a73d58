// The SQLite store's schema, step by step (see schema.h).
#include "server/schema.h"

namespace flagrunner::server {

namespace {

constexpr Migration kSteps[] = {
    {1, "", R"sql(
CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY,
    initials TEXT NOT NULL,
    score INTEGER NOT NULL,
    round INTEGER NOT NULL,
    frames INTEGER NOT NULL,
    at INTEGER NOT NULL,
    submission INTEGER UNIQUE,
    replay_hash TEXT NOT NULL UNIQUE,
    replay BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS scores_best ON scores (score DESC, id);
CREATE INDEX IF NOT EXISTS scores_at ON scores (at);
CREATE TABLE IF NOT EXISTS submissions (
    id INTEGER PRIMARY KEY,
    initials TEXT NOT NULL,
    replay BLOB,
    replay_hash TEXT NOT NULL,
    state TEXT NOT NULL,
    error TEXT,
    score_id INTEGER,
    verifier TEXT,
    takes INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS submissions_waiting ON submissions (state, id);
)sql"},
    // The daily runs' boards: a score of a day's run carries its day (days since 1970, UTC);
    // the all-time board is the scores without one.
    {2, "", R"sql(
ALTER TABLE scores ADD COLUMN day INTEGER;
ALTER TABLE submissions ADD COLUMN day INTEGER;
CREATE INDEX scores_daily ON scores (day, score DESC, id) WHERE day IS NOT NULL;
)sql"},
    // What each listed game did, at checkpoints and as a whole (see play_digest.h): a copy is
    // known by its play, whatever its bytes. Games listed before this step have no marks (their
    // byte hashes still keep exact copies out).
    {3, "", R"sql(
CREATE TABLE game_marks (
    mark TEXT PRIMARY KEY,
    score_id INTEGER NOT NULL);
)sql"},
    // Ranks read without counting (see boards.h): each score's tie, its world day and week for
    // their boards' indexes, and the counts by prefix, built here for the scores listed so far.
    {4, "", R"sql(
ALTER TABLE scores ADD COLUMN tie INTEGER NOT NULL DEFAULT 0;
ALTER TABLE scores ADD COLUMN on_day INTEGER;
ALTER TABLE scores ADD COLUMN on_week INTEGER;
UPDATE scores SET on_day = at / 86400, on_week = (at / 86400 + 3) / 7 WHERE day IS NULL;
UPDATE scores SET tie = r.t FROM (
    SELECT id, ROW_NUMBER() OVER (PARTITION BY day, score ORDER BY id) - 1 AS t FROM scores) AS r
    WHERE r.id = scores.id;
CREATE INDEX scores_world_best ON scores (score DESC, id) WHERE day IS NULL;
CREATE INDEX scores_on_day ON scores (on_day, score DESC, id) WHERE on_day IS NOT NULL;
CREATE INDEX scores_on_week ON scores (on_week, score DESC, id) WHERE on_week IS NOT NULL;
CREATE TABLE rank_counts (
    board INTEGER NOT NULL,
    level INTEGER NOT NULL,
    prefix INTEGER NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (board, level, prefix)) WITHOUT ROWID;
WITH RECURSIVE levels(l) AS (SELECT 0 UNION ALL SELECT l + 1 FROM levels WHERE l < 8)
INSERT INTO rank_counts
    SELECT 0, l, score >> (4 * (8 - l)), COUNT(*) FROM scores, levels WHERE day IS NULL
    GROUP BY l, score >> (4 * (8 - l))
    UNION ALL
    SELECT 1000000 + on_day, l, score >> (4 * (8 - l)), COUNT(*) FROM scores, levels
    WHERE on_day IS NOT NULL GROUP BY on_day, l, score >> (4 * (8 - l))
    UNION ALL
    SELECT 2000000 + on_week, l, score >> (4 * (8 - l)), COUNT(*) FROM scores, levels
    WHERE on_week IS NOT NULL GROUP BY on_week, l, score >> (4 * (8 - l))
    UNION ALL
    SELECT 3000000 + day, l, score >> (4 * (8 - l)), COUNT(*) FROM scores, levels
    WHERE day IS NOT NULL GROUP BY day, l, score >> (4 * (8 - l));
)sql"},
    // A score deleted by hand (an operator's) leaves its boards' counts and the ties after it
    // right.
    {5, "", R"sql(
CREATE TRIGGER scores_uncounted AFTER DELETE ON scores BEGIN
    UPDATE rank_counts SET n = n - 1
    WHERE board IN (CASE WHEN old.day IS NULL THEN 0 ELSE 3000000 + old.day END,
                    1000000 + old.on_day, 2000000 + old.on_week)
      AND (level, prefix) IN (VALUES (0, old.score >> 32), (1, old.score >> 28),
          (2, old.score >> 24), (3, old.score >> 20), (4, old.score >> 16), (5, old.score >> 12),
          (6, old.score >> 8), (7, old.score >> 4), (8, old.score));
    UPDATE scores SET tie = tie - 1 WHERE day IS old.day AND score = old.score AND id > old.id;
END;
)sql"},
};

}  // namespace

std::span<const Migration> sqliteMigrations() {
    return kSteps;
}

}  // namespace flagrunner::server
