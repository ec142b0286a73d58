/*
 * Finds the highest version among the steps, whatever their order; no steps give 0.
 */
#include "server/schema.h"

#include <algorithm>

namespace flagrunner::server {

int latestVersion(std::span<const Migration> steps) {
    int latest = 0;
    for (const Migration& m : steps) latest = std::max(latest, m.version);
    return latest;
}

}  // namespace flagrunner::server
