/*
 * Turns the argument list into a ServerCommandLine: an action, the options, and an error text
 * where one applies. One loop reads the options as pairs of name and value, checking values as
 * they come; requirements that span options are checked after the loop. The first problem found
 * ends the parse through fail, so a caller must look at action before using the options.
 */
#include "server/server_options.h"

#include <charconv>
#include <cstdlib>

namespace flagrunner::server {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    // from_chars stops at the first character it cannot use, so "80x" fails the pointer test; a
    // number too large for T sets ec.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool parseRate(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text must be used up. Infinity fails the upper bound and NaN fails both
    // comparisons, so neither gets through.
    return !text.empty() && end == text.c_str() + text.size() && out > 0 && out < 1e9;
}

}  // namespace

std::string serverUsage() {
    // The defaults named here are plain text: a change to one in ServerOptions has to be made here
    // as well.
    return "usage: flagrunner-server --port N --data DIR [options]\n"
           "  --port N              the port for the site and the API\n"
           "  --data DIR            the server's folder (scores.db, verification scratch)\n"
           "  --db URL              postgresql://... instead of SQLite in DIR (or set\n"
           "                        FLAGRUNNER_DB_URL, which keeps a password off the command\n"
           "                        line)\n"
           "  --site DIR            serve the browser build from DIR\n"
           "  --host ADDRESS        the address to listen on (default: 127.0.0.1)\n"
           "  --assets DIR          the game's assets (default: found as the game finds them)\n"
           "  --workers N           verifier threads (default: one per core)\n"
           "  --submit-rate N       submissions per minute per client address (default: 10)\n"
           "  --read-rate N         reads per minute per client address (default: 600)\n"
           "  --max-frames N        the longest replay verified (default: 216000, an hour)\n"
           "  --cpu-seconds S       CPU seconds one verification may take (default: 30)\n"
           "  --help                show this help and exit\n";
}

ServerCommandLine parseServerCommandLine(int argc, const char* const* argv,
                                         const char* environmentDb) {
    ServerCommandLine cl;
    ServerOptions& o = cl.options;
    // Set before the loop, so --db on the command line replaces it.
    if (environmentDb) o.dbUrl = environmentDb;
    auto fail = [&](std::string message) {
        cl.action = ServerCommandLine::Action::Error;
        cl.error = std::move(message);
        // Returns a copy of cl, so options read before the problem are in it too.
        return cl;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            cl.action = ServerCommandLine::Action::Help;
            return cl;
        }
        // Apart from help, options take a value, so a last argument standing alone is either
        // unknown or lacks its value; the message covers both.
        if (i + 1 >= argc) return fail("unknown option or missing value: '" + arg + "'");
        // Takes the next argument whatever it looks like: in "--site --port", the folder is
        // "--port".
        const std::string value = argv[++i];
        long number = 0;
        if (arg == "--port") {
            if (!parseNumber(value, o.port) || o.port < 1 || o.port > 65535)
                return fail("option --port needs a port from 1 to 65535, not '" + value + "'");
        } else if (arg == "--workers") {
            if (!parseNumber(value, o.workers) || o.workers < 1 || o.workers > 256)
                return fail("option --workers needs a number from 1 to 256");
        } else if (arg == "--max-frames") {
            if (!parseNumber(value, number) || number < 1 || number > 100'000'000)
                return fail("option " + arg + " needs a whole number of at least 1");
            o.limits.maxFrames = number;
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
            // A rate of 4 gives a burst of 10, and a rate of 30 gives 60.
            if (arg == "--submit-rate") {
                o.submitsPerMinute = rate;
                o.submitBurst = burst;
            } else {
                o.readsPerMinute = rate;
                o.readBurst = burst;
            }
        } else if (arg == "--data" || arg == "--db" || arg == "--site" || arg == "--host" ||
                   arg == "--assets" || arg == "--verify-replay" || arg == "--scratch") {
            // An empty string already means that an option was not given, as when an empty dbUrl
            // selects SQLite, so it is refused as a value.
            if (value.empty()) return fail("option " + arg + " needs a value");
            std::string& target = arg == "--data"            ? o.dataDir
                                  : arg == "--db"            ? o.dbUrl
                                  : arg == "--site"          ? o.siteDir
                                  : arg == "--host"          ? o.host
                                  : arg == "--assets"        ? o.assetsDir
                                  : arg == "--verify-replay" ? cl.verifyReplay
                                                             : cl.scratchDir;
            target = value;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Comes before the checks for --port and --data, which the child process does not need.
    if (!cl.verifyReplay.empty()) {
        cl.action = ServerCommandLine::Action::Verify;
        if (cl.scratchDir.empty()) return fail("option --verify-replay needs --scratch");
        return cl;
    }
    // --port accepts nothing below 1, so 0 can only mean that it was not given.
    if (o.port == 0) return fail("option --port is required");
    if (o.dataDir.empty()) return fail("option --data is required");
    return cl;
}

}  // namespace flagrunner::server
