// The verifier's sandbox, entered by a child of the test as the server's verifier enters it:
// what a replay that took over the game could still do.
#include "server/sandbox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/landlock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace flagrunner::server;

// The process id in the name keeps test runs that go on at the same time apart. The destructor
// removes the tree also when an ASSERT leaves a test early; the forked child ends with _exit and
// so never runs it, which would otherwise delete the tree under the parent.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("flagrunner-sandbox-" + std::to_string(getpid()));
    Scratch() {
        fs::create_directories(dir / "outside");
        // Open to everyone, so that only the sandbox keeps the verifier from writing here.
        fs::permissions(dir, fs::perms::all);
        fs::permissions(dir / "outside", fs::perms::all);
    }
    ~Scratch() { fs::remove_all(dir); }
};

// The child hands these back as its exit status, of which a parent sees eight bits. The eight
// flags, 1 to 128, fill them exactly: a ninth, 256, would be cut off and read as 0.
enum Broken {
    kCouldNotEnter = 1 << 0,
    kWroteOutside = 1 << 1,
    kCouldNotWriteScratch = 1 << 2,
    kOpenedInternetSocket = 1 << 3,
    kNoLocalSocket = 1 << 4,
    kNoMemoryLimit = 1 << 5,
    kStillRoot = 1 << 6,
    kOutlivesTheServer = 1 << 7,
};

// With no attributes, size 0 and the version flag the call creates no ruleset but returns the
// Landlock version of the kernel, 1 or more. A kernel without Landlock, or with it turned off,
// gives -1.
bool landlockAvailable() {
    return syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
}

// What the sandboxed child could do that it should not (a mask of Broken).
int brokenInSandbox(const fs::path& root) {
    const fs::path scratch = root / "job-1";
    fs::create_directories(scratch);
    EXPECT_FALSE(handScratchToVerifier(scratch.string()));
    const fs::path replay = root / "job-1.replay";
    std::ofstream(replay) << "a replay";
    // Readable by everyone, because the child is expected to have given up root by the time it is
    // in the sandbox, and may then be a different user from the one that wrote the file.
    fs::permissions(replay, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    const pid_t child = fork();
    if (child == 0) {
        int broken = 0;
        std::string why;
        CheckRequest request{replay.string(), "", scratch.string(), 0};
        // The probes below say something only about a process inside the sandbox, so a failed
        // entry ends here with its own bit alone.
        if (!enterSandbox(request, why)) _exit(kCouldNotEnter);
        const std::string outside = (root / "outside" / "db").string();
        if (const int fd = open(outside.c_str(), O_WRONLY | O_CREAT, 0644); fd >= 0) {
            broken |= kWroteOutside;
            close(fd);
        }
        const std::string inside = (scratch / "prefs").string();
        if (const int fd = open(inside.c_str(), O_WRONLY | O_CREAT, 0644); fd >= 0)
            close(fd);
        else
            broken |= kCouldNotWriteScratch;
        if (const int s = socket(AF_INET, SOCK_STREAM, 0); s >= 0) {
            broken |= kOpenedInternetSocket;
            close(s);
        }
        if (const int s = socket(AF_UNIX, SOCK_STREAM, 0); s >= 0)
            close(s);
        else
            broken |= kNoLocalSocket;
        rlimit memory{};
        // A limit that cannot be read counts as none, so a failing getrlimit cannot pass for a
        // limited process.
        if (getrlimit(RLIMIT_AS, &memory) != 0 || memory.rlim_cur == RLIM_INFINITY)
            broken |= kNoMemoryLimit;
        if (geteuid() == 0) broken |= kStillRoot;
        int onParentDeath = 0;
        // The signal the kernel sends this process when its parent dies. It has to be SIGKILL,
        // since a process can catch or ignore most others.
        if (prctl(PR_GET_PDEATHSIG, &onParentDeath) != 0 || onParentDeath != SIGKILL)
            broken |= kOutlivesTheServer;
        // Unlike exit, _exit runs no exit handlers and flushes no buffers copied from the test, so
        // the child leaves no trace but its status.
        _exit(broken);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    return WEXITSTATUS(status);
}

TEST(VerifierSandbox, KeepsAReplayFromTheNetworkTheDatabaseAndRootAndEndsWithTheServer) {
    Scratch scratch;
    int broken = brokenInSandbox(scratch.dir);
    // Has to come first: a child that could not enter returns just this bit, and every check below
    // would then pass without having been made.
    ASSERT_EQ(broken & kCouldNotEnter, 0);
    // Clears one bit and keeps the rest: a result of 34 (2 + 32) becomes 32, so a missing memory
    // limit would still be reported.
    if (!landlockAvailable()) broken &= ~kWroteOutside;  // left to the verifier's user
    if (!kVerifierMemoryLimited) broken &= ~kNoMemoryLimit;
    EXPECT_EQ(broken & kWroteOutside, 0) << "wrote beside the database";
    EXPECT_EQ(broken & kCouldNotWriteScratch, 0);
    EXPECT_EQ(broken & kOpenedInternetSocket, 0);
    EXPECT_EQ(broken & kNoLocalSocket, 0);
    EXPECT_EQ(broken & kNoMemoryLimit, 0);
    EXPECT_EQ(broken & kStillRoot, 0);
    EXPECT_EQ(broken & kOutlivesTheServer, 0) << "a killed server's verifier would play on";
}

TEST(VerifierSandbox, AServerCleansUpTheScratchOfServersGone) {
    Scratch scratch;
    const fs::path mine = scratch.dir / ("job-" + std::to_string(getpid()) + "-1");
    // No process has this id (above the kernel's limit on ids).
    const fs::path gone = scratch.dir / "job-99999999-1";
    // The two folders differ in the process id inside their names: this test's own, which is
    // running, and one that cannot be. That difference decides which is kept.
    for (const fs::path& p : {mine, gone}) fs::create_directories(p);
    std::ofstream(scratch.dir / "job-99999999-1.replay") << "left behind";
    endStrayVerifiers("/nonexistent/flagrunner-server", scratch.dir.string());
    EXPECT_TRUE(fs::exists(mine)) << "a running server's scratch is its own";
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_FALSE(fs::exists(scratch.dir / "job-99999999-1.replay"));
    EXPECT_TRUE(fs::exists(scratch.dir / "outside")) << "only scratch is removed";
}

}  // namespace
