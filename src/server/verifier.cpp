/*
 * Turns replay bytes into a Verdict by way of a scratch file, a spawned child and a pipe. The
 * parent half, Verifier::verify, writes the file, starts the program, collects its output through
 * readResult, reaps the child and then weighs that output against the way the child ended. The
 * child half, runVerifyChild, limits itself before it touches the replay and sends one line to the
 * descriptor it is given. The job counter is the only variable here that concurrent calls change
 * in common.
 */
#include "server/verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace flagrunner::server {

namespace {

constexpr int kResultFd = 3;
constexpr int kWallSecondsPerCpuSecond = 3;  // a loaded machine shares its cores
constexpr std::size_t kMaxResultLine = 4096;

std::atomic<long> nextJob{0};

Verdict failed(std::string why) {
    Verdict v;
    v.kind = Verdict::Kind::Failed;
    v.error = std::move(why);
    return v;
}

// Reads the child's result line until it closes the pipe or the deadline passes.
bool readResult(int fd, std::chrono::steady_clock::time_point deadline, std::string& out) {
    char buffer[512];
    // The size is tested before each read, so the text can pass the limit by part of a buffer:
    // 4095 bytes plus a full 512 makes 4607 at most.
    while (out.size() < kMaxResultLine) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is worked out afresh each turn, so neither a child that trickles bytes nor
        // a signal that interrupts poll can stretch the deadline.
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the write end is closed. A read error also ends here, and verify then judges
        // whatever has arrived.
        if (n <= 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

Verifier::Verifier(std::string program, std::string assetsDir, std::string workDir,
                   VerifyLimits limits)
    : program_(std::move(program)),
      assetsDir_(std::move(assetsDir)),
      workDir_(std::move(workDir)),
      limits_(limits) {}

Verdict Verifier::verify(const std::string& replayBytes) const {
    namespace fs = std::filesystem;
    // The process id keeps processes that share a work folder apart; the counter does the same for
    // threads.
    const std::string job =
        workDir_ + "/job-" + std::to_string(getpid()) + "-" + std::to_string(nextJob.fetch_add(1));
    const std::string replayPath = job + ".replay";
    std::error_code ec;
    fs::create_directories(job, ec);
    // Set up before the file is written, so that each return below removes both paths.
    struct Cleanup {
        std::string dir, file;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
            fs::remove(file, ignored);
        }
    } cleanup{job, replayPath};
    {
        // The stream has its own block so that it is flushed and closed before the child opens the
        // file.
        std::ofstream out(replayPath, std::ios::binary | std::ios::trunc);
        out.write(replayBytes.data(), static_cast<std::streamsize>(replayBytes.size()));
        if (!out) return failed("cannot write " + replayPath);
    }

    int pipeFds[2];
    // Close-on-exec keeps these ends out of children spawned by other threads; a stray copy of the
    // write end would hold back the end-of-file readResult waits for.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return failed("cannot make a pipe");
    std::vector<std::string> args = {program_,
                                     "--verify-replay",
                                     replayPath,
                                     "--scratch",
                                     job,
                                     "--max-frames",
                                     std::to_string(limits_.maxFrames),
                                     "--cpu-seconds",
                                     std::to_string(limits_.cpuSeconds)};
    if (!assetsDir_.empty()) {
        args.push_back("--assets");
        args.push_back(assetsDir_);
    }
    // These pointers reach into the strings of args, which must not change before the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kResultFd);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child needs no database address (which may hold a password).
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "FLAGRUNNER_DB_URL=", 18) != 0) env.push_back(*e);
    env.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the pipe would never report its end after
    // the child exits.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return failed("cannot start the verifier " + program_);
    }

    // With the default 30 CPU seconds the child gets 90 seconds of wall time.
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(limits_.cpuSeconds * kWallSecondsPerCpuSecond));
    std::string line;
    const bool finished = readResult(pipeFds[0], deadline, line);
    close(pipeFds[0]);
    // The kill comes before waitpid, which would otherwise block until a stuck child ended by
    // itself.
    if (!finished) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // SIGPROF comes from the child's timer and SIGXCPU from its soft CPU limit; SIGKILL can be the
    // hard limit or the kill above.
    const bool overTime = !finished || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGPROF ||
                                                                WTERMSIG(status) == SIGXCPU ||
                                                                WTERMSIG(status) == SIGKILL));
    Verdict v;
    // Tested before the line is parsed, so an overtime child is refused whatever it wrote.
    if (overTime) {
        v.kind = Verdict::Kind::Refused;
        v.error = "replay took longer to verify than the server allows";
        return v;
    }
    v.result = parseResultLine(line);
    if (v.result.accepted) {
        v.kind = Verdict::Kind::Accepted;
    } else if (!v.result.error.empty()) {
        v.kind = Verdict::Kind::Refused;
        v.error = v.result.error;
    } else if (WIFSIGNALED(status)) {
        // A crash with no result counts against the replay, whereas a plain exit with no result is
        // Failed, the server's side.
        v.kind = Verdict::Kind::Refused;
        v.error =
            "the game could not play this replay (signal " + std::to_string(WTERMSIG(status)) + ")";
    } else {
        // This is the raw wait status, not the exit code: on Linux an exit code of 1 shows as 256.
        return failed("the verifier ended without a verdict (status " + std::to_string(status) +
                      ")");
    }
    return v;
}

int runVerifyChild(const CheckRequest& request, double cpuSeconds, int fd) {
    // The profiling timer counts this process's CPU time to the microsecond and ends it with
    // SIGPROF; the whole-second CPU limit behind it is the backstop should the timer be reset.
    const auto whole = static_cast<time_t>(cpuSeconds);
    // A zero interval makes the timer fire once. For 1.25 seconds the value is 1 second and 250000
    // microseconds.
    const itimerval budget{{0, 0}, {whole, static_cast<suseconds_t>((cpuSeconds - whole) * 1e6)}};
    setitimer(ITIMER_PROF, &budget, nullptr);
    // Rounded up and one second later than the timer, so the timer fires first: 0.5 gives a soft
    // limit of 2 and a hard limit of 3.
    const auto backstop = static_cast<rlim_t>(std::ceil(cpuSeconds)) + 1;
    const rlimit cpu{backstop, backstop + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    const std::string line = resultLine(checkReplay(request));
    // A short write counts as failure, since the parent could not parse part of a line reliably.
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    return written ? 0 : 1;
}

}  // namespace flagrunner::server
