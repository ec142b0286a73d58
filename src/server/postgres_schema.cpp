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
};

}  // namespace

std::span<const Migration> postgresMigrations() {
    return kSteps;
}

}  // namespace flagrunner::server
