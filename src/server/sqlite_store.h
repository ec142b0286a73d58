#pragma once
// The SQLite store: one file, one connection, one process.

#include <memory>
#include <string>

#include "server/store.h"

namespace flagrunner::server {

std::unique_ptr<Store> openSqliteStore(const std::string& path);

}  // namespace flagrunner::server
