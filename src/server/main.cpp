// flagrunner-server: the world leaderboard. Serves the browser build and the scores API on one
// port, and believes no score it has not played itself (see api.h and verifier.h).
#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "replay/build_id.h"
#include "server/api.h"
#include "server/bounded_server.h"
#include "server/forwarded_for.h"
#include "server/metrics.h"
#include "server/server_log.h"
#include "server/server_options.h"
#include "server/site_files.h"
#include "server/sqlite_backup.h"
#include "server/store.h"
#include "server/traffic_limits.h"
#include "server/verifier.h"
#include "server/verify_pool.h"

namespace {

using namespace flagrunner::server;

constexpr int kExitError = 1, kExitUsage = 2;
constexpr int kResultFd = 3;  // where a verifying child writes its verdict (see verifier.cpp)
// With 4 workers, 128 submitters may wait, and serve() then makes 128 + 32 = 160 request threads,
// so a full set of waiting submitters still leaves 32 to answer others.
constexpr int kWaitingPerWorker = 32;  // submitters held waiting for a verifier, at most
constexpr int kReadThreads = 32;       // threads that answer while submitters wait
constexpr int kExtraConnections = 8;   // database connections for requests
// Request bodies in memory: one client address's, and all clients'. A tape of 16 MiB is some
// eighteen hours of play.
constexpr std::size_t kBodyBytesPerAddress = 16u << 20;
constexpr std::size_t kBodyBytesAtOnce = 64u << 20;

// Asks the kernel for the running binary's path, since argv[0] may be a bare name found through
// PATH; argv[0] is the fallback when the link cannot be read.
std::string thisProgram(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

// Host and process id together tell apart servers on different machines and on the same one. The
// zeroed buffer's last byte is never offered to gethostname, so the name stays terminated even
// when cut short.
std::string verifierName() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid());
}

// The cores this process may run on (a CPU mask or a container's cpuset may allow fewer than
// the machine has).
int usableCores() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) return std::max(1, CPU_COUNT(&mask));
    // hardware_concurrency may return 0 when it cannot tell, so the result is raised to at least
    // one.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::string scoresFile(const ServerOptions& options) {
    return options.dataDir + "/scores.db";
}

