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
};

}  // namespace

std::span<const Migration> sqliteMigrations() {
    return kSteps;
}

}  // namespace flagrunner::server
