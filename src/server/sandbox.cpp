/*
 * Confines the process that plays one replay, and lets the server deal with such processes from
 * outside. In the child, enterSandbox gives up root, ties its life to the parent, then adds
 * memory, file and system call limits, stopping at the first step that fails; later steps rely on
 * earlier ones. In the server, handScratchToVerifier prepares the folder, and endStrayVerifiers
 * finds leftovers by the server pid in each scratch name.
 */
#include "server/sandbox.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/landlock.h>
#include <pwd.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace flagrunner::server {

namespace {

namespace fs = std::filesystem;

constexpr const char* kVerifierUser = "nobody";
constexpr const char* kJobPrefix = "job-";

// Signal 0 delivers nothing and only asks whether the pid exists; EPERM means it does, under
// another user. Zero and negative pids address process groups, so they count as dead.
bool processAlive(pid_t pid) {
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

// The server's pid in a scratch name "job-PID-N" (or "job-PID-N.replay"); 0 if it is none.
pid_t jobOwner(const std::string& name) {
    if (!name.starts_with(kJobPrefix)) return 0;
    // The number ends at the first character that is no digit: "job-4242-7.replay" gives 4242.
    return static_cast<pid_t>(std::atol(name.c_str() + std::strlen(kJobPrefix)));
}

// Keeps the NUL bytes between arguments, by which endStrayVerifiers tells where each begins; a
// process that has ended gives an empty string.
std::string commandLine(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool dropToVerifierUser(const CheckRequest& request, std::string& why) {
    if (geteuid() != 0) return true;
    const passwd* user = getpwnam(kVerifierUser);
    if (!user) {
        why = std::string("no user ") + kVerifierUser + " to run the verifier as";
        return false;
    }
    // Groups go before the user: once setuid has given up root, the process may no longer change
    // them.
    if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) {
        why = std::string("cannot become ") + kVerifierUser + ": " + std::strerror(errno);
        return false;
    }
    // Tested as the new user, so an unreadable path is reported here by name. An empty assetsDir
    // is passed over.
    for (const std::string& path : {request.assetsDir, request.replayPath}) {
        if (!path.empty() && access(path.c_str(), R_OK) != 0) {
            why = std::string("the verifier runs as ") + kVerifierUser + ", who cannot read " +
                  path + ": run the server as an unprivileged user, or let others read it";
            return false;
        }
    }
    return true;
}

bool limitMemory(const std::string& replayPath, std::string& why) {
    if (!kVerifierMemoryLimited) return true;
    struct stat st {};
    // A 1 MiB replay allows 1536 + 8 = 1544 MiB; one that cannot be examined counts as 0 bytes and
    // leaves the base alone.
    const long replayBytes = stat(replayPath.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
    const rlim_t bytes =
        static_cast<rlim_t>(kVerifierBaseBytes + kVerifierBytesPerReplayByte * replayBytes);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        why = std::string("cannot limit the verifier's memory: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Writes (making, removing, changing files) only beneath `scratch`; reading stays open, for
// the assets. A kernel without Landlock (or a service manager that forbids it) leaves this to
// the user the verifier runs as.
bool writeOnlyIn(const std::string& scratch, std::string& why) {
    // With no attributes and the version flag, the call returns the ABI number instead of a
    // ruleset, or a negative value without Landlock.
    const long abi =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) return true;
    __u64 writes = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                   LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                   LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                   LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                   LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    // Kernels refuse a ruleset naming rights they do not know, so this one, for moving or linking
    // files between folders, waits for ABI 2.
    if (abi >= 2) writes |= LANDLOCK_ACCESS_FS_REFER;
    landlock_ruleset_attr attr{};
    // Rights listed here are denied everywhere except where a rule grants them back; reading is
    // not listed.
    attr.handled_access_fs = writes;
    const int ruleset =
        static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0) {
        why = std::string("cannot make a Landlock ruleset: ") + std::strerror(errno);
        return false;
    }
    bool ok = false;
    const int dir = open(scratch.c_str(), O_PATH | O_CLOEXEC);
    if (dir >= 0) {
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = writes;
        beneath.parent_fd = dir;
        // The rule must be added before the ruleset is enforced, and an unprivileged process may
        // enforce it only with no_new_privs, which enterSandbox sets earlier.
        ok =
            syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) == 0 &&
            syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
        close(dir);
    }
    if (!ok) why = std::string("cannot restrict the verifier's writes: ") + std::strerror(errno);
    close(ruleset);
    return ok;
}

// No sockets but local ones (SDL asks the kernel about devices over netlink), and none of the
// calls that reach into other processes, the kernel's configuration or the file system tree.
bool denyNetworkAndReach(std::string& why) {
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (!ctx) {
        why = "cannot set up seccomp";
        return false;
    }
    int rc = 0;
    // The first argument of socket is the address family: those listed get EACCES, while others
    // such as AF_UNIX and AF_NETLINK pass.
    for (int family : {AF_INET, AF_INET6, AF_PACKET, AF_BLUETOOTH, AF_VSOCK})
        rc |= seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(socket), 1,
                               SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(family)));
    // Refusing execve and execveat keeps the process from starting another program; its own was
    // loaded before the filter.
    for (int call :
         {SCMP_SYS(ptrace),       SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev),
          SCMP_SYS(mount),        SCMP_SYS(umount2),          SCMP_SYS(pivot_root),
          SCMP_SYS(chroot),       SCMP_SYS(unshare),          SCMP_SYS(setns),
          SCMP_SYS(bpf),          SCMP_SYS(kexec_load),       SCMP_SYS(init_module),
          SCMP_SYS(finit_module), SCMP_SYS(delete_module),    SCMP_SYS(reboot),
          SCMP_SYS(swapon),       SCMP_SYS(swapoff),          SCMP_SYS(keyctl),
          SCMP_SYS(add_key),      SCMP_SYS(request_key),      SCMP_SYS(perf_event_open),
          SCMP_SYS(userfaultfd),  SCMP_SYS(execve),           SCMP_SYS(execveat)})
        rc |= seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), call, 0);
    if (rc == 0) rc = seccomp_load(ctx);
    seccomp_release(ctx);
    // A kernel without seccomp, or a service manager's own filter that forbids another: the
    // other limits still hold.
    // (libseccomp reports the kernel's refusal as ECANCELED.)
    if (rc == -EINVAL || rc == -ENOSYS || rc == -EPERM || rc == -EACCES || rc == -ECANCELED)
        return true;
    if (rc != 0) {
        why = std::string("cannot load the seccomp filter: ") + std::strerror(-rc);
        return false;
    }
    return true;
}

}  // namespace

