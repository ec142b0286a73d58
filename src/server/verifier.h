#pragma once
// Verifier: plays one replay in a child process of the server (this same program, run with
// --verify-replay), so that a replay which crashes or spins the game costs only that child. The
// child caps its own CPU time; the parent kills it if it outlives a wall-clock bound as well.

#include <string>

#include "server/replay_check.h"

namespace flagrunner::server {

struct VerifyLimits {
    long maxFrames = 60L * 60 * 60;  // an hour of play at 60 frames a second
    double cpuSeconds = 30;          // may be a fraction of a second
};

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

// The child's side: caps its CPU time, checks the replay and writes the result line to `fd`.
int runVerifyChild(const CheckRequest& request, double cpuSeconds, int fd);

}  // namespace flagrunner::server
