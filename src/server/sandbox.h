#pragma once
// The verifier child's sandbox: a replay is outside input played through the whole game, so
// the process that plays it gets as little as the game needs. Dies with the server; runs as
// `nobody` when the server was started as root; a memory limit; writes only in its scratch
// folder (Landlock, where the kernel has it); no network and no way to reach other processes
// (seccomp).

#include <string>
#include <system_error>

#include "server/replay_check.h"

namespace flagrunner::server {

// Memory a verification may take: the game's own, and room for the replay read whole.
inline constexpr long kVerifierBaseBytes = 1536L << 20;
inline constexpr long kVerifierBytesPerReplayByte = 8;
// AddressSanitizer maps terabytes of shadow memory before main: no limit would leave it room.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kVerifierMemoryLimited = false;
#elif defined(__has_feature)
inline constexpr bool kVerifierMemoryLimited = !__has_feature(address_sanitizer);
#else
inline constexpr bool kVerifierMemoryLimited = true;
#endif

// The parent's side: lets the child (which may run as another user) write in `dir`.
std::error_code handScratchToVerifier(const std::string& dir);
// Ends verifiers left running by a server of this data folder that is gone, and removes the
// scratch they left behind.
void endStrayVerifiers(const std::string& program, const std::string& workDir);

// The child's side, before it reads the replay. False, with the reason, if a part the kernel
// offers could not be set up.
bool enterSandbox(const CheckRequest& request, std::string& why);

}  // namespace flagrunner::server
