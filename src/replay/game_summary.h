#pragma once
// GameSummary: how a run stands (score, high score, round, lives, frames), followed frame by
// frame from the game controller, and the one-line form every headless run ends with:
//   summary score=5500 high=5500 round=2 lives=3 frames=3600

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace flagrunner::replay {

struct GameSummary {
    std::int32_t score = 0, high = 0, round = 0, lives = 0;
    std::int64_t frames = 0;
    bool operator==(const GameSummary&) const = default;
};

std::string summaryLine(const GameSummary& s);

// Keeps the last state seen of the player's game in progress (or of the last game, on the
// title). The title's demo counts only in a run that has seen no game of the player's.
class GameWatch {
  public:
    // Starts from the stored high score (no game seen yet: round and lives 0).
    explicit GameWatch(const engine::World& world);
    void observe(const engine::World& world, bool demoPlaying);
    GameSummary summary(std::int64_t frames) const;
    // Whether a game has ended: the play scene was left with no lives remaining.
    bool gameOver() const { return gameOver_; }

  private:
    GameSummary last_;
    bool inGame_ = false;
    bool gameOver_ = false;
    bool playerSeen_ = false;
};

}  // namespace flagrunner::replay
