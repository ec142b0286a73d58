#pragma once
// LastGame: how the game that just ended stood, left by the game controller for the title
// screen, which asks for initials when the score enters a table. A world service; the title
// takes it (once).

#include <memory>
#include <optional>

namespace engine {
class World;
}

namespace flagrunner {

struct LastGame {
    int score = 0;
    int round = 0;
    bool playersOwn = false;  // false for a demo, the autopilot or a replay
};

void leaveLastGame(engine::World& world, const LastGame& game);
// The game left since the last call, if any.
std::optional<LastGame> takeLastGame(engine::World& world);

}  // namespace flagrunner
