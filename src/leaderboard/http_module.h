#pragma once
// The desktop's HTTP client, with its TLS, is a module of its own (flagrunner-http.so) that the
// game loads the first time it makes a transport, so that a game that never goes online never
// maps them: found beside the executable (a build tree) or where the package installs it,
// relative to the executable (so a moved copy of an install still finds it).

#include <string>
#include <vector>

namespace flagrunner {

// The files tried, in order, for an executable in `executableDir` (absolute, ending in '/');
// none for a folder that is not.
std::vector<std::string> httpModuleCandidates(const std::string& executableDir);

}  // namespace flagrunner
