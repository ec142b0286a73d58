// flagrunner-server: the world leaderboard. Serves the browser build and the scores API on one
// port, and believes no score it has not played itself (see api.h and verifier.h).
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "server/api.h"
#include "server/server_options.h"
#include "server/store.h"
#include "server/verifier.h"
#include "server/verify_pool.h"

namespace {

using namespace flagrunner::server;

constexpr int kExitError = 1, kExitUsage = 2;
constexpr int kResultFd = 3;  // where a verifying child writes its verdict (see verifier.cpp)
// With 4 workers, 128 submitters may wait; kReadThreads then makes 160 request threads, and
// kExtraConnections makes 12 database connections.
constexpr int kWaitingPerWorker = 32;  // submitters held waiting for a verifier, at most
constexpr int kReadThreads = 32;       // threads that answer while submitters wait
constexpr int kExtraConnections = 8;   // database connections for requests

// Reads the /proc/self/exe link, so the path holds even when argv[0] is relative or was found
// through PATH. If the link cannot be read, argv[0] has to do.
std::string thisProgram(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

// Gives the name as host:pid, such as "box:4711", which tells apart processes that share one
// queue. The buffer starts as zeros and gethostname may fill all but its last byte, so a cut-off
// name still ends properly.
std::string verifierName() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid());
}

int serve(const ServerOptions& options, const std::string& program) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string workDir = options.dataDir + "/verify";
    // A folder that exists already is no error here, so a restart with the same --data passes.
    fs::create_directories(workDir, ec);
    if (ec) {
        std::fprintf(stderr, "flagrunner-server: cannot make %s: %s\n", workDir.c_str(),
                     ec.message().c_str());
        return kExitError;
    }
    if (!options.siteDir.empty() && !fs::is_directory(options.siteDir)) {
        std::fprintf(stderr, "flagrunner-server: no site folder %s\n", options.siteDir.c_str());
        return kExitError;
    }
    if (geteuid() == 0)
        std::fprintf(stderr,
                     "flagrunner-server: warning: running as root; run it as an "
                     "unprivileged user\n");

    // hardware_concurrency may return 0 when the count is unknown, hence at least one worker.
    const int workers = options.workers > 0
                            ? options.workers
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::unique_ptr<Store> store;
    try {
        // A PostgreSQL verification holds its connection until the verdict is stored, so each
        // worker needs one and requests get the extra ones.
        store = openStore(options.dbUrl.empty() ? options.dataDir + "/scores.db" : options.dbUrl,
                          workers + kExtraConnections);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flagrunner-server: %s\n", e.what());
        return kExitError;
    }
    const Verifier verifier(program, options.assetsDir, workDir, options.limits);
    VerifyPool pool(*store, verifier, workers, verifierName());

    httplib::Server server;
    const int waiting = workers * kWaitingPerWorker;
    const int requestThreads = waiting + kReadThreads;
    // The server calls this when it starts to listen, and owns the pool it gets. Having
    // kReadThreads more threads than the waiting limit leaves some to answer reads when that limit
    // is reached.
    server.new_task_queue = [requestThreads] { return new httplib::ThreadPool(requestThreads); };
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    if (!options.siteDir.empty()) server.set_mount_point("/", options.siteDir);
    Api api({*store, pool, options, waiting, [] {
                 return static_cast<std::int64_t>(
                     std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count());
             }});
    api.install(server);

    // SIGINT and SIGTERM stop the server cleanly: waiting submissions stay queued.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait needs both signals blocked in every thread, which main has seen to. Once one
    // arrives, stop() makes listen_after_bind return and serve ends by its normal path.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    stopper.detach();

    // Binding apart from listening lets a taken port be reported as an error, and holds back the
    // line below until the port is held.
    if (!server.bind_to_port(options.host, options.port)) {
        std::fprintf(stderr, "flagrunner-server: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return kExitError;
    }
    std::printf("flagrunner-server: listening on http://%s:%d/ (%s, %d verifiers)\n",
                options.host.c_str(), options.port, options.dbUrl.empty() ? "SQLite" : "PostgreSQL",
                workers);
    // listen_after_bind blocks, and output to a file or pipe is buffered, so without the flush the
    // line could stay unseen.
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts, so that only the stopper thread takes these.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of the one that starts it, so blocking here covers the
    // threads that serve starts.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a closed connection or pipe then fails with an error rather than ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    const ServerCommandLine cl =
        parseServerCommandLine(argc, argv, std::getenv("FLAGRUNNER_DB_URL"));
    switch (cl.action) {
        case ServerCommandLine::Action::Help:
            std::fputs(serverUsage().c_str(), stdout);
            return 0;
        case ServerCommandLine::Action::Error:
            std::fprintf(stderr, "flagrunner-server: %s\n%s", cl.error.c_str(),
                         serverUsage().c_str());
            return kExitUsage;
        case ServerCommandLine::Action::Verify: {
            // This process has no stopper thread; left blocked, SIGINT and SIGTERM could not end
            // it.
            pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
            const CheckRequest request{cl.verifyReplay, cl.options.assetsDir, cl.scratchDir,
                                       cl.options.limits.maxFrames};
            return runVerifyChild(request, cl.options.limits.cpuSeconds, kResultFd);
        }
        case ServerCommandLine::Action::Run:
            break;
    }
    return serve(cl.options, thisProgram(argv[0]));
}
