#pragma once
// ScratchPrefs: while it is held, the world's preferences are a scratch copy of the player's,
// so a game the player does not play (a demo, an autopilot run, a replay) shows their high
// score but never overwrites it. The copy is kept in memory only.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/prefs.h"

namespace engine {
class World;
}

namespace flagrunner {

class ScratchPrefs {
  public:
    // Swaps the world's preferences for a copy of the player's high score.
    explicit ScratchPrefs(engine::World& world);
    // Swaps them for a copy that starts with `highScore` (none: nothing stored), as a replay
    // starts from its recording's.
    ScratchPrefs(engine::World& world, std::optional<int> highScore);
    ~ScratchPrefs();
    ScratchPrefs(const ScratchPrefs&) = delete;
    ScratchPrefs& operator=(const ScratchPrefs&) = delete;

    // Puts the player's preferences back (also done on destruction).
    void restore();
    bool active() const { return scratch_ != nullptr; }

  private:
    void swapIn(std::optional<int> highScore);

    engine::World& world_;
    engine::Prefs* real_ = nullptr;
    std::unique_ptr<engine::Prefs> scratch_;
};

}  // namespace flagrunner
