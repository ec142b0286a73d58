/*
 * Chooses the backend by the case-sensitive start of the URL; any other text is taken as a SQLite
 * path, where the connection count goes unused.
 */
#include "server/store.h"

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace flagrunner::server {

bool isPostgresUrl(const std::string& url) {
    return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> openStore(const std::string& url, int connections) {
    if (isPostgresUrl(url)) return openPostgresStore(url, connections);
    return openSqliteStore(url);
}

}  // namespace flagrunner::server
