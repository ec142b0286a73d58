#pragma once
// A copy of a SQLite database taken while a server writes to it, through SQLite's online backup
// (a plain copy of the file misses what is still in its write-ahead log).

#include <string>

namespace flagrunner::server {

// Writes the copy to `to` (through a file beside it, renamed when whole). Throws
// std::runtime_error with the reason.
void backupSqlite(const std::string& from, const std::string& to);

}  // namespace flagrunner::server