// Copies only the SQLite file. With a database URL set it prints the pg_dump command to use,
// copies nothing and returns kExitError, so a script does not take that for a finished backup.
int backup(const ServerOptions& options, const std::string& file) {
    if (!options.dbUrl.empty()) {
        std::fprintf(stderr,
                     "flagrunner-server: a PostgreSQL database is backed up with its own tool, "
                     "pg_dump, for example:\n  pg_dump --format=custom --file %s "
                     "\"$FLAGRUNNER_DB_URL\"\n",
                     file.c_str());
        return kExitError;
    }
    try {
        backupSqlite(scoresFile(options), file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flagrunner-server: backup: %s\n", e.what());
        return kExitError;
    }
    std::printf("flagrunner-server: %s copied to %s\n", scoresFile(options).c_str(), file.c_str());
    return 0;
}

// Wires up and runs either kind of server, plain or TLS. The hooks and routes are installed before
// serve() starts answering. Returns kExitError if the port cannot be bound, otherwise 0 once
// stop() has ended serve().
template <class Server>
int listenAndServe(Server& server, const ServerOptions& options, Api& api, Metrics& metrics,
                   const std::string& banner) {
    server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    // Holds its own copy of the proxy list, so the hooks can keep it. Addresses are compared as
    // text: another spelling of the same IPv6 address does not match, nor does a range.
    const auto trusted = [proxies = options.trustedProxies](const std::string& address) {
        return std::find(proxies.begin(), proxies.end(), address) != proxies.end();
    };
    server.trustedPeer = trusted;
    // Reads remote_addr as the connection's peer and overwrites it with the client found, so
    // whatever handles the request afterwards sees the client, not the proxy.
    server.findClient = [trusted](httplib::Request& req) {
        req.remote_addr =
            forwardedClient(req.get_header_value("X-Forwarded-For"), req.remote_addr, trusted);
    };
    server.accessLog = [&metrics](const httplib::Request& req, const httplib::Response& res) {
        metrics.request(res.status);
        // A response sent through a content provider leaves body empty, and its size is then in
        // content_length_.
        const std::size_t bytes = res.body.empty() ? res.content_length_ : res.body.size();
        logAccess(req.remote_addr + " \"" + req.method + " " + loggable(req.target, 300) + "\" " +
                  std::to_string(res.status) + " " + std::to_string(bytes));
    };
    api.install(server);

    // SIGINT and SIGTERM stop the server cleanly: waiting submissions stay queued.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait needs these signals blocked in every thread, which main() sees to before any starts.
    // Taking them here lets stop() run as ordinary code, free of the limits on a signal handler.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    stopper.detach();

    if (!server.bind(options.host, options.port)) {
        std::fprintf(stderr, "flagrunner-server: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return kExitError;
    }
    // Printed only after bind() succeeds, so the line means the port is held. It is flushed
    // because serve() blocks, and output to a pipe would otherwise sit in the buffer.
    std::printf("%s\n", banner.c_str());
    std::fflush(stdout);
    server.serve();
    return 0;
}

// Builds the parts in order of dependence: store, verifier, pool, limits, Api, then the server. As
// locals they are destroyed in reverse, so the server goes first, and the pool goes before the
// verifier, metrics and store it was given. Keep that order when adding a part.
int serve(const ServerOptions& options, const std::string& program) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string workDir = options.dataDir + "/verify";
    // Makes dataDir too, as the parent, so this must come before openStore() puts scores.db there.
    // A directory that already exists is not an error.
    fs::create_directories(workDir, ec);
    if (ec) {
        std::fprintf(stderr, "flagrunner-server: cannot make %s: %s\n", workDir.c_str(),
                     ec.message().c_str());
        return kExitError;
    }
    std::unique_ptr<SiteFiles> site;
    try {
        // Without a site directory this stays null, and Api is handed the null pointer.
        if (!options.siteDir.empty()) site = std::make_unique<SiteFiles>(options.siteDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flagrunner-server: %s\n", e.what());
        return kExitError;
    }
    if (geteuid() == 0)
        std::fprintf(stderr,
                     "flagrunner-server: warning: running as root; run it as an "
                     "unprivileged user\n");

    const int workers = options.workers > 0 ? options.workers : usableCores();
    std::unique_ptr<Store> store;
    try {
        // The second argument grows with the workers: 4 of them ask for 4 + 8 = 12 connections, so
        // requests have some beyond one per worker.
        store = openStore(options.dbUrl.empty() ? scoresFile(options) : options.dbUrl,
                          workers + kExtraConnections);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flagrunner-server: %s\n", e.what());
        return kExitError;
    }
    Metrics metrics;
    const Verifier verifier(program, options.assetsDir, workDir, options.limits);
    VerifyPool pool(*store, verifier, workers, verifierName(),
                    [&metrics](const Verdict& verdict, double seconds) {
                        // Any kind other than Accepted or Refused is counted as Failed. A refusal
                        // is only counted, while a failure is also logged below, being the
                        // server's fault and not the player's.
                        metrics.verified(
                            verdict.kind == Verdict::Kind::Accepted  ? Metrics::Verified::Accepted
                            : verdict.kind == Verdict::Kind::Refused ? Metrics::Verified::Refused
                                                                     : Metrics::Verified::Failed,
                            seconds);
                        if (verdict.kind == Verdict::Kind::Failed)
                            logEvent("fault verifier: " + loggable(verdict.error));
                    });

    const int waiting = workers * kWaitingPerWorker;
    const int requestThreads = waiting + kReadThreads;
    // The smaller of the two, since a body above one address's whole share could not fit within
    // it, whatever replay length the limits allow.
    const std::size_t bodyCap = std::min(maxReplayBytes(options.limits), kBodyBytesPerAddress);
    // requestThreads is both a cap here and the server's thread count below; keep them equal, so
    // that admitted connections do not outnumber the threads serving them.
    TrafficLimits traffic(
        {options.connectionsPerAddress, requestThreads, kBodyBytesPerAddress, kBodyBytesAtOnce});
    TransferLimits transfer;
    // Scaled before the cast, so 2.5 seconds gives 2500 ms and not 2000. The idle and stall times
    // keep their defaults.
    transfer.header = std::chrono::milliseconds(static_cast<int>(options.headerSeconds * 1000));
    transfer.body = std::chrono::milliseconds(static_cast<int>(options.bodySeconds * 1000));
    // Chunk framing may add to the body's bytes; a sender that adds more than this is not a game.
    transfer.bodyBytes = 2 * bodyCap + (64u << 10);
    Api api({*store, pool, options, waiting,
             [] {
                 return static_cast<std::int64_t>(
                     std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count());
             },
             traffic, metrics, site.get(), bodyCap});

    const bool tls = !options.tlsCert.empty();
    char banner[512];
    std::snprintf(banner, sizeof banner,
                  "flagrunner-server %s: listening on %s://%s:%d/ (%s, %d verifier%s)",
                  flagrunner::replay::buildIdentity(), tls ? "https" : "http", options.host.c_str(),
                  options.port, options.dbUrl.empty() ? "SQLite" : "PostgreSQL", workers,
                  workers == 1 ? "" : "s");
    if (tls) {
        BoundedServer<httplib::SSLServer> server(traffic, transfer, requestThreads,
                                                 options.tlsCert.c_str(), options.tlsKey.c_str());
        // The constructor does not report a bad certificate or key by itself, so this is checked
        // before listening.
        if (!server.is_valid()) {
            std::fprintf(stderr,
                         "flagrunner-server: cannot load the certificate %s or the key %s\n",
                         options.tlsCert.c_str(), options.tlsKey.c_str());
            return kExitError;
        }
        return listenAndServe(server, options, api, metrics, banner);
    }
    BoundedServer<httplib::Server> server(traffic, transfer, requestThreads);
    return listenAndServe(server, options, api, metrics, banner);
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts, so that only the stopper thread takes these.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, writing to a client that has already hung up could kill the whole process; now
    // the write fails with EPIPE.
    signal(SIGPIPE, SIG_IGN);

    const ServerCommandLine cl =
        parseServerCommandLine(argc, argv, std::getenv("FLAGRUNNER_DB_URL"));
    switch (cl.action) {
        case ServerCommandLine::Action::Help:
            std::fputs(serverUsage().c_str(), stdout);
            return 0;
        case ServerCommandLine::Action::Version:
            std::printf("flagrunner-server %s\n", flagrunner::replay::buildIdentity());
            return 0;
        case ServerCommandLine::Action::Backup:
            return backup(cl.options, cl.backupFile);
        case ServerCommandLine::Action::Error:
            std::fprintf(stderr, "flagrunner-server: %s\n%s", cl.error.c_str(),
                         serverUsage().c_str());
            return kExitUsage;
        case ServerCommandLine::Action::Verify: {
            // A blocked signal mask is inherited through fork and exec, and this mode starts no
            // stopper thread, so while blocked SIGINT and SIGTERM would not end the process.
            pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
            const CheckRequest request{cl.verifyReplay, cl.options.assetsDir, cl.scratchDir,
                                       cl.options.limits.maxFrames()};
            return runVerifyChild(request, cl.options.limits.cpuSeconds, kResultFd);
        }
        case ServerCommandLine::Action::Run:
            break;
    }
    return serve(cl.options, thisProgram(argv[0]));
}
