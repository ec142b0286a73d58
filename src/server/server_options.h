#pragma once
// The server's command line:
//   flagrunner-server --port N --data DIR [--db URL] [--site DIR] [...]
//   flagrunner-server backup FILE --data DIR [--db URL]
//   flagrunner-server --version
// The PostgreSQL address may hold a password, so it may also come from FLAGRUNNER_DB_URL
// rather than the command line (where other users can see it).

#include <string>
#include <vector>

#include "server/verifier.h"

namespace flagrunner::server {

struct ServerOptions {
    int port = 0;
    std::string host = "127.0.0.1";
    std::string dataDir;
    std::string dbUrl;  // empty: SQLite in dataDir
    std::string siteDir;
    std::string assetsDir;
    int workers = 0;  // 0: one per core
    double submitsPerMinute = 10, submitBurst = 20;
    double readsPerMinute = 600, readBurst = 120;
    VerifyLimits limits;
    std::string tlsCert, tlsKey;              // both or neither: HTTPS instead of HTTP
    std::vector<std::string> trustedProxies;  // addresses whose X-Forwarded-For is believed
    int connectionsPerAddress = 16;
    double headerSeconds = 10, bodySeconds = 60;
};

struct ServerCommandLine {
    enum class Action { Run, Help, Version, Backup, Verify, Error };
    Action action = Action::Run;
    ServerOptions options;
    std::string error;
    // Action::Verify, the child process that plays one replay.
    std::string verifyReplay, scratchDir;
    // Action::Backup: where the copy goes.
    std::string backupFile;
};

// `environmentDb` is FLAGRUNNER_DB_URL's value (nullptr when unset).
ServerCommandLine parseServerCommandLine(int argc, const char* const* argv,
                                         const char* environmentDb);
std::string serverUsage();

}  // namespace flagrunner::server