// Without root both sides run as the same user and nothing needs handing over. Only the folder
// itself changes owner, not its contents.
std::error_code handScratchToVerifier(const std::string& dir) {
    if (geteuid() != 0) return {};
    const passwd* user = getpwnam(kVerifierUser);
    if (!user) return std::make_error_code(std::errc::no_such_file_or_directory);
    if (chown(dir.c_str(), user->pw_uid, user->pw_gid) != 0)
        return {errno, std::generic_category()};
    return {};
}

void endStrayVerifiers(const std::string& program, const std::string& workDir) {
    std::error_code ec;
    const std::string scratchPrefix = workDir + "/" + kJobPrefix;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
        if (pid <= 0 || pid == getpid()) continue;
        // argv: program --verify-replay FILE --scratch DIR ...
        const std::string cl = commandLine(pid);
        // The NUL after the program name demands a whole argument, so a longer path that starts
        // alike does not match.
        if (!cl.starts_with(program + '\0') || cl.find("--verify-replay") == std::string::npos)
            continue;
        // Finds an argument that begins with this folder's job prefix. The match starts at the NUL
        // before it and c_str() ends at the NUL after it, so "/data/job-4242-7" yields owner 4242.
        const std::size_t at = cl.find(std::string("\0", 1) + scratchPrefix);
        if (at == std::string::npos) continue;
        const pid_t owner = jobOwner(fs::path(cl.c_str() + at + 1).filename().string());
        if (owner != getpid() && !processAlive(owner)) kill(pid, SIGKILL);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(workDir, ec)) {
        const pid_t owner = jobOwner(e.path().filename().string());
        // Entries that are no job's, such as scores.db, have owner 0 and stay, as do jobs of a
        // server still running.
        if (owner > 0 && owner != getpid() && !processAlive(owner)) fs::remove_all(e.path(), ec);
    }
}

bool enterSandbox(const CheckRequest& request, std::string& why) {
    // Noted first, so that a parent that dies before the death signal is armed shows as a changed
    // getppid below.
    const pid_t parent = getppid();
    if (!dropToVerifierUser(request, why)) return false;
    // Ends with the server; if the server is already gone, at once. (After the change of user,
    // which clears this.)
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
        why = "the server is gone";
        return false;
    }
    // no_new_privs has to precede both Landlock and seccomp, which an unprivileged process may not
    // apply without it.
    return limitMemory(request.replayPath, why) && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           writeOnlyIn(request.scratchDir, why) && denyNetworkAndReach(why);
}

}  // namespace flagrunner::server
