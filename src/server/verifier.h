#pragma once
// Verifier: plays one replay in a child process of the server (this same program, run with
// --verify-replay), so that a replay which crashes or spins the game costs only that child. The
// child caps its own CPU time; the parent kills it if it outlives a wall-clock bound as well.

#include <string>

#include "server/replay_check.h"

namespace flagrunner::server {

struct VerifyLimits {
    // The game time verified at most; 0: as much as the CPU budget can verify, so that the
    // length of a game never refuses one the budget would have allowed.
    double maxGameMinutes = 0;
    // Some 50 hours of play where it was measured. May be a fraction of a second.
    double cpuSeconds = 10;
    long maxFrames() const;
};

// Game seconds one CPU second verifies at most: twice the fastest verification measured (19,000
// in play, 14,500 with the game held by its menu), so that a frame cap set from it binds only
// after the CPU cap. At the default 10 CPU seconds: 111 hours of play, a 100 MB replay.
inline constexpr double kGameSecondsVerifiedPerCpuSecond = 40000;

struct Verdict {
    enum class Kind { Accepted, Refused, Failed };  // Failed: the server's fault, not the replay's
    Kind kind = Kind::Failed;
    std::string error;
    CheckResult result;
};

class Verifier {
  public:
    // `program` is this executable; `workDir` holds each verification's scratch files.
    Verifier(std::string program, std::string assetsDir, std::string workDir, VerifyLimits limits);
    // Safe to call from several threads at once.
    Verdict verify(const std::string& replayBytes) const;
    const VerifyLimits& limits() const { return limits_; }

  private:
    std::string program_, assetsDir_, workDir_;
    VerifyLimits limits_;
};

// The child's side: caps its CPU time and memory, shuts itself in (see sandbox.h), checks the
// replay and writes the result line to `fd`.
int runVerifyChild(const CheckRequest& request, double cpuSeconds, int fd);

}  // namespace flagrunner::server
