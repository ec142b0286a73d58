#include "server/verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "server/sandbox.h"

extern char** environ;

namespace flagrunner::server {

namespace {

constexpr int kResultFd = 3;
constexpr int kWallSecondsPerCpuSecond = 3;        // a loaded machine shares its cores
constexpr std::size_t kMaxResultLine = 64 * 1024;  // the verdict and the game's marks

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

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// Exact decimal text of a limit, so that the child works out the same frame cap.
std::string exactly(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

long VerifyLimits::maxFrames() const {
    const double minutes =
        maxGameMinutes > 0 ? maxGameMinutes : cpuSeconds * kGameSecondsVerifiedPerCpuSecond / 60;
    return std::max(1L, static_cast<long>(minutes * 60 * 60));
}

Verifier::Verifier(std::string program, std::string assetsDir, std::string workDir,
                   VerifyLimits limits)
    : program_(std::move(program)),
      assetsDir_(std::move(assetsDir)),
      workDir_(std::move(workDir)),
      limits_(limits) {
    // What a server killed before it could clean up left: its verifiers and their files.
    endStrayVerifiers(program_, workDir_);
}

Verdict Verifier::verify(const std::string& replayBytes) const {
    namespace fs = std::filesystem;
    const std::string job =
        workDir_ + "/job-" + std::to_string(getpid()) + "-" + std::to_string(nextJob.fetch_add(1));
    const std::string replayPath = job + ".replay";
    std::error_code ec;
    fs::create_directories(job, ec);
    if (!ec) ec = handScratchToVerifier(job);
    if (ec) return failed("cannot make " + job + ": " + ec.message());
    struct Cleanup {
        std::string dir, file;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
            fs::remove(file, ignored);
        }
    } cleanup{job, replayPath};
    {
        std::ofstream out(replayPath, std::ios::binary | std::ios::trunc);
        out.write(replayBytes.data(), static_cast<std::streamsize>(replayBytes.size()));
        if (!out) return failed("cannot write " + replayPath);
    }

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return failed("cannot make a pipe");
    std::vector<std::string> args = {
        program_,        "--verify-replay",          replayPath, "--scratch", job,
        "--cpu-seconds", exactly(limits_.cpuSeconds)};
    if (limits_.maxGameMinutes > 0) {
        args.push_back("--max-game-minutes");
        args.push_back(exactly(limits_.maxGameMinutes));
    }
    if (!assetsDir_.empty()) {
        args.push_back("--assets");
        args.push_back(assetsDir_);
    }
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
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return failed("cannot start the verifier " + program_);
    }

    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(limits_.cpuSeconds * kWallSecondsPerCpuSecond));
    std::string line;
    const bool finished = readResult(pipeFds[0], deadline, line);
    close(pipeFds[0]);
    if (!finished) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Past the wall-clock bound the machine is too busy (the CPU cap would have ended a replay
    // that asks too much): the server's fault, not the replay's.
    if (!finished)
        return failed("the verifier took longer than " +
                      seconds(limits_.cpuSeconds * kWallSecondsPerCpuSecond) +
                      " s of wall-clock time; the machine is overloaded");
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGPROF || WTERMSIG(status) == SIGXCPU)) {
        Verdict v;
        v.kind = Verdict::Kind::Refused;
        v.error = "replay took longer to verify than this server's cap of " +
                  seconds(limits_.cpuSeconds) + " CPU seconds (--cpu-seconds)";
        return v;
    }
    if (line.starts_with("failed "))
        return failed("the verifier could not start: " + line.substr(7));
    Verdict v;
    v.result = parseResultLine(line);
    if (v.result.accepted) {
        v.kind = Verdict::Kind::Accepted;
    } else if (!v.result.error.empty()) {
        v.kind = Verdict::Kind::Refused;
        v.error = v.result.error;
    } else if (WIFSIGNALED(status)) {
        // Killed from outside (the out-of-memory killer, an operator) or crashed: a replay's
        // inputs are only presses the game handles, so this is the server's to answer for.
        const int sig = WTERMSIG(status);
        return failed(sig == SIGKILL ? "the verifier was killed (out of memory?)"
                                     : "the verifier crashed (signal " + std::to_string(sig) +
                                           ", " + strsignal(sig) + ")");
    } else {
        return failed("the verifier ended without a verdict (status " + std::to_string(status) +
                      ")");
    }
    return v;
}

int runVerifyChild(const CheckRequest& request, double cpuSeconds, int fd) {
    std::string why;
    if (!enterSandbox(request, why)) {
        const std::string line = "failed " + why + "\n";
        (void)!write(fd, line.data(), line.size());
        return 1;
    }
    // The profiling timer counts this process's CPU time to the microsecond and ends it with
    // SIGPROF; the whole-second CPU limit behind it is the backstop should the timer be reset.
    const auto whole = static_cast<time_t>(cpuSeconds);
    const itimerval budget{{0, 0}, {whole, static_cast<suseconds_t>((cpuSeconds - whole) * 1e6)}};
    setitimer(ITIMER_PROF, &budget, nullptr);
    const auto backstop = static_cast<rlim_t>(std::ceil(cpuSeconds)) + 1;
    const rlimit cpu{backstop, backstop + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    const std::string line = resultLine(checkReplay(request));
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    return written ? 0 : 1;
}

}  // namespace flagrunner::server
