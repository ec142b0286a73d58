/*
 * Turns the command line into a ServerCommandLine without opening any file or connection. An
 * optional leading backup command is taken first, then the options one by one, each checked and
 * stored as it comes, and last the checks that depend on the chosen action. The first problem ends
 * the parse with Action::Error and a message, so a caller has to look at the action before it uses
 * the options. A repeated option replaces its earlier value, except for trusted proxies, which add
 * up.
 */
#include "server/server_options.h"

#include <charconv>
#include <cstdlib>

#include "server/forwarded_for.h"

namespace flagrunner::server {

namespace {

// The whole text must be the number: "80x", " 80" and "+80" are refused, and so is a value too
// large for T. A negative number does parse into an int, so callers check the range themselves.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Accepts what strtod does, such as "2.5" or "1e3", if nothing is left over. The range check also
// turns away "inf" and "nan", since a NaN fails every comparison; callers therefore get a finite
// number above 0 and need only their own tighter bounds.
bool parseRate(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && out > 0 && out < 1e9;
}

}  // namespace

// The defaults quoted here are plain text. Those for the host, both rates, connections and the two
// request timeouts repeat the initial values in ServerOptions, so the two places have to change
// together. The options --verify-replay and --scratch, meant for the child process, are left out.
std::string serverUsage() {
    return "usage: flagrunner-server --port N --data DIR [options]\n"
           "       flagrunner-server backup FILE --data DIR [--db URL]\n"
           "       flagrunner-server --version\n"
           "  --port N              the port for the site and the API\n"
           "  --data DIR            the server's folder (scores.db, verification scratch)\n"
           "  --db URL              postgresql://... instead of SQLite in DIR (or set\n"
           "                        FLAGRUNNER_DB_URL, which keeps a password off the command\n"
           "                        line)\n"
           "  --site DIR            serve the browser build from DIR\n"
           "  --host ADDRESS        the address to listen on (default: 127.0.0.1)\n"
           "  --assets DIR          the game's assets (default: found as the game finds them)\n"
           "  --workers N           verifier threads (default: one per core the process may\n"
           "                        use, as its CPU mask allows)\n"
           "  --submit-rate N       submissions per minute per client address (default: 10)\n"
           "  --read-rate N         reads per minute per client address (default: 600)\n"
           "  --cpu-seconds S       CPU seconds one verification may take (default: 10)\n"
           "  --max-game-minutes M  the longest game verified (default: as long as the CPU\n"
           "                        seconds can verify, 666 minutes of play a CPU second)\n"
           "  --tls-cert FILE       serve HTTPS with this certificate chain (PEM)...\n"
           "  --tls-key FILE        ...and this private key (PEM); both or neither\n"
           "  --trusted-proxy ADDR  a reverse proxy in front of the server, whose\n"
           "                        X-Forwarded-For names the client (rate limits and\n"
           "                        caps then count the client, not the proxy); repeatable\n"
           "  --connections-per-address N  connections one client address may hold open\n"
           "                        (default: 16)\n"
           "  --header-seconds S    time a request's line and headers may take (default: 10)\n"
           "  --body-seconds S      time a request's body may take (default: 60)\n"
           "  --version             show the build and exit\n"
           "  --help                show this help and exit\n"
           "backup FILE copies the SQLite database in --data (scores.db) to FILE while the\n"
           "server runs; for PostgreSQL (--db or FLAGRUNNER_DB_URL) use pg_dump instead.\n"
           "Every request is logged on standard output, every score accepted, submission\n"
           "refused and fault of the server's own on standard error.\n";
}

ServerCommandLine parseServerCommandLine(int argc, const char* const* argv,
                                         const char* environmentDb) {
    ServerCommandLine cl;
    ServerOptions& o = cl.options;
    // Stored before the options are read, so that --db on the command line wins over the
    // environment. An empty value leaves SQLite in place.
    if (environmentDb) o.dbUrl = environmentDb;
    // Returns a copy of the result as it stands: options read before the problem keep their values
    // beside the error.
    auto fail = [&](std::string message) {
        cl.action = ServerCommandLine::Action::Error;
        cl.error = std::move(message);
        return cl;
    };
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "backup") {
        // A leading dash is refused, so that "backup --data DIR" reports the forgotten file
        // instead of writing one called "--data".
        if (argc < 3 || argv[2][0] == '\0' || argv[2][0] == '-')
            return fail("backup needs the file to write: backup FILE --data DIR");
        cl.action = ServerCommandLine::Action::Backup;
        cl.backupFile = argv[2];
        // The options start after the program, the command and the file name.
        first = 3;
    }
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help and version take no value, so they are handled before a value is demanded. They
        // also return at once, which lets them work without --port or --data; a bad option ahead
        // of them still fails.
        if (arg == "--help" || arg == "-h") {
            cl.action = ServerCommandLine::Action::Help;
            return cl;
        }
        if (arg == "--version") {
            cl.action = ServerCommandLine::Action::Version;
            return cl;
        }
        // From here on each option takes a value, and the next argument is used as it is, even if
        // it starts with a dash: "--port --data" fails as a bad port. An unknown word in last
        // place also ends here, hence the double message.
        if (i + 1 >= argc) return fail("unknown option or missing value: '" + arg + "'");
        const std::string value = argv[++i];
        if (arg == "--port") {
            // Port 0 is refused, which leaves 0 free to mean "not given" in the check after the
            // loop.
            if (!parseNumber(value, o.port) || o.port < 1 || o.port > 65535)
                return fail("option --port needs a port from 1 to 65535, not '" + value + "'");
        } else if (arg == "--workers") {
            if (!parseNumber(value, o.workers) || o.workers < 1 || o.workers > 256)
                return fail("option --workers needs a number from 1 to 256");
        } else if (arg == "--connections-per-address") {
            if (!parseNumber(value, o.connectionsPerAddress) || o.connectionsPerAddress < 1 ||
                o.connectionsPerAddress > 100'000)
                return fail("option --connections-per-address needs a number of at least 1");
        } else if (arg == "--header-seconds" || arg == "--body-seconds") {
            double seconds = 0;
            if (!parseRate(value, seconds) || seconds < 0.1 || seconds > 86'400)
                return fail("option " + arg + " needs a number of seconds from 0.1 to 86400");
            (arg == "--header-seconds" ? o.headerSeconds : o.bodySeconds) = seconds;
        } else if (arg == "--trusted-proxy") {
            if (!isIpAddress(value))
                return fail("option --trusted-proxy needs an IP address, not '" + value + "'");
            o.trustedProxies.push_back(value);
        } else if (arg == "--max-game-minutes") {
            double minutes = 0;
            // Zero and negative numbers already fail in parseRate, so only the upper bound is
            // tested here.
            if (!parseRate(value, minutes) || minutes > 1'000'000)
                return fail("option --max-game-minutes needs a number of minutes above 0");
            o.limits.maxGameMinutes = minutes;
        } else if (arg == "--cpu-seconds") {
            double seconds = 0;
            if (!parseRate(value, seconds) || seconds < 0.01 || seconds > 100'000'000)
                return fail("option --cpu-seconds needs a number of seconds from 0.01");
            o.limits.cpuSeconds = seconds;
        } else if (arg == "--submit-rate" || arg == "--read-rate") {
            double rate = 0;
            if (!parseRate(value, rate)) return fail("option " + arg + " needs a positive rate");
            // A burst of two minutes' worth at most, and of at least a few requests.
            const double burst = rate < 10 ? 10 : rate * 2;
            if (arg == "--submit-rate") {
                o.submitsPerMinute = rate;
                o.submitBurst = burst;
            } else {
                o.readsPerMinute = rate;
                o.readBurst = burst;
            }
        } else if (arg == "--data" || arg == "--db" || arg == "--site" || arg == "--host" ||
                   arg == "--assets" || arg == "--verify-replay" || arg == "--scratch" ||
                   arg == "--tls-cert" || arg == "--tls-key") {
            if (value.empty()) return fail("option " + arg + " needs a value");
            // Picks the field to fill by name. The last arm takes whatever is left, which is
            // --scratch as long as the condition above lists no other name; an option added there
            // needs an arm of its own here, or its value lands in scratchDir.
            std::string& target = arg == "--data"            ? o.dataDir
                                  : arg == "--db"            ? o.dbUrl
                                  : arg == "--site"          ? o.siteDir
                                  : arg == "--host"          ? o.host
                                  : arg == "--assets"        ? o.assetsDir
                                  : arg == "--tls-cert"      ? o.tlsCert
                                  : arg == "--tls-key"       ? o.tlsKey
                                  : arg == "--verify-replay" ? cl.verifyReplay
                                                             : cl.scratchDir;
            target = value;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Tested before the other actions, and replaces even a backup command. The child needs only
    // its replay and scratch folder, so it must return before --port and --data are required.
    if (!cl.verifyReplay.empty()) {
        cl.action = ServerCommandLine::Action::Verify;
        if (cl.scratchDir.empty()) return fail("option --verify-replay needs --scratch");
        return cl;
    }
    if (cl.action == ServerCommandLine::Action::Backup) {
        // Either one is enough to name a database; the port plays no part in a backup.
        if (o.dataDir.empty() && o.dbUrl.empty()) return fail("backup needs --data (or --db)");
        return cl;
    }
    if (o.port == 0) return fail("option --port is required");
    if (o.dataDir.empty()) return fail("option --data is required");
    // True when exactly one of the two is given; both empty means plain HTTP.
    if (o.tlsCert.empty() != o.tlsKey.empty())
        return fail("options --tls-cert and --tls-key go together");
    return cl;
}

}  // namespace flagrunner::server
