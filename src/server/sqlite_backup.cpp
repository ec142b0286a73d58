/*
 * Copies a live SQLite database in batches of pages into a partial file, then renames that over
 * the target, so the target path holds either its former content or a whole copy. Failures to
 * open, copy or rename are thrown with the reason.
 */
#include "server/sqlite_backup.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace flagrunner::server {

namespace {

constexpr int kPagesAStep = 1024;  // the writer waits for at most this many pages at a time
constexpr int kBusyPauseMs = 50;

struct Database {
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, to carry the error text, so this
    // closes it in that case too.
    ~Database() { sqlite3_close(db); }
};

void open(Database& d, const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &d.db, flags, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path + ": " +
                                 (d.db ? sqlite3_errmsg(d.db) : "out of memory"));
}

}  // namespace

void backupSqlite(const std::string& from, const std::string& to) {
    if (!std::filesystem::exists(from)) throw std::runtime_error("no database at " + from);
    const std::string partial = to + ".partial";
    std::remove(partial.c_str());
    {
        Database source, copy;
        open(source, from, SQLITE_OPEN_READONLY);
        open(copy, partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", source.db, "main");
        if (!backup)
            throw std::runtime_error("cannot copy " + from + ": " + sqlite3_errmsg(copy.db));
        int rc = SQLITE_OK;
        do {
            rc = sqlite3_backup_step(backup, kPagesAStep);
            // Busy and locked are passing states: the same step is tried again after the pause,
            // however often it takes.
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(kBusyPauseMs);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const std::string why = sqlite3_errstr(rc);
            std::remove(partial.c_str());
            throw std::runtime_error("cannot copy " + from + ": " + why);
        }
    }
    // Both connections were closed at the end of the block above, before the file takes its final
    // name.
    std::error_code ec;
    std::filesystem::rename(partial, to, ec);
    if (ec) {
        std::remove(partial.c_str());
        throw std::runtime_error("cannot write " + to + ": " + ec.message());
    }
}

}  // namespace flagrunner::server
