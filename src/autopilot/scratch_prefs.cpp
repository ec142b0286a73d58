#include "autopilot/scratch_prefs.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <process.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "engine/core/world.h"
#include "flow/settings.h"

namespace flagrunner {

namespace {
constexpr const char* kHighScoreKey = Settings::kHighScoreKey;

long processId() {
#if defined(_WIN32)
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

void removeFiles(const std::string& path) {
    // A file that is not there only makes std::remove fail, and that result is ignored.
    for (const char* suffix : {"", ".bak", ".tmp"}) std::remove((path + suffix).c_str());
}

bool processAlive(long pid) {
#if defined(_WIN32)
    return pid == processId();
#else
    // Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not
    // be signalled. Zero and negative numbers would address process groups.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
#endif
}

// Copies left by runs that were killed before they could remove theirs (and this process's
// own, from a run that had its number): each holds only a scratch high score.
void sweepStaleCopies(const std::filesystem::path& folder) {
    constexpr std::string_view kPrefix = "scratch-prefs-";
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kPrefix)) continue;
        const std::string rest = name.substr(kPrefix.size());
        const std::size_t digits = rest.find_first_not_of("0123456789");
        // Only the four characters after the digits are compared, so "scratch-prefs-123.txt.bak"
        // matches as well and leads to the same three files as "scratch-prefs-123.txt".
        if (digits == 0 || digits == std::string::npos || rest.compare(digits, 4, ".txt") != 0)
            continue;
        const long pid = std::stol(rest.substr(0, digits));
        if (pid == processId() || !processAlive(pid))
            removeFiles(
                (folder / (std::string(kPrefix) + rest.substr(0, digits) + ".txt")).string());
    }
}
}  // namespace

ScratchPrefs::ScratchPrefs(engine::World& world) : world_(world), real_(world.prefs()) {
    if (real_) swapIn(Settings::storedHighScore(real_));  // no preferences: nothing to protect
}

ScratchPrefs::ScratchPrefs(engine::World& world, std::optional<int> highScore)
    : world_(world), real_(world.prefs()) {
    swapIn(highScore);
}

void ScratchPrefs::swapIn(std::optional<int> highScore) {
    // Copies that earlier builds kept on disk, left by runs that were killed.
    if (real_ && !real_->path().empty())
        sweepStaleCopies(std::filesystem::path(real_->path()).parent_path());
    scratch_ = std::make_unique<engine::Prefs>("");  // in memory: nothing of it is worth keeping
    scratch_->throwaway = true;
    if (highScore) scratch_->setInt(kHighScoreKey, *highScore);
    world_.setPrefs(scratch_.get());
}

ScratchPrefs::~ScratchPrefs() {
    restore();
}

void ScratchPrefs::restore() {
    if (!scratch_) return;
    if (world_.prefs() == scratch_.get()) world_.setPrefs(real_);
    scratch_.reset();
}

}  // namespace flagrunner
