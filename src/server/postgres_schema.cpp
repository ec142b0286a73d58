// The PostgreSQL store's schema, step by step (see schema.h).
#include "server/schema.h"

namespace flagrunner::server {

namespace {

// The first step only creates what is missing, looked up by name (which locks nothing), so that
// a database made before steps were numbered is taken over as it is, under running servers.
constexpr Migration kSteps[] = {
    {1, "", R"sql(
DO $$ BEGIN
IF to_regclass('scores') IS NULL THEN
    CREATE TABLE scores (
        id BIGSERIAL PRIMARY KEY,
        initials TEXT NOT NULL,
        score INTEGER NOT NULL,
        round INTEGER NOT NULL,
        frames BIGINT NOT NULL,
        at BIGINT NOT NULL,
        submission BIGINT UNIQUE,
        replay_hash TEXT NOT NULL UNIQUE,
        replay BYTEA NOT NULL);
END IF;
IF to_regclass('scores_best') IS NULL THEN
    CREATE INDEX scores_best ON scores (score DESC, id);
END IF;
IF to_regclass('scores_at') IS NULL THEN
    CREATE INDEX scores_at ON scores (at);
END IF;
IF to_regclass('submissions') IS NULL THEN
    CREATE TABLE submissions (
        id BIGSERIAL PRIMARY KEY,
        initials TEXT NOT NULL,
        replay BYTEA,
        replay_hash TEXT NOT NULL,
        state TEXT NOT NULL,
        error TEXT,
        score_id BIGINT,
        verifier TEXT,
        takes INTEGER NOT NULL DEFAULT 0,
        created BIGINT NOT NULL);
END IF;
IF to_regclass('submissions_waiting') IS NULL THEN
    CREATE INDEX submissions_waiting ON submissions (state, id);
END IF;
END $$;
)sql"},
    // The daily runs' boards: a score of a day's run carries its day (days since 1970, UTC);
    // the all-time board is the scores without one.
    {2, "scores, submissions", R"sql(
ALTER TABLE scores ADD COLUMN IF NOT EXISTS day BIGINT;
ALTER TABLE submissions ADD COLUMN IF NOT EXISTS day BIGINT;
CREATE INDEX IF NOT EXISTS scores_daily ON scores (day, score DESC, id) WHERE day IS NOT NULL;
)sql"},
    // What each listed game did, at checkpoints and as a whole (see play_digest.h): a copy is
    // known by its play, whatever its bytes. Games listed before this step have no marks (their
    // byte hashes still keep exact copies out). A new table: nothing of a peer's is locked.
    {3, "", R"sql(
CREATE TABLE IF NOT EXISTS game_marks (
    mark TEXT PRIMARY KEY,
    score_id BIGINT NOT NULL);
)sql"},
    // Ranks read without counting (see boards.h): each score's tie, its world day and week for
    // their boards' indexes, and the counts by prefix, built here for the scores listed so far.
    // Taken again, it builds the same.
    {4, "scores, rank_counts", R"sql(
ALTER TABLE scores ADD COLUMN IF NOT EXISTS tie BIGINT NOT NULL DEFAULT 0;
ALTER TABLE scores ADD COLUMN IF NOT EXISTS on_day BIGINT;
ALTER TABLE scores ADD COLUMN IF NOT EXISTS on_week BIGINT;
UPDATE scores SET on_day = at / 86400, on_week = (at / 86400 + 3) / 7 WHERE day IS NULL;
UPDATE scores SET tie = r.t FROM (
    SELECT id, ROW_NUMBER() OVER (PARTITION BY day, score ORDER BY id) - 1 AS t FROM scores) AS r
    WHERE r.id = scores.id AND scores.tie <> r.t;
CREATE INDEX IF NOT EXISTS scores_world_best ON scores (score DESC, id) WHERE day IS NULL;
CREATE INDEX IF NOT EXISTS scores_on_day ON scores (on_day, score DESC, id)
    WHERE on_day IS NOT NULL;
CREATE INDEX IF NOT EXISTS scores_on_week ON scores (on_week, score DESC, id)
    WHERE on_week IS NOT NULL;
CREATE TABLE IF NOT EXISTS rank_counts (
    board BIGINT NOT NULL,
    level INTEGER NOT NULL,
    prefix BIGINT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (board, level, prefix));
DELETE FROM rank_counts;
INSERT INTO rank_counts
    SELECT 0, l, score >> (4 * (8 - l)), COUNT(*) FROM scores, generate_series(0, 8) AS l
    WHERE day IS NULL GROUP BY l, score >> (4 * (8 - l))
    UNION ALL
    SELECT 1000000 + on_day, l, score >> (4 * (8 - l)), COUNT(*)
    FROM scores, generate_series(0, 8) AS l
    WHERE on_day IS NOT NULL GROUP BY on_day, l, score >> (4 * (8 - l))
    UNION ALL
    SELECT 2000000 + on_week, l, score >> (4 * (8 - l)), COUNT(*)
    FROM scores, generate_series(0, 8) AS l
    WHERE on_week IS NOT NULL GROUP BY on_week, l, score >> (4 * (8 - l))
    UNION ALL
    SELECT 3000000 + day, l, score >> (4 * (8 - l)), COUNT(*)
    FROM scores, generate_series(0, 8) AS l
    WHERE day IS NOT NULL GROUP BY day, l, score >> (4 * (8 - l));
)sql"},
    // A score deleted (by hand, or a listing found a copy after all) leaves its boards' counts
    // and the ties after it right.
    {5, "scores", R"sql(
CREATE OR REPLACE FUNCTION scores_uncount() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE rank_counts SET n = n - 1
    WHERE board IN (CASE WHEN OLD.day IS NULL THEN 0 ELSE 3000000 + OLD.day END,
                    1000000 + OLD.on_day, 2000000 + OLD.on_week)
      AND (level, prefix) IN (SELECT l, OLD.score::bigint >> (4 * (8 - l))
                              FROM generate_series(0, 8) AS l);
    UPDATE scores SET tie = tie - 1
    WHERE day IS NOT DISTINCT FROM OLD.day AND score = OLD.score AND id > OLD.id;
    RETURN OLD;
END $$;
DROP TRIGGER IF EXISTS scores_uncounted ON scores;
CREATE TRIGGER scores_uncounted AFTER DELETE ON scores
    FOR EACH ROW EXECUTE FUNCTION scores_uncount();
)sql"},
};

}  // namespace

std::span<const Migration> postgresMigrations() {
    return kSteps;
}

}  // namespace flagrunner::server
