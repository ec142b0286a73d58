#include "autopilot/scratch_prefs.h"

#include <cstdio>
#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <process.h>
#else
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
    for (const char* suffix : {"", ".bak", ".tmp"}) std::remove((path + suffix).c_str());
}
}  // namespace

ScratchPrefs::ScratchPrefs(engine::World& world) : world_(world), real_(world.prefs()) {
    if (real_) swapIn(real_->getInt(kHighScoreKey));  // no preferences: nothing to protect
}

ScratchPrefs::ScratchPrefs(engine::World& world, std::optional<int> highScore)
    : world_(world), real_(world.prefs()) {
    swapIn(highScore);
}

void ScratchPrefs::swapIn(std::optional<int> highScore) {
    const std::filesystem::path folder = real_ ? std::filesystem::path(real_->path()).parent_path()
                                               : std::filesystem::temp_directory_path();
    // One copy per process: two runs on the same data folder must not share it.
    path_ = (folder / ("scratch-prefs-" + std::to_string(processId()) + ".txt")).string();
    removeFiles(path_);  // a copy left by a run that was killed
    scratch_ = std::make_unique<engine::Prefs>(path_);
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
    removeFiles(path_);
}

}  // namespace flagrunner
