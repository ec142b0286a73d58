#pragma once
// The name of this build of the game (version and commit), which every replay records. The
// same inputs may play differently under another build, so a replay is only proof of a score
// under the build that made it.

namespace flagrunner::replay {

const char* buildIdentity();

}  // namespace flagrunner::replay
