#pragma once
// The stores' schemas as numbered steps. A database records the last step it has taken (SQLite:
// PRAGMA user_version; PostgreSQL: the schema_version table), and a server takes the steps it
// lacks when it starts, each in its own transaction. Steps are only ever appended: a step once
// released never changes, so that every database built by any release ends the same.

#include <span>

namespace flagrunner::server {

struct Migration {
    int version;
    // PostgreSQL: the tables the step changes ("a, b"). Those that exist are locked all at once,
    // without waiting (and retried), so that a step never holds one table while it waits for
    // another that a running peer holds: two servers can never deadlock over a migration.
    // Write a PostgreSQL step so that taking it again changes nothing (the server's tests take
    // the newest step again while peers verify).
    const char* lockedTables;
    const char* sql;
};

std::span<const Migration> sqliteMigrations();
std::span<const Migration> postgresMigrations();

// The newest step in `steps`.
int latestVersion(std::span<const Migration> steps);

}  // namespace flagrunner::server
