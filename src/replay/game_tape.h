#pragma once
// GameTape: records each game from the moment its play scene is built to its game over, as a
// replay that opens in the play scene. It is what a finished game sends to the world
// leaderboard, whose server plays it again to learn the score. Always on in ordinary play: a
// frame costs four bytes, and the frames' room is kept from game to game. A world service.
//
// A game that opens in the play scene of a fresh app plays as it did here because the game
// reseeds its generator from the clock as it builds the round, the clock readings from the
// scene switch on are on the tape, and the world starts each scene with no physics time owed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "replay/control_state.h"
#include "replay/game_summary.h"
#include "replay/replay_file.h"

namespace engine {
class World;
}

namespace flagrunner::replay {

struct TapedGame {
    std::string replay;  // the replay file's bytes
    GameSummary ending;  // how the game ended, as played here
};

class GameTape {
  public:
    GameTape(double logicRate, double physicsRate);
    ~GameTape();

    // Hooks into the world's frame, scene switches and clock (after whatever is hooked already).
    static GameTape& attach(engine::World& world, double logicRate, double physicsRate);
    // The world's tape, if it has one.
    static GameTape* of(engine::World& world);

    // The game that ended last, if it has not been taken (a new game forgets it).
    std::optional<TapedGame> takeFinished();
    bool recording() const { return recording_; }

  private:
    void sceneSwitched(engine::World& world, const std::string& scene);
    void afterInput(engine::World& world);
    void atFrameEnd(engine::World& world);

    ReplayData tape_;
    bool recording_ = false;
    bool previousFrameInGame_ = false;
    std::unique_ptr<GameWatch> watch_;
    std::optional<TapedGame> finished_;
    ControlFinds finds_;  // kept between frames
};

}  // namespace flagrunner::replay
